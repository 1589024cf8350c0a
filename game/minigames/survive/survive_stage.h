// Just-survive on a stage of its own (tests, benchmarks): the stage's game director and the
// just-survive arena, nothing else of the game scene.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManagerRoundSeven;

struct JustSurviveStageOptions {
  bool useAvatarModels = false;
  int bots = 7;
};

void BuildJustSurviveStage(Engine& e, const JustSurviveStageOptions& options = {});
LevelManagerRoundSeven* StageJustSurvive();
// Shows the arena, lets the bots arrive and starts play.
void StartStageJustSurvive(Engine& e, double dt, double arrivalSeconds = 2.2);

}  // namespace sb::game
