// PauseMenu: pausing a round. The pause button on either round's HUD (or Esc, the back key, a
// controller's Start: they press that button, see PanelKeys) opens the pause panel: Resume,
// Settings, Main menu. While it is open the game's time stands still (time scale 0: the round
// timer, the fighters, every wait of the round); Resume puts back the time scale the round had.
// Main menu leaves the match as retry does (a reload of the game scene).
//
// It lives on the director's object and reads the round's state from the director, so round one
// and every mini-game of round two get it without code of their own. A round is live from its
// start until it is decided; the pause buttons show only then. A pause is not an absence: the
// fighters' focus rule (catch-up after a short absence, the loss after a long one) leaves a
// paused round alone, and leaving the application still pauses as it always did.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class PauseMenu final : public ComponentOf<PauseMenu> {
 public:
  ObjRef pausePanel;
  std::vector<ObjRef> pauseButtons;  // one on each round's HUD

  bool Paused() const { return paused_; }
  // True while a round runs and is not yet decided.
  bool RoundLive() const;

  void PauseButton();
  void ResumeButton();
  void SettingsButton();
  void MainMenuButton();

  void Update() override;
  void OnDestroy() override;

 private:
  // The pause buttons show exactly while the round is live and not paused.
  void ShowButtons();
  bool paused_ = false;
  float resumeScale_ = 1;
};

}  // namespace sb::game
