/*
 * Builds just enough of the game scene to run one mini-game, then plays the part of the wheel that
 * picks it. The order is stage first, with the game's arena added through StageRoot inside the
 * build callback, and ShowStageArena afterwards to reveal the arena and run frames while the bots
 * arrive. The slot in the director's round-two list ties the steps together, so both calls must
 * use the same one.
 */
#include "game/minigames/common/round_two_stage.h"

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
  // The HUD's name goes in front because two HUDs exist: the traces read inGamePanelKills and
  // inGamePanelRoundTwoKills.
  hud->killAmountText->SetTraceName(name + "Kills");
  // Only the round-two HUD gets a notice to copy for eliminations; the other one's prefab stays
  // unset.
  if (roundTwo) {
    Object* notice = e.CreateTemplate("EliminationNotice");
    Object* t = e.Create("Text", notice);
    t->Add<Text>();
    hud->eliminationTextPrefab = notice;
  }
  return hudObj;
}

}  // namespace

GameManager* BuildRoundTwoStage(Engine& e, const std::function<void(GameManager&)>& build) {
  Object* audio = e.Create("AudioManager");
  audio->SetTag("AudioManager");
  audio->Add<AudioManager>();
  Object* dir = e.Create("GameController");
  dir->SetTag("GameController");
  // Kept off while the fields below are filled, so that the director does not start with its
  // panels missing.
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
  g->levelsGO = e.Create("Levels");
  // The panels and HUDs exist by now and the director is still off, so the callback can refer to
  // them and register its arena before play starts.
  if (build) build(*g);
  dir->SetActive(true);
  return g;
}

Object* StageRoot(Engine& e, GameManager& gm, const std::string& game, size_t slot) {
  Object* root = e.Create("RoundTwo " + game);
  root->SetActive(false);
  root->SetTraceName("roundTwo_" + game);
  // Slots may be filled in any order: slot 3 on an empty list makes four entries, the first three
  // empty, and ShowStageArena refuses those. Using a slot again replaces the entry without
  // destroying the old root.
  if (gm.roundTwoGOList.size() <= slot) gm.roundTwoGOList.resize(slot + 1);
  gm.roundTwoGOList[slot] = root;
  return root;
}

bool ShowStageArena(Engine& e, size_t slot, double dt, double arrivalSeconds) {
  GameManager* gm = GameManager::Instance();
  if (!gm || slot >= gm->roundTwoGOList.size() || !gm->roundTwoGOList[slot]) return false;
  // The bots' arrival waits for this flag, so it is set before the first frame runs.
  gm->tapped = true;
  // Game types count from 1 and slots from 0, so slot 2 is type 3.
  gm->currentGame = GameType(int(slot) + 1);
  for (const ObjRef& l : gm->levels)
    if (l) l->SetActive(false);
  gm->PanelActive(gm->roundTwoGOList[slot].Get(), true);
  gm->PanelActive(gm->inGamePanelRoundTwo.Get(), true);
  gm->PanelActive(gm->dynamicJoystickRoundTwo.Get(), true);
  // The small allowance absorbs rounding in the summed frame times, which could otherwise cost an
  // extra frame. Unscaled time lets the loop end even at time scale 0, but dt has to be above 0.
  double until = e.GetTime().unscaledTime + arrivalSeconds - 1e-9;
  while (e.GetTime().unscaledTime < until) e.Frame(dt);
  return true;
}

}  // namespace sb::game::minigames
