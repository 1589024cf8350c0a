/*
 * Builds a stage that holds the jump-up arena, finds its director again and starts play on it. One
 * slot index ties these steps together: the arena is built under that slot's root, looked up there
 * and shown there, so building must come before starting.
 */
#include "game/minigames/jumpup/jumpup_stage.h"

#include "game/minigames/common/round_two_stage.h"
#include "game/minigames/jumpup/jumpup_scene.h"
#include "game/minigames/jumpup/level_manager_round_six.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {
const size_t kSlot = size_t(RoundTwoIndexOf(GameType::jumpUp));
}

void BuildJumpUpStage(Engine& e, const JumpUpStageOptions& options) {
  minigames::BuildRoundTwoStage(e, [&e, options](GameManager& g) {
    Object* root = minigames::StageRoot(e, g, "jumpUp", kSlot);
    JumpUpOptions o;
    o.useAvatarModels = options.useAvatarModels;
    o.bots = options.bots;
    BuildJumpUpArena(e, g, root, o);
  });
}

LevelManagerRoundSix* StageJumpUp() {
  GameManager* gm = GameManager::Instance();
  Object* root = gm && kSlot < gm->roundTwoGOList.size() ? gm->roundTwoGOList[kSlot].Get() : nullptr;
  return root ? root->GetInChildren<LevelManagerRoundSix>(true) : nullptr;
}

void StartStageJumpUp(Engine& e, double dt, double arrivalSeconds) {
  LevelManagerRoundSix* lm = StageJumpUp();
  if (!lm || !minigames::ShowStageArena(e, kSlot, dt, arrivalSeconds)) {
    LogWarn("jumpup", "the stage has no jump-up arena to start");
    return;
  }
  // Play is switched on once the arena is showing, and the frame that follows runs with it already
  // on.
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
