// What the game director drives in components that live above the shell.
//
// The director sits at the bottom of the game's layers (every fighter, arena and panel reaches
// it through GameManager::Instance()), yet it also steers the arenas, the mini-games and a few
// panels. Those components derive from the small bases here, so the director talks to them
// without the shell depending on the folders above it:
//   RoundOneDirector    the round-one arena's director (LevelManager)
//   MiniGameDirector    a second-round mini-game's director (startGame, its countdown and start hooks)
//   MatchmakingPanelBase the objects a matchmaking panel hands to the director's countdown swap
//   SettingsPanelBase   the settings panel's RefreshButtons
//   LevelFailedPanelBase the level-failed panel's roundTwo flag
//   WelcomeSceneBase    the avatar welcome scene's continue (BitmojiLoadingSceneController)
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class RoundOneDirector : public Component {
 public:
  ObjRef tossGO;        // the arena's coin-toss object (hidden until the toss)
  ObjRef levelCam;      // the arena camera; its first child is the win confetti
  ObjRef playerObj;     // the player's fighter
  ObjRef playersPlace;  // the stand the lobby avatar dances on
  bool hasKey = false;  // the player picked up this arena's key
  bool completed = false;

  // Round one starts: the round timer, the first ground bomb, the power-ups.
  virtual void StartTime() = 0;
  virtual void BringBomb() = 0;
  virtual void BringPowerup() = 0;
  // Tap to play: the lobby avatar leaves its stand.
  virtual void DestroyLobbyBitmoji() = 0;
  // The coin toss landed: show the player's fighter, bombed exactly when `bomber`.
  virtual void TossLanded(bool bomber) = 0;
  // After the toss: the arena's navigation surface is rebuilt for the match.
  virtual void RebuildNavigation() {}
  // The stored dance changed (the shop): the lobby avatar dances the new one.
  virtual void UpdateDance() {}
  // Lays the arena's ground and scenery again (a new theme was unlocked on the main menu).
  virtual void SetGround() {}
  // One growth step of the player's fighter (the main menu's start-bigger boost).
  virtual void GrowPlayer() {}
};

class MiniGameDirector : public Component {
 public:
  bool startGame = false;
  bool completed = false;
  // The bots still in the round, in scene order (the round-two result panel ranks them), and
  // the arena's marker points (spawn points and roaming targets).
  std::vector<ObjRef> allBots;
  std::vector<ObjRef> wavepoints;
  // The game director's hand-over, in order: the second-round countdown begins (play is
  // released 4 s later), then play is released just before startGame is set. Each game decides
  // what it brings on at these moments; both do nothing by default.
  virtual void RoundTwoCountdown() {}
  virtual void RoundTwoStarts() {}
  // A pickup of the game was taken: the director brings the next one when it has any.
  virtual void BringPowerup() {}
  // True when no bot is left in the round.
  bool IsGameCompleted() const {
    for (const ObjRef& b : allBots)
      if (b) return false;
    return true;
  }
};

class MatchmakingPanelBase : public Component {
 public:
  bool loaded = false;      // the panel's wait is over (2.5 s after it was shown)
  ObjRef countdownText;     // its parent is hidden at the swap
  ObjRef descriptionText;   // the tip; its parent is hidden at the swap
  ObjRef countdownGO;       // shown at the swap
  ObjRef findingPlayersGO;  // hidden at the swap
  ObjRef roundTextGO;       // hidden at the swap

  // The director's countdown swap: the waiting look goes, the countdown comes.
  void SwapToCountdown() {
    if (countdownText && countdownText->Parent()) countdownText->Parent()->SetActive(false);
    if (findingPlayersGO) findingPlayersGO->SetActive(false);
    if (roundTextGO) roundTextGO->SetActive(false);
    if (descriptionText && descriptionText->Parent()) descriptionText->Parent()->SetActive(false);
    if (countdownGO) countdownGO->SetActive(true);
  }
};

class SettingsPanelBase : public Component {
 public:
  virtual void RefreshButtons() = 0;
};

class LevelFailedPanelBase : public Component {
 public:
  bool roundTwo = false;
};

class WelcomeSceneBase : public Component {
 public:
  // The welcome panel's continue button, passed on by the director.
  virtual void ContinueBtn() = 0;
};

}  // namespace sb::game
