/*
 * Sets up punch-all without the full game scene and then steps it into running play. The build
 * half only fills the stage through a callback. The start half finds the director and its root in
 * slot 0 of the game manager's round-two lists, so the stage has to be built and loaded first.
 */
#include "game/minigames/punchall/punchall_stage.h"

#include "game/minigames/common/round_two_stage.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/punchall_scene.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void BuildPunchAllStage(Engine& e, const PunchAllStageOptions& options) {
  minigames::BuildRoundTwoStage(e, [&e, &options](GameManager& g) {
    PowerupManager* pm = BuildPowerupCatalogue(e, g);
    if (options.unlockPowerups) {
      // The catalogue is not created yet (the director comes on last); unlock through the profile.
      for (const Powerup& p : pm->powerups) Profile().SetPowerupUnlocked(p.id);
    }
    if (options.buildRoundOne) options.buildRoundOne(e, g, g.levelsGO.Get());
    Object* root = minigames::StageRoot(e, g, "punchall", 0);
    PunchAllOptions pa;
    pa.useAvatarModels = options.useAvatarModels;
    pa.bots = options.bots;
    BuildPunchAllArena(e, g, root, pa);
  });
}

LevelManagerRoundTwo* StagePunchAll() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->roundTwoDirectors.empty()) return nullptr;
  // A null slot or a director of another type also gives nullptr, so callers need just one check.
  return dynamic_cast<LevelManagerRoundTwo*>(gm->roundTwoDirectors[0].Get());
}

void StartStagePunchAll(Engine& e, double dt, double arrivalSeconds) {
  GameManager* gm = GameManager::Instance();
  LevelManagerRoundTwo* lm = StagePunchAll();
  if (!gm || !lm || gm->roundTwoGOList.empty()) {
    LogWarn("punchall", "the stage has no punch-all arena to start");
    return;
  }
  gm->tapped = true;
  gm->currentGame = GameType::punchall;
  for (const ObjRef& l : gm->levels)
    if (l) l->SetActive(false);
  gm->PanelActive(gm->roundTwoGOList[0].Get(), true);
  gm->PanelActive(gm->inGamePanelRoundTwo.Get(), true);
  gm->PanelActive(gm->dynamicJoystickRoundTwo.Get(), true);
  lm->BringPowerup();
  // The tiny allowance keeps rounding in the summed clock from costing an extra frame: at dt 0.1,
  // 2.2 seconds can end after 22 frames even if the clock reads a hair under the target.
  double until = e.GetTime().unscaledTime + arrivalSeconds - 1e-9;
  while (e.GetTime().unscaledTime < until) e.Frame(dt);
  lm->BringBomb();
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
