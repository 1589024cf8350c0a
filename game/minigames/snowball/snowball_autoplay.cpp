/*
 * Steers the built-in player by turning the arena's present state into one stick choice per call.
 * DecideSteer looks for a shot first; if none is on, it scores sixteen directions by the ground
 * ahead, the bots and the platform's middle. SafeGround answers the floor question for each sample
 * point. Memory carries the last direction and the pending release from call to call, so every
 * call for one arena needs the same instance.
 */
#include "game/minigames/snowball/snowball_autoplay.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/render.h"
#include "game/minigames/snowball/bomb_controller_round_three.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/minigames/snowball/player_controller_round_three.h"
#include "game/minigames/snowball/snowball_scene.h"

namespace sb::game::snowball {

namespace {

constexpr int kDirections = 16;
constexpr float kLookAhead[] = {1.2f, 2.4f, 3.6f};  // floor checked this far along a direction
// About 16 degrees either side of the facing; the wide cone below is about 32.
constexpr float kAimCone = 0.96f;                    // cosine: a bot this close to the line is a target
constexpr float kWideCone = 0.85f;                   // the same at full size
constexpr float kRange = 11.0f;
constexpr float kRoom = 3.0f;  // closer bots push the choice away

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Compares material identity, so a piece counts as blinking only while it wears the director's own
// alert material.
bool Blinking(const LevelManagerRoundThree& lm, Object* piece) {
  auto* r = piece->Get<MeshRenderer>();
  return r && lm.groundAlertMat && r->material == lm.groundAlertMat;
}

}  // namespace

// Tests squares of the full pitch, 1.8 each way from a piece's middle, so a point over a visible
// crack still counts as floor. Beyond the platform no square matches and the answer is false.
bool SafeGround(const LevelManagerRoundThree& lm, Vec2 at) {
  float half = kPitch / 2;
  for (const ObjRef& p : lm.groundPieces) {
    if (!p || p->IsDestroying() || p->Layer() != kWalkableLayer) continue;
    Vec2 c = Flat(p->Position());
    if (std::abs(at.x - c.x) <= half && std::abs(at.y - c.y) <= half) return !Blinking(lm, p.Get());
  }
  return false;
}

minigames::StickChoice DecideSteer(const LevelManagerRoundThree& lm, Memory& memory) {
  minigames::StickChoice none;
  if (!lm.startGame || lm.result.Complete(lm)) return none;
  PlayerControllerRoundThree* me = lm.Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  if (memory.releaseFrames > 0) {
    --memory.releaseFrames;
    return none;
  }
  Vec2 here = Flat(me->Obj().Position());
  Vec2 facing = Flat(me->Obj().Forward()).Normalized();

  // The nearest bot, and whether one stands on the line of fire.
  Vec2 nearest;
  float nearestDist = 1e9f;
  // Stays 0 unless a snowball is really held, and 0 blocks firing below.
  float size = 0;
  if (me->newBomb && me->BombExists(me->newBomb.Get()))
    if (auto* b = me->newBomb->Get<BombControllerRoundThree>()) size = b->Size();
  bool full = size >= lm.maxBombScale * 0.98f && lm.maxBombScale > 0;
  bool fire = false;
  for (const ObjRef& b : lm.allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    Vec2 to = Flat(b->Position()) - here;
    float d = to.Length();
    if (d < 1e-3f) continue;
    if (d < nearestDist) {
      nearestDist = d;
      nearest = to / d;
    }
    float along = Dot2(to / d, facing);
    // A bigger snowball carries its hit further; a small one is worth it only up close.
    bool bigEnough = full || size >= 0.35f + d * 0.08f;
    // With a growing snowball, a bot 5 units off needs a size of 0.35 + 0.4 = 0.75.
    if (size > 0 && d < kRange && bigEnough && along >= (full ? kWideCone : kAimCone)) fire = true;
  }
  if (fire) {
    // This call and the next both return an idle stick; steering resumes on the one after.
    memory.releaseFrames = 1;
    return none;
  }

  // The best direction over standing ground, leaning to the nearest bot.
  Vec2 centre;
  int standing = 0;
  for (const ObjRef& p : lm.groundPieces)
    if (p && !p->IsDestroying() && p->Layer() == kWalkableLayer && !Blinking(lm, p.Get())) {
      centre += Flat(p->Position());
      ++standing;
    }
  if (standing > 0) centre = centre * (1.0f / float(standing));
  Vec2 toCentre = (centre - here);
  if (toCentre.Length() > 1e-3f) toCentre = toCentre.Normalized();
  // Bots close by: a crowd knocks its members about, so the policy keeps a little room.
  std::vector<std::pair<Vec2, float>> close;
  for (const ObjRef& b : lm.allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    Vec2 to = Flat(b->Position()) - here;
    float d = to.Length();
    if (d > 1e-3f && d < kRoom) close.push_back({to / d, kRoom - d});
  }
  float bestScore = -1e9f;
  Vec2 best = facing;
  for (int i = 0; i < kDirections; ++i) {
    float a = float(i) / float(kDirections) * 2 * kPi;
    Vec2 dir{std::sin(a), std::cos(a)};
    int safe = 0;
    // All three samples count alike: one miss costs 10 points wherever it lies, more than the 4
    // the pull to the centre can give back.
    for (float step : kLookAhead) safe += SafeGround(lm, here + dir * step) ? 1 : 0;
    float score = float(safe) * 10.0f;
    if (safe == int(std::size(kLookAhead))) {
      // The nearest bot attracts only from 3 units outwards; inside that the loop below pushes
      // away instead, with weight 4 for a bot 1 unit off. The 1e8 test skips the pull when no bot
      // was found.
      if (nearestDist < 1e8f && nearestDist >= kRoom) score += Dot2(dir, nearest) * 3.0f;
      for (const auto& [to, closeness] : close) score -= Dot2(dir, to) * closeness * 2.0f;
      score += Dot2(dir, toCentre) * 1.5f;
    } else {
      score += Dot2(dir, toCentre) * 4.0f;
    }
    // Reversing costs up to 1.6 points against holding course, so near-equal scores don't flip the
    // stick.
    score += Dot2(dir, memory.last.Length() > 0 ? memory.last : facing) * 0.8f;  // no dithering
    if (score > bestScore) {
      bestScore = score;
      best = dir;
    }
  }
  memory.last = best;
  return {true, best};
}

void InstallAutoplay(Engine& e, LevelManagerRoundThree& lm) {
  Ref<LevelManagerRoundThree> ref = &lm;
  // Shared, so copies of the callback keep using one memory, which lives as long as they do.
  auto memory = std::make_shared<Memory>();
  minigames::InstallStickPolicy(e, lm, "snowball", [ref, memory](float) {
    LevelManagerRoundThree* d = ref.Get();
    return d ? DecideSteer(*d, *memory) : minigames::StickChoice{};
  });
}

void UninstallAutoplay(const LevelManagerRoundThree& lm) { minigames::UninstallStickPolicy(&lm); }

}  // namespace sb::game::snowball
