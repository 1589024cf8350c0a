// Punch-all on a stage of its own: the round-two stage (the game director with stand-in panels,
// the surviving audio manager; minigames::BuildRoundTwoStage), the power-up catalogue and the
// punch-all arena; round one's arena too when the caller builds it (the match
// stage beside round one's own stage does). Tests and the benchmark play rounds on it without the rest of the game
// scene.
#pragma once

#include <functional>

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class LevelManagerRoundTwo;

struct PunchAllStageOptions {
  // Builds round one's arena under the director's `levels` before punch-all's (none when unset).
  std::function<void(Engine& e, GameManager& gm, Object* levels)> buildRoundOne;
  bool useAvatarModels = false;
  bool unlockPowerups = false;  // every power-up unlocked in the profile
  int bots = 7;
};

// Builds the stage into the scene being loaded (call from a scene builder).
void BuildPunchAllStage(Engine& e, const PunchAllStageOptions& options);

// The stage's punch-all director.
LevelManagerRoundTwo* StagePunchAll();

// Shows the punch-all arena as the wheel's pick would (round one's arena hidden), lets the bots
// arrive (`arrivalSeconds`, run frame by frame at `dt`) and starts play as the game director
// does: the first pickup, the first bomb and startGame.
void StartStagePunchAll(Engine& e, double dt, double arrivalSeconds = 2.2);

}  // namespace sb::game
