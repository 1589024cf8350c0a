// The jump-up arena as scene data, built into the mini-game root the game director keeps for
// jump-up: four round tiers of square tiles stacked over the water, each smaller and higher than
// the one below (tile tops at 0, 3.2, 6.4 and 9.6), a few solid tiles on the lower three,
// the four roaming lists on the tiers' open rings, springs (high-jump pickups) on the open rings
// of the lower three tiers just outside the next tier's rim, seven bots and the player spread
// over the tiers, the water ("OceanBed") below and the arena camera.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class LevelManagerRoundSix;

struct JumpUpOptions {
  bool useAvatarModels = true;  // read the generated avatar models when they exist
  int bots = 7;
};

// The tiers' shape, shared by the builder, the autoplay and the tests.
namespace jumpup {
inline constexpr int kTiers = 4;
inline constexpr float kTileSize = 2.4f;       // centre to centre
inline constexpr float kTileGap = 0.1f;
inline constexpr float kTileThickness = 0.5f;
inline constexpr float kTierStep = 3.2f;       // height between two tiers' tops
inline constexpr float kBandAboveTop = 1.2f;   // a tier's object stands this far above its tiles' tops
inline constexpr float kTierRadius[kTiers] = {13.2f, 9.4f, 6.2f, 3.0f};  // tile centres within
inline float TierTop(int tier) { return kTierStep * float(tier); }
}  // namespace jumpup

// Builds the arena under `root` (hidden until the wheel picks jump-up).
LevelManagerRoundSix* BuildJumpUpArena(Engine& e, GameManager& gm, Object* root, const JumpUpOptions& options = {});
// The game scene's builder of the jump-up round (the round-two registry's entry).
void BuildJumpUpRound(Engine& e, GameManager& gm, Object* root);

}  // namespace sb::game
