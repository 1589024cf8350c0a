// Jump-up on a stage of its own (tests, benchmarks): the stage's game director and the jump-up
// arena, nothing else of the game scene.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManagerRoundSix;

struct JumpUpStageOptions {
  bool useAvatarModels = false;
  int bots = 7;
};

// Builds the stage into the scene being loaded (call from a scene builder).
void BuildJumpUpStage(Engine& e, const JumpUpStageOptions& options = {});
// The stage's jump-up director.
LevelManagerRoundSix* StageJumpUp();
// Shows the arena, lets the bots arrive and starts play.
void StartStageJumpUp(Engine& e, double dt, double arrivalSeconds = 2.2);

}  // namespace sb::game
