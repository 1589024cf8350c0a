/*
 * Stops and restarts a round's time and keeps the pause buttons in step with it. RoundLive() reads
 * the director's state and decides whether a pause may begin; paused_ then holds until Resume or
 * Main menu ends it. Both ways out clear paused_ and the director's roundPaused together and set
 * the time scale again.
 */
#include "game/ui/pause_menu.h"

#include "game/shell/game_manager.h"

namespace sb::game {

bool PauseMenu::RoundLive() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  if (gm->levelFailedPanel && gm->levelFailedPanel->ActiveSelf()) return false;
  if (gm->currentGame == GameType::none) {
    RoundOneDirector* lm = gm->GetCurrentLevelManager();
    return gm->gameStarted && lm && !lm->completed && gm->inGamePanel && gm->inGamePanel->ActiveSelf();
  }
  // A negative index would become a huge size_t, so the one bound check below turns it into "no
  // director" as well.
  size_t i = size_t(RoundTwoIndexOf(gm->currentGame));
  MiniGameDirector* d = i < gm->roundTwoDirectors.size() ? gm->roundTwoDirectors[i].Get() : nullptr;
  return d && d->startGame && !d->completed && gm->inGamePanelRoundTwo && gm->inGamePanelRoundTwo->ActiveSelf();
}

void PauseMenu::PauseButton() {
  // A second press must stop here: it would save the scale 0 as resumeScale_, and Resume would
  // then leave time standing.
  if (paused_ || !RoundLive()) return;
  GameManager* gm = GameManager::Instance();
  paused_ = true;
  if (gm) {
    gm->roundPaused = true;
    gm->VibrateWithAmountAs(kButtonVibration);
  }
  resumeScale_ = Obj().GetEngine().TimeScale();
  Obj().GetEngine().SetTimeScale(0);
  if (pausePanel) pausePanel->SetActive(true);
  ShowButtons();
}

void PauseMenu::ResumeButton() {
  if (!paused_) return;
  paused_ = false;
  if (GameManager* gm = GameManager::Instance()) {
    gm->roundPaused = false;
    gm->VibrateWithAmountAs(kButtonVibration);
    // Settings can be opened from the pause panel, and would otherwise stay over the running
    // round.
    if (gm->settingsPanelGO) gm->settingsPanelGO->SetActive(false);
  }
  if (pausePanel) pausePanel->SetActive(false);
  Obj().GetEngine().SetTimeScale(resumeScale_);
  ShowButtons();
}

void PauseMenu::SettingsButton() {
  if (GameManager* gm = GameManager::Instance()) gm->SettingsButtonClick();
}

void PauseMenu::MainMenuButton() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The reloaded scene starts at the main menu with time running.
  paused_ = false;
  gm->roundPaused = false;
  Obj().GetEngine().SetTimeScale(1);
  gm->RetryButton();
}

void PauseMenu::Update() { ShowButtons(); }

void PauseMenu::ShowButtons() {
  bool live = RoundLive();
  for (ObjRef& b : pauseButtons)
    if (b && b->ActiveSelf() != (live && !paused_)) b->SetActive(live && !paused_);
}

void PauseMenu::OnDestroy() {
  if (GameManager* gm = GameManager::Instance()) gm->roundPaused = false;
}

}  // namespace sb::game
