#include "game/minigames/punchall/punchall_stage.h"

#include "game/arena/arena_scene.h"
#include "game/minigames/common/stage.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/punchall_scene.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void BuildPunchAllStage(Engine& e, const PunchAllStageOptions& options) {
  GameManager* g = minigames::BuildStageDirector(e);
  PowerupManager* pm = BuildPowerupCatalogue(e, *g);
  if (options.unlockPowerups) {
    // The catalogue is not created yet (the director comes on last); unlock through the profile.
    for (const Powerup& p : pm->powerups) Profile().SetPowerupUnlocked(p.id);
  }
  Object* levels = g->levelsGO.Get();
  if (options.withRoundOne) {
    BuildRoundOneTemplates(e, *g, RoundOneArenaOptions{options.useAvatarModels});
    LevelManager* lm = BuildRoundOneArena(e, *g, levels, 0, DefaultGroundData()[0]);
    DressArenaPowerups(e, *lm);
  }
  Object* root = minigames::AddStageRoot(e, *g, "punchall");
  PunchAllOptions pa;
  pa.useAvatarModels = options.useAvatarModels;
  pa.bots = options.bots;
  BuildPunchAllArena(e, *g, root, pa);
  minigames::ActivateStage(*g);
}

LevelManagerRoundTwo* StagePunchAll() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->roundTwoDirectors.empty()) return nullptr;
  return dynamic_cast<LevelManagerRoundTwo*>(gm->roundTwoDirectors[0].Get());
}

void StartStagePunchAll(Engine& e, double dt, double arrivalSeconds) {
  GameManager* gm = GameManager::Instance();
  LevelManagerRoundTwo* lm = StagePunchAll();
  if (!gm || !lm || !minigames::ShowStageRound(GameType::punchall, 0)) {
    LogWarn("punchall", "the stage has no punch-all arena to start");
    return;
  }
  lm->BringPowerup();
  minigames::RunStageFrames(e, dt, arrivalSeconds);
  lm->BringBomb();
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
