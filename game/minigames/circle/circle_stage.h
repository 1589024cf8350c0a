// Circle of immunity on a stage of its own (tests, benchmarks): the stage's game director with
// its stand-in panels, the round-two HUD with the circle's layout, and the arena.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManagerRoundFive;

struct CircleStageOptions {
  bool useAvatarModels = false;
  int bots = 7;
};

// Builds the stage into the scene being loaded (call from a scene builder).
void BuildCircleStage(Engine& e, const CircleStageOptions& options = {});
// The stage's circle-of-immunity director.
LevelManagerRoundFive* StageCircle();
// Shows the arena, lets the bots arrive and starts play.
void StartStageCircle(Engine& e, double dt, double arrivalSeconds = 2.2);

}  // namespace sb::game
