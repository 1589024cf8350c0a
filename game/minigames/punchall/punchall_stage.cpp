#include "game/minigames/punchall/punchall_stage.h"

#include "engine/ui/ui.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/punchall_scene.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_scene.h"
#include "game/shell/audio_manager.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

namespace {
Object* Panel(Engine& e, const std::string& name) {
  Object* p = e.Create(name);
  p->SetTraceName(name);
  p->SetActive(false);
  return p;
}

Object* Hud(Engine& e, const std::string& name, bool roundTwo) {
  Object* hudObj = Panel(e, name);
  auto* hud = hudObj->Add<InGamePanelController>();
  hud->roundTwo = roundTwo;
  auto text = [&e, hudObj](const std::string& n) {
    Object* t = e.Create(n, hudObj);
    t->Add<Text>();
    return t;
  };
  hud->timerTxt = text("TimerText");
  hud->statusText = text("StatusText");
  hud->killAmountText = text("KillAmountText");
  hud->killAmountText->SetTraceName(name + "Kills");
  return hudObj;
}
}  // namespace

void BuildPunchAllStage(Engine& e, const PunchAllStageOptions& options) {
  Object* audio = e.Create("AudioManager");
  audio->SetTag("AudioManager");
  audio->Add<AudioManager>();
  Object* dir = e.Create("GameController");
  dir->SetTag("GameController");
  dir->SetActive(false);
  GameManager* g = dir->Add<GameManager>();
  g->startPanel = Panel(e, "startPanel");
  g->levelCompletePanel = Panel(e, "levelCompletePanel");
  g->levelCompletePanelRoundTwo = Panel(e, "levelCompletePanelRoundTwo");
  g->levelFailedPanel = Panel(e, "levelFailedPanel");
  g->chestPanel = Panel(e, "chestPanel");
  g->matchmakingPanel = Panel(e, "matchmakingPanel");
  g->matchmakingPanelRoundTwo = Panel(e, "matchmakingPanelRoundTwo");
  g->joystickGO = Panel(e, "joystickGO");
  g->dynamicJoystickRoundTwo = Panel(e, "dynamicJoystickRoundTwo");
  // The round-two stick, as the game scene has it: keys and script steps drive it.
  e.Create("Joystick", g->dynamicJoystickRoundTwo.Get())->Add<Joystick>();
  g->inGamePanel = Hud(e, "inGamePanel", false);
  g->inGamePanelRoundTwo = Hud(e, "inGamePanelRoundTwo", true);

  PowerupManager* pm = BuildPowerupCatalogue(e, *g);
  if (options.unlockPowerups) {
    // The catalogue is not created yet (the director comes on last); unlock through the profile.
    for (const Powerup& p : pm->powerups) Profile().SetPowerupUnlocked(p.id);
  }
  Object* levels = e.Create("Levels");
  g->levelsGO = levels;
  if (options.buildRoundOne) options.buildRoundOne(e, *g, levels);
  Object* root = e.Create("RoundTwo punchall");
  root->SetActive(false);
  root->SetTraceName("roundTwo_punchall");
  g->roundTwoGOList.push_back(root);
  PunchAllOptions pa;
  pa.useAvatarModels = options.useAvatarModels;
  pa.bots = options.bots;
  BuildPunchAllArena(e, *g, root, pa);
  dir->SetActive(true);
}

LevelManagerRoundTwo* StagePunchAll() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->roundTwoDirectors.empty()) return nullptr;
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
  double until = e.GetTime().unscaledTime + arrivalSeconds - 1e-9;
  while (e.GetTime().unscaledTime < until) e.Frame(dt);
  lm->BringBomb();
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
