#include "game/minigames/snowball/snowball_stage.h"

#include "game/minigames/common/stage.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/minigames/snowball/snowball_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void BuildSnowballStage(Engine& e, const SnowballStageOptions& options) {
  GameManager* g = minigames::BuildStageDirector(e);
  minigames::AddStageRoot(e, *g, "punchall");
  Object* root = minigames::AddStageRoot(e, *g, "snowball");
  SnowballOptions so;
  so.useAvatarModels = options.useAvatarModels;
  so.bots = options.bots;
  BuildSnowballArena(e, *g, root, so);
  minigames::ActivateStage(*g);
}

LevelManagerRoundThree* StageSnowball() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->roundTwoDirectors.size() < 2) return nullptr;
  return dynamic_cast<LevelManagerRoundThree*>(gm->roundTwoDirectors[1].Get());
}

void StartStageSnowball(Engine& e, double dt, double arrivalSeconds) {
  LevelManagerRoundThree* lm = StageSnowball();
  if (!lm || !minigames::ShowStageRound(GameType::snowball, 1)) return;
  minigames::RunStageFrames(e, dt, arrivalSeconds);
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
