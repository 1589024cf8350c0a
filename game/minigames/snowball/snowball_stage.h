// Snowball on a stage of its own: the common round-two stage (the game director with stand-in
// panels) and the snowball arena in the second mini-game root, as in the game scene. Tests and the benchmark play rounds on it without the rest of the game scene.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManagerRoundThree;

struct SnowballStageOptions {
  bool useAvatarModels = false;
  int bots = 7;
};

// Builds the stage into the scene being loaded (call from a scene builder).
void BuildSnowballStage(Engine& e, const SnowballStageOptions& options = {});

// The stage's snowball director.
LevelManagerRoundThree* StageSnowball();

// Shows the snowball arena as the wheel's pick would, lets the bots arrive (`arrivalSeconds`,
// frame by frame at `dt`) and starts play as the game director does (startGame).
void StartStageSnowball(Engine& e, double dt, double arrivalSeconds = 2.2);

}  // namespace sb::game
