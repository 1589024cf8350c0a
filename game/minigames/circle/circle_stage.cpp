/*
 * Sets up the circle of immunity on a small stage by handing BuildRoundTwoStage a callback that
 * adds the HUD group, a completion panel and the arena to the stage's game director. Later calls
 * find the arena through the game manager by slot, so the stage has to be loaded before
 * StageCircle or StartStageCircle is used.
 */
#include "game/minigames/circle/circle_stage.h"

#include "game/minigames/circle/circle_hud.h"
#include "game/minigames/circle/circle_scene.h"
#include "game/minigames/circle/level_manager_round_five.h"
#include "game/minigames/common/round_two_stage.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

namespace {
const size_t kSlot = size_t(RoundTwoIndexOf(GameType::circleOfImmunity));
}

void BuildCircleStage(Engine& e, const CircleStageOptions& options) {
  // The options are copied into the callback, so the caller's struct need not outlive this call;
  // the engine is held by reference.
  minigames::BuildRoundTwoStage(e, [&e, options](GameManager& g) {
    // The stand-in HUD as the game scene's: the kill counter first, the circle's group second.
    if (Object* panel = g.inGamePanelRoundTwo.Get())
      if (auto* hud = panel->Get<InGamePanelController>()) {
        if (hud->killAmountText) hud->killAmountText->SetSiblingIndex(0);
        BuildCircleHud(panel, *hud);
      }
    // The circle's own level-complete panel, a stand-in like the others.
    Object* won = e.Create("levelCompletePanelCircleOfImmunity");
    won->SetTraceName("levelCompletePanelCircleOfImmunity");
    won->SetActive(false);
    g.levelCompletePanelCircleOfImmunity = won;
    Object* root = minigames::StageRoot(e, g, "circleOfImmunity", kSlot);
    CircleOptions o;
    o.useAvatarModels = options.useAvatarModels;
    o.bots = options.bots;
    BuildCircleOfImmunityArena(e, g, root, o);
  });
}

LevelManagerRoundFive* StageCircle() {
  GameManager* gm = GameManager::Instance();
  Object* root = gm && kSlot < gm->roundTwoGOList.size() ? gm->roundTwoGOList[kSlot].Get() : nullptr;
  // The search includes inactive objects, since the arena stays hidden until it is shown.
  return root ? root->GetInChildren<LevelManagerRoundFive>(true) : nullptr;
}

void StartStageCircle(Engine& e, double dt, double arrivalSeconds) {
  LevelManagerRoundFive* lm = StageCircle();
  if (!lm || !minigames::ShowStageArena(e, kSlot, dt, arrivalSeconds)) {
    LogWarn("circle", "the stage has no circle-of-immunity arena to start");
    return;
  }
  // The round clock runs from the arena's Start, so arrival time comes out of the 30 seconds:
  // after 2.2 the HUD reads 27.
  lm->startGame = true;
  // One more frame lets the waiting RoundStartedCr see the flag.
  e.Frame(dt);
}

}  // namespace sb::game
