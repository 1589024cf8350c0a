/*
 * Steers the built-in player by scoring sixteen headings and returning the best as a stick
 * direction. DecideSteer reads the director, the marker and the balloons afresh on each call and
 * keeps nothing between calls. Penalties for the edge, the middle, balloon paths and turning are
 * summed with a bonus for leaving the marker, so the weights matter only relative to each other.
 */
#include "game/minigames/survive/survive_autoplay.h"

#include <cmath>

#include "game/fighters/built_in_player.h"
#include "game/minigames/survive/balloon_controller_round_seven.h"
#include "game/minigames/survive/level_manager_round_seven.h"
#include "game/minigames/survive/player_controller_round_seven.h"
#include "game/minigames/survive/survive_scene.h"

namespace sb::game::survive {

namespace {

constexpr int kHeadings = 16;

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // Clamping keeps the nearest point between the ends: for p (2, 1) and a segment from (0, 0) to
  // (4, 0), t is 8/16 = 0.5 and the distance 1. A balloon already at its target gives a segment of
  // no length, and t = 0 then measures to that point without dividing by zero.
  float t = len2 > 1e-6f ? Clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2) : 0.0f;
  return (p - (a + ab * t)).Length();
}

}  // namespace

minigames::StickChoice DecideSteer(const LevelManagerRoundSeven& lm) {
  minigames::StickChoice none;
  if (!lm.startGame || lm.result.Complete(lm)) return none;
  PlayerControllerRoundSeven* me = lm.Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  Object& body = me->Obj();
  Vec2 here = Flat(body.Position());
  Vec3 fwd = body.Forward();
  // The angle runs from +z towards +x, as in the sine and cosine pairs below, so it can be
  // compared with the candidate headings directly.
  float heading = std::atan2(fwd.x, fwd.z);
  Vec2 centre = lm.middle ? Flat(lm.middle->Position()) : Vec2{};
  // The balloons in play and where each is rolling.
  std::vector<std::pair<Vec2, Vec2>> paths;
  // A marker within 3 units is taken to mean that the balloon is after this player.
  bool marked = lm.targetSprite && lm.targetSprite->ActiveSelf() && (Flat(lm.targetSprite->Position()) - here).Length() < 3.0f;
  // A player watches the balloon that is after it, or one already close; not every path at once.
  for (Object* child : lm.Obj().Parent() ? lm.Obj().Parent()->Children() : std::vector<Object*>{})
    if (auto* b = child->Get<BalloonControllerRoundSeven>(); b && !b->Popped())
      if (marked || (Flat(child->Position()) - here).Length() < 4.0f)
        paths.push_back({Flat(child->Position()), Flat(b->TargetPoint())});

  float speed = std::max(me->moveSpeed, 1.0f);
  float bestScore = -1e9f;
  float bestAngle = heading;
  for (int h = 0; h < kHeadings; ++h) {
    float a = float(h) / float(kHeadings) * 2 * kPi;
    Vec2 dir{std::sin(a), std::cos(a)};
    float score = 0;
    // At speed 5 these times look 1.5, 3 and 5 units ahead, and each point that breaks a rule
    // costs again.
    for (float t : {0.3f, 0.6f, 1.0f}) {
      Vec2 p = here + dir * (speed * t);
      float r = (p - centre).Length();
      if (r > kPlatformRadius * 0.88f) score -= 40;            // the edge
      float mid = kBalloonRadius + 2.2f;                         // where the next balloon comes out
      if (r < mid) score -= (mid - r) * 4;
      for (const auto& [from, to] : paths) {
        float d = DistanceToSegment(p, from, to);
        float reach = kBalloonRadius + 1.6f;
        // With a balloon radius of 1.1 the reach is 2.7, so a point 1.7 from the path costs 12,
        // far less than the 40 for the edge.
        if (d < reach) score -= (reach - d) * 12;
      }
    }
    // The bonus grows with the distance from the marker: at 1.5 units, heading straight away earns
    // 3 and heading straight at it loses 3.
    if (marked) score += 2 * (dir.x * (here.x - lm.targetSprite->Position().x) + dir.y * (here.y - lm.targetSprite->Position().z));
    // The remainder takes the shorter way round, so turning from 350 to 10 degrees costs 20
    // degrees' worth (0.35), not 340. A full reversal costs about 3.14.
    score -= std::fabs(std::remainder(a - heading, 2 * kPi)) * 1.0f;
    if (score > bestScore) {
      bestScore = score;
      bestAngle = a;
    }
  }
  return {true, {std::sin(bestAngle), std::cos(bestAngle)}};
}

void InstallAutoplayIfRunning(Engine& e, LevelManagerRoundSeven& lm) {
  if (!fighters::BuiltInPlayer()) return;
  // The policy holds a Ref and casts it on each call, so a director that is gone yields the
  // default choice.
  Ref<Component> ref = &lm;
  minigames::InstallStickPolicy(e, lm, "just-survive", [ref](float) {
    auto* d = dynamic_cast<decltype(&lm)>(ref.Get());
    return d ? DecideSteer(*d) : minigames::StickChoice{};
  });
}

}  // namespace sb::game::survive
