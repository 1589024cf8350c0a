#include "game/minigames/jumpup/jumpup_autoplay.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "game/fighters/built_in_player.h"
#include "game/minigames/jumpup/ground_piece_round_six.h"
#include "game/minigames/jumpup/jumpup_scene.h"
#include "game/minigames/jumpup/level_manager_round_six.h"
#include "game/minigames/jumpup/player_controller_round_six.h"
#include "game/powerups/powerup_script.h"

namespace sb::game::jumpup {

namespace {

constexpr int kHeadings = 16;
constexpr int kSteps = 7;
constexpr float kStepLength = 0.75f;

// What lies under a point: nothing, a tile about to go, a fresh tile, a solid tile.
enum class Ground { none, going, fresh, solid };

Ground GroundAt(PhysicsWorld* world, Vec3 at, float feet) {
  RaycastHit hit;
  if (!world || !world->Raycast({at.x, feet + 0.8f, at.z}, Vec3::Down(), 1.6f, LayerBit(kWalkableLayer), &hit, false))
    return Ground::none;
  auto* tile = hit.object ? hit.object->Get<GroundPieceRoundSix>() : nullptr;
  if (!tile) return Ground::fresh;
  if (!tile->canFall) return Ground::solid;
  return tile->started ? Ground::going : Ground::fresh;
}

}  // namespace

minigames::StickChoice DecideSteer(const LevelManagerRoundSix& lm) {
  minigames::StickChoice none;
  if (!lm.startGame || lm.result.Complete(lm)) return none;
  PlayerControllerRoundSix* me = lm.Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  Object& body = me->Obj();
  PhysicsWorld* world = PhysicsWorld::Of(body.GetEngine());
  Vec3 pos = body.Position();
  float feet = pos.y;
  if (me->highJumping) {
    // In the air: look at the highest tier below the fighter, the one it is about to meet.
    for (int t = kTiers - 1; t >= 0; --t)
      if (TierTop(t) <= pos.y + 0.1f) {
        feet = TierTop(t);
        break;
      }
  }
  Vec3 fwd = body.Forward();
  float here = std::atan2(fwd.x, fwd.z);

  // A spring on this tier while the tier is wearing thin.
  Vec2 springDir;
  float springDist = 1e9f;
  if (!me->highJumping) {
    int tier = lm.TierIndex(feet);
    int live = 0, total = 0;
    if (size_t(tier) < lm.groundPieces.size() && lm.groundPieces[size_t(tier)])
      for (Object* tile : lm.groundPieces[size_t(tier)]->Children()) {
        ++total;
        auto* g = tile->Get<GroundPieceRoundSix>();
        if (tile->ActiveSelf() && g && !g->started) ++live;
      }
    if (tier + 1 < kTiers && total > 0 && live * 2 < total)
      if (Object* parent = lm.Obj().Parent())
        if (Object* springs = parent->Find("Springs"))
          for (Object* s : springs->Children()) {
            auto* ps = s->Get<PowerUpScript>();
            if (!ps || ps->Taken() || std::fabs(s->Position().y - 0.5f - feet) > 1.0f) continue;
            Vec2 to{s->Position().x - pos.x, s->Position().z - pos.z};
            float d = to.Length();
            if (d < springDist) {
              springDist = d;
              springDir = to.Normalized();
            }
          }
  }

  float bestScore = -1e9f;
  float bestAngle = here;
  for (int h = 0; h < kHeadings; ++h) {
    float a = float(h) / float(kHeadings) * 2 * kPi;
    Vec2 dir{std::sin(a), std::cos(a)};
    float score = 0;
    for (int k = 1; k <= kSteps; ++k) {
      Vec3 at = pos + Vec3{dir.x, 0, dir.y} * (kStepLength * float(k));
      Ground g = GroundAt(world, at, feet);
      if (g == Ground::none) break;
      float near = float(kSteps + 1 - k);  // the nearer, the more it matters
      score += g == Ground::solid ? 1.5f * near : g == Ground::fresh ? near : 0.2f * near;
    }
    float turn = std::fabs(std::remainder(a - here, 2 * kPi));
    score -= turn * 1.5f;
    if (springDist < 12.0f) score += 10.0f * (dir.x * springDir.x + dir.y * springDir.y);
    if (score > bestScore) {
      bestScore = score;
      bestAngle = a;
    }
  }
  Vec2 stick{std::sin(bestAngle), std::cos(bestAngle)};
  return {true, stick};
}

void InstallAutoplayIfRunning(Engine& e, LevelManagerRoundSix& lm) {
  if (!fighters::BuiltInPlayer()) return;
  Ref<Component> ref = &lm;
  minigames::InstallStickPolicy(e, lm, "jump-up", [ref](float) {
    auto* d = dynamic_cast<decltype(&lm)>(ref.Get());
    return d ? DecideSteer(*d) : minigames::StickChoice{};
  });
}

}  // namespace sb::game::jumpup
