#include "game/minigames/survive/survive_stage.h"

#include "game/minigames/common/minigame_stage.h"
#include "game/minigames/survive/level_manager_round_seven.h"
#include "game/minigames/survive/survive_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void BuildJustSurviveStage(Engine& e, const JustSurviveStageOptions& options) {
  GameManager* gm = minigames::BuildStageDirector(e);
  Object* root = minigames::StageRoot(e, *gm, GameType::justSurvive, "justSurvive");
  JustSurviveOptions o;
  o.useAvatarModels = options.useAvatarModels;
  o.bots = options.bots;
  BuildJustSurviveArena(e, *gm, root, o);
  gm->Obj().SetActive(true);
}

LevelManagerRoundSeven* StageJustSurvive() {
  GameManager* gm = GameManager::Instance();
  size_t i = size_t(RoundTwoIndexOf(GameType::justSurvive));
  Object* root = gm && i < gm->roundTwoGOList.size() ? gm->roundTwoGOList[i].Get() : nullptr;
  return root ? root->GetInChildren<LevelManagerRoundSeven>(true) : nullptr;
}

void StartStageJustSurvive(Engine& e, double dt, double arrivalSeconds) {
  GameManager* gm = GameManager::Instance();
  LevelManagerRoundSeven* lm = StageJustSurvive();
  if (!gm || !lm) {
    LogWarn("survive", "the stage has no just-survive arena to start");
    return;
  }
  minigames::StartStageRound(e, *gm, GameType::justSurvive, *lm, dt, arrivalSeconds);
}

}  // namespace sb::game
