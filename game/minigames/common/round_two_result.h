// The end of a second round, shared by every mini-game director.
//
// A second round ends one way, once:
//   last fighter standing  every bot is out while the player is still in: the player dances
//                          and faces the camera, 1 s later WinLevel(false) (and the
//                          interstitial 1 s after that), 0.5 s later the round-two
//                          level-complete panel with the last-man flag;
//   won in place           the player dropped out with few enough bots left: the panel at
//                          once, WinLevel(false) and the interstitial, no last-man flag;
//   lost                   the player dropped out too early or fell out of the world: 0.5 s
//                          later the time scale goes to 0, the level-failed panel shows and
//                          LevelFail runs;
//   given up               the player was away 7 s or more: the level-failed panel, no LevelFail.
// Whichever comes first decides: a lost round is never won afterwards (and keeps its time scale
// at 0), a won round is never lost, and the win runs only while the round is not complete, so a
// player who falls in after the field is already won only leaves it.
//
// The level-complete panel of round two (the LCPanelController on the game director's
// levelCompletePanelRoundTwo) learns the outcome from here: the names of the fighters who
// dropped out (it keeps the five newest) and the last-man flag. `panel` may redirect both (tests,
// a mini-game with a panel of its own). The result keeps its own copy of the names, five
// newest, oldest first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"

namespace sb::game {
class GameManager;
}

namespace sb::game::minigames {

// How a mini-game reaches the round-two level-complete panel (wired by the scene).
struct RoundTwoPanelLink {
  std::function<void(const std::string&)> addEliminated;
  std::function<void()> setLastManStanding;
};

enum class RoundTwoOutcome { playing, lastManStanding, wonInPlace, lost, givenUp };

class RoundTwoResult {
 public:
  RoundTwoPanelLink panel;
  std::string game = "punchall";          // the trace's name of the mini-game
  std::string music = "BackgroundMusic3";  // the round's music, stopped at the end
  // The last fighter standing also starts the power-up bar's fill animation on the result panel
  // (the game director's toAnimate); a mini-game that leaves the flag as it was turns this off.
  bool setsToAnimate = true;
  static constexpr size_t kNamesKept = 5;

  RoundTwoOutcome Outcome() const { return outcome_; }
  bool Decided() const { return outcome_ != RoundTwoOutcome::playing; }
  bool Lost() const { return outcome_ == RoundTwoOutcome::lost || outcome_ == RoundTwoOutcome::givenUp; }
  bool Won() const { return outcome_ == RoundTwoOutcome::lastManStanding || outcome_ == RoundTwoOutcome::wonInPlace; }
  // The round is over for the fighters: decided, marked complete, or no bot left.
  bool Complete(const MiniGameDirector& d) const { return Decided() || d.completed || d.IsGameCompleted(); }

  // A fighter dropped out: its name goes to the panel's list.
  void AddEliminated(const std::string& name);
  const std::vector<std::string>& Eliminated() const { return names_; }

  // The trace's round start (once).
  void Started();

  // The end-of-round wait of the last fighter standing; run it as the director's task from the
  // arena's start. `celebrate` makes the player dance and face the camera.
  Task LastFighterStandingCr(MiniGameDirector& d, std::function<void()> celebrate);
  // The player dropped out with few enough bots left. False (and nothing done) once decided.
  bool WinInPlace(MiniGameDirector& d, Object* playerFighter);
  // The player is out: decided now, the panels `delay` seconds later (as `owner`'s task).
  // False once decided.
  bool Lose(Component& owner, const char* how, float delay = 0.5f);
  // The player was away too long. False once decided.
  bool GiveUp(const char* how);
  // A game that runs its own end sequence (its own panels and waits): the round is decided now,
  // won in place or lost, with the trace's end line and nothing else. False once decided.
  bool Decide(bool won, const char* how);

  // Sets the global time scale, except that a lost round keeps it at 0.
  void SetTimeScale(float scale) const;

 private:
  void End(bool won, const char* how);
  RoundTwoOutcome outcome_ = RoundTwoOutcome::playing;
  std::vector<std::string> names_;
  bool started_ = false;
};

// A mini-game that runs no clock keeps the round-two HUD's timer out of sight.
void HideRoundTwoTimer();

}  // namespace sb::game::minigames
