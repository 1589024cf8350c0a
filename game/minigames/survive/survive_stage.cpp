#include "game/minigames/survive/survive_stage.h"

#include "game/minigames/common/round_two_stage.h"
#include "game/minigames/survive/survive_scene.h"
#include "game/minigames/survive/level_manager_round_seven.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {
const size_t kSlot = size_t(RoundTwoIndexOf(GameType::justSurvive));
}

void BuildJustSurviveStage(Engine& e, const JustSurviveStageOptions& options) {
  minigames::BuildRoundTwoStage(e, [&e, options](GameManager& g) {
    Object* root = minigames::StageRoot(e, g, "justSurvive", kSlot);
    JustSurviveOptions o;
    o.useAvatarModels = options.useAvatarModels;
    o.bots = options.bots;
    BuildJustSurviveArena(e, g, root, o);
  });
}

LevelManagerRoundSeven* StageJustSurvive() {
  GameManager* gm = GameManager::Instance();
  Object* root = gm && kSlot < gm->roundTwoGOList.size() ? gm->roundTwoGOList[kSlot].Get() : nullptr;
  return root ? root->GetInChildren<LevelManagerRoundSeven>(true) : nullptr;
}

void StartStageJustSurvive(Engine& e, double dt, double arrivalSeconds) {
  LevelManagerRoundSeven* lm = StageJustSurvive();
  if (!lm || !minigames::ShowStageArena(e, kSlot, dt, arrivalSeconds)) {
    LogWarn("survive", "the stage has no just-survive arena to start");
    return;
  }
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
