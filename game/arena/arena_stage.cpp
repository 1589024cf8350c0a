/*
 * Wires a game director, its panels and one arena into a scene, then drives that director by hand
 * into a running round. BuildArenaStage only creates and links objects. StartStageRound advances
 * frames, so it comes after the scene has loaded. Both it and StageArena reach the director
 * through GameManager::Instance() rather than a kept pointer, and so depend on which director is
 * current.
 */
#include "game/arena/arena_stage.h"

#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "game/arena/arena_anim.h"
#include "game/arena/arena_scene.h"
#include "game/arena/level_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/toss_coin.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

void BuildArenaStage(Engine& e, int shape, bool useAvatarModels) {
  Object* audio = e.Create("AudioManager");
  audio->SetTag("AudioManager");
  audio->Add<AudioManager>();
  Object* dir = e.Create("GameController");
  dir->SetTag("GameController");
  // Stays inactive until the panels, templates and levelsGO are assigned, so the director does not
  // start half wired; the last line of the function switches it on.
  dir->SetActive(false);
  GameManager* g = dir->Add<GameManager>();
  auto panel = [&e](const std::string& name) {
    Object* p = e.Create(name);
    p->SetTraceName(name);
    p->SetActive(false);
    return p;
  };
  g->startPanel = panel("startPanel");
  g->levelCompletePanel = panel("levelCompletePanel");
  g->levelFailedPanel = panel("levelFailedPanel");
  g->chestPanel = panel("chestPanel");
  g->matchmakingPanel = panel("matchmakingPanel");
  g->joystickGO = panel("joystickGO");
  // The on-screen stick, as the game scene has it: keys and script steps drive it.
  g->dynamicJoystick = e.Create("DynamicJoystick", g->joystickGO.Get());
  g->dynamicJoystick->Add<Joystick>();
  Object* hudObj = panel("inGamePanel");
  auto* hud = hudObj->Add<InGamePanelController>();
  auto text = [&e, hudObj](const std::string& name) {
    Object* t = e.Create(name, hudObj);
    t->Add<Text>();
    return t;
  };
  // The timer's text sits in a holder that pops for the last three seconds.
  Object* timerHolder = e.Create("TimerHolder", hudObj);
  timerHolder->Add<Animator>(arena::TimerPopController());
  hud->timerTxt = e.Create("TimerText", timerHolder);
  hud->timerTxt->Add<Text>();
  hud->statusText = text("StatusText");
  hud->statusText->SetTraceName("statusText");
  hud->killAmountText = text("KillAmountText");
  g->inGamePanel = hudObj;
  BuildRoundOneTemplates(e, *g, RoundOneArenaOptions{useAvatarModels});
  Object* levels = e.Create("Levels");
  // The remainder wraps the shape onto the theme list: with two themes, shape 2 would take theme
  // 0. The list must not be empty.
  BuildRoundOneArena(e, *g, levels, shape, DefaultGroundData()[size_t(shape) % DefaultGroundData().size()]);
  g->levelsGO = levels;
  dir->SetActive(true);
}

LevelManager* StageArena() {
  GameManager* gm = GameManager::Instance();
  // Null when there is no director, no current level, or a level manager of another type.
  return gm ? dynamic_cast<LevelManager*>(gm->GetCurrentLevelManager()) : nullptr;
}

void StartStageRound(Engine& e, bool playerBombed, bool bringBomb, double dt, double setUpSeconds) {
  // The director's start-up shows the arena (and clears `tapped`): let it run first.
  for (int i = 0; i < 10; ++i) {
    GameManager* g = GameManager::Instance();
    LevelManager* l = StageArena();
    if (g && g->IsStarted() && l && l->IsStarted()) break;
    e.Frame(dt);
  }
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = StageArena();
  TossCoinScript* t = gm ? gm->GetTossCoinScript() : nullptr;
  if (!gm || !lm || !t) {
    LogWarn("arena", "the stage has no arena to start");
    return;
  }
  t->landingClr = playerBombed ? TossCoinScript::Clr::red : TossCoinScript::Clr::blue;
  lm->TossLanded(playerBombed);
  t->startGame = true;
  gm->tapped = true;
  // The tiny slack absorbs rounding in the summed time: at a dt of 0.1, 3.2 seconds should take 32
  // frames, not a 33rd.
  double until = e.GetTime().unscaledTime + setUpSeconds - 1e-9;
  while (e.GetTime().unscaledTime < until) e.Frame(dt);
  // Set only after the set-up wait, since Autoplay::Decide leaves the stick alone until this is
  // true.
  gm->gameStarted = true;
  gm->PanelActive(gm->inGamePanel.Get(), true);
  lm->StartTime();
  if (bringBomb) lm->BringBomb();
  e.Frame(dt);
}

}  // namespace sb::game
