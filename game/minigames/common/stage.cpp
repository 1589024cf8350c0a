#include "game/minigames/common/stage.h"

#include "engine/ui/ui.h"
#include "game/shell/audio_manager.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game::minigames {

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
  // Both HUDs create texts with the same object names, so the panel's name goes in front to tell
  // the kill texts apart in the trace: inGamePanelKills and inGamePanelRoundTwoKills.
  hud->killAmountText->SetTraceName(name + "Kills");
  return hudObj;
}

}  // namespace

GameManager* BuildStageDirector(Engine& e) {
  Object* audio = e.Create("AudioManager");
  audio->SetTag("AudioManager");
  audio->Add<AudioManager>();
  Object* dir = e.Create("GameController");
  dir->SetTag("GameController");
  // Switched off before the component is added, so the panel fields below are filled in by the
  // time the director is first activated.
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
  g->inGamePanel = Hud(e, "inGamePanel", false);
  g->inGamePanelRoundTwo = Hud(e, "inGamePanelRoundTwo", true);
  g->levelsGO = e.Create("Levels");
  return g;
}

Object* AddStageRoot(Engine& e, GameManager& gm, const std::string& name) {
  Object* root = e.Create("RoundTwo " + name);
  root->SetActive(false);
  root->SetTraceName("roundTwo_" + name);
  // A root is shown by its position here, so the order of these calls matters: the first one added
  // to an empty list has index 0.
  gm.roundTwoGOList.push_back(root);
  return root;
}

void ActivateStage(GameManager& gm) { gm.Obj().SetActive(true); }

bool ShowStageRound(GameType game, size_t rootIndex) {
  GameManager* gm = GameManager::Instance();
  if (!gm || rootIndex >= gm->roundTwoGOList.size()) {
    LogWarn("minigame", "the stage has no mini-game root ", rootIndex, " to show");
    return false;
  }
  // Set before the root is shown, because an arena started through StartLastFighterRound holds its
  // bots back until this flag is up.
  gm->tapped = true;
  gm->currentGame = game;
  for (const ObjRef& l : gm->levels)
    if (l) l->SetActive(false);
  gm->PanelActive(gm->roundTwoGOList[rootIndex].Get(), true);
  gm->PanelActive(gm->inGamePanelRoundTwo.Get(), true);
  gm->PanelActive(gm->dynamicJoystickRoundTwo.Get(), true);
  return true;
}

void RunStageFrames(Engine& e, double dt, double seconds) {
  // The small tolerance absorbs rounding: ten steps of 0.1 sum to just under 1.0 and would
  // otherwise cost an eleventh frame.
  double until = e.GetTime().unscaledTime + seconds - 1e-9;
  while (e.GetTime().unscaledTime < until) e.Frame(dt);
}

}  // namespace sb::game::minigames
