#include "game/minigames/jumpup/jumpup_stage.h"

#include "game/minigames/common/minigame_stage.h"
#include "game/minigames/jumpup/jumpup_scene.h"
#include "game/minigames/jumpup/level_manager_round_six.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void BuildJumpUpStage(Engine& e, const JumpUpStageOptions& options) {
  GameManager* gm = minigames::BuildStageDirector(e);
  Object* root = minigames::StageRoot(e, *gm, GameType::jumpUp, "jumpUp");
  JumpUpOptions o;
  o.useAvatarModels = options.useAvatarModels;
  o.bots = options.bots;
  BuildJumpUpArena(e, *gm, root, o);
  gm->Obj().SetActive(true);
}

LevelManagerRoundSix* StageJumpUp() {
  GameManager* gm = GameManager::Instance();
  size_t i = size_t(RoundTwoIndexOf(GameType::jumpUp));
  Object* root = gm && i < gm->roundTwoGOList.size() ? gm->roundTwoGOList[i].Get() : nullptr;
  return root ? root->GetInChildren<LevelManagerRoundSix>(true) : nullptr;
}

void StartStageJumpUp(Engine& e, double dt, double arrivalSeconds) {
  GameManager* gm = GameManager::Instance();
  LevelManagerRoundSix* lm = StageJumpUp();
  if (!gm || !lm) {
    LogWarn("jumpup", "the stage has no jump-up arena to start");
    return;
  }
  minigames::StartStageRound(e, *gm, GameType::jumpUp, *lm, dt, arrivalSeconds);
}

}  // namespace sb::game
