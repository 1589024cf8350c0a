// Bumper on a stage of its own (tests, benchmarks): the round-two stage (stand-in panels, the
// game director) and the bumper arena in its slot.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/bumper/bumper_scene.h"

namespace sb::game {

class LevelManagerRoundFour;

// Builds the stage into the scene being loaded (call from a scene builder).
void BuildBumperStage(Engine& e, const BumperOptions& options = {});

// The stage's bumper director.
LevelManagerRoundFour* StageBumper();

// Shows the bumper arena as the wheel's pick would, lets the bots arrive (`arrivalSeconds`, run
// frame by frame at `dt`) and starts play as the game director does (startGame).
void StartStageBumper(Engine& e, double dt, double arrivalSeconds = 2.2);

}  // namespace sb::game
