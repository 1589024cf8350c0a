#include "game/minigames/jumpup/jumpup_autoplay.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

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

// The tiles of the tier at one height, by grid cell: what a player sees of the tier it stands
// on (looking the tiles up on their grid is far cheaper than a ray per look).
class TierView {
 public:
  TierView(const LevelManagerRoundSix& lm, float feet) {
    for (size_t t = 0; t < lm.groundPieces.size(); ++t) {
      if (!lm.groundPieces[t] || std::fabs(TierTop(int(t)) - feet) > 0.8f) continue;
      for (Object* tile : lm.groundPieces[t]->Children()) {
        if (!tile->ActiveSelf()) continue;
        if (auto* g = tile->Get<GroundPieceRoundSix>()) cells_[Key(tile->LocalPosition().x, tile->LocalPosition().z)] = g;
      }
    }
  }
  Ground At(Vec3 p) const {
    auto it = cells_.find(Key(p.x, p.z));
    if (it == cells_.end()) return Ground::none;
    const GroundPieceRoundSix* g = it->second;
    if (!g->canFall) return Ground::solid;
    return g->started ? Ground::going : Ground::fresh;
  }

 private:
  static int64_t Key(float x, float z) {
    return (int64_t(std::lround(x / kTileSize)) << 32) ^ int64_t(uint32_t(std::lround(z / kTileSize)));
  }
  std::unordered_map<int64_t, const GroundPieceRoundSix*> cells_;
};

}  // namespace

minigames::StickChoice DecideSteer(const LevelManagerRoundSix& lm) {
  minigames::StickChoice none;
  if (!lm.startGame || lm.result.Complete(lm)) return none;
  PlayerControllerRoundSix* me = lm.Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  Object& body = me->Obj();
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

  TierView view(lm, feet);
  float bestScore = -1e9f;
  float bestAngle = here;
  for (int h = 0; h < kHeadings; ++h) {
    float a = float(h) / float(kHeadings) * 2 * kPi;
    Vec2 dir{std::sin(a), std::cos(a)};
    float score = 0;
    for (int k = 1; k <= kSteps; ++k) {
      Vec3 at = pos + Vec3{dir.x, 0, dir.y} * (kStepLength * float(k));
      Ground g = view.At(at);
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
