#include "game/minigames/circle/circle_autoplay.h"

#include <cmath>

#include "game/minigames/circle/circle_scene.h"
#include "game/minigames/circle/level_manager_round_five.h"
#include "game/minigames/circle/player_controller_round_five.h"

namespace sb::game::circle {

namespace {

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// How far ahead a bot draws the player's attention.
constexpr float kHuntDistance = 4.0f;

}  // namespace

minigames::StickChoice DecideSteer(const LevelManagerRoundFive& lm) {
  minigames::StickChoice none;
  if (!lm.startGame || lm.levelCompleted || lm.result.Decided()) return none;
  PlayerControllerRoundFive* me = lm.Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  Vec2 here = Flat(me->Obj().Position());
  Vec2 facing = Flat(me->Obj().Forward()).Normalized();
  // The circle's middle is the island's middle.
  Vec2 centre = lm.groundPieces.empty() || !lm.groundPieces.front() ? Vec2{} : Flat(lm.groundPieces.front()->Position());
  Vec2 toCentre = centre - here;
  float off = toCentre.Length();
  // Inside: a loop around the middle, a quarter turn ahead of where it stands; outside: straight
  // for the middle.
  Vec2 want = toCentre;
  if (off <= kCircleRadius * 0.8f) {
    Vec2 radial = off > 1e-3f ? (here - centre) * (1.0f / off) : facing;
    Vec2 tangent{-radial.y, radial.x};
    want = tangent - radial * (off > kCircleRadius * 0.45f ? 0.8f : 0.1f);
  }
  // A bot close ahead, in the circle or near it: run into it head-on (it chases a bot it knocked
  // out for a while, as a player does).
  float best = kHuntDistance;
  for (const ObjRef& b : lm.allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    Vec2 p = Flat(b->Position());
    if ((p - centre).Length() > kCircleRadius + kHuntDistance || (p - centre).Length() > kIslandRadius * 0.7f) continue;
    Vec2 to = p - here;
    float d = to.Length();
    if (d < best && d > 1e-3f && Dot2(to * (1.0f / d), facing) > 0.2f) {
      best = d;
      want = to;
    }
  }
  if (want.Length() < 1e-3f) want = facing;
  return {true, want.Normalized()};
}

void InstallAutoplay(Engine& e, LevelManagerRoundFive& lm) {
  if (minigames::StickPolicyInstalled(&lm)) return;
  Ref<LevelManagerRoundFive> ref(&lm);
  minigames::InstallStickPolicy(
      e, lm, "circle of immunity", [ref](float) { return ref ? DecideSteer(*ref) : minigames::StickChoice{}; }, 3);
}

void UninstallAutoplay(const LevelManagerRoundFive* lm) { minigames::UninstallStickPolicy(lm); }

}  // namespace sb::game::circle
