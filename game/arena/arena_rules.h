// The rules of round one that need no scene: the punch duel, what a contact does under each
// exchange mode, how many bots start bombed, which wavepoint a ground bomb or power-up takes,
// which name a bot wears, and what a return from the background does to the round.
//
// The components (LevelManager, PlayerController, BomberScript) call these; keeping them free of
// objects lets the tests walk every row of the tables directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game::arena {

// ---- punch duel ----------------------------------------------------------------------------

// What the duel reads of one fighter.
struct DuelFighter {
  Vec3 position;
  Vec3 forward{0, 0, 1};
  Vec3 up{0, 1, 0};
  bool megaPunch = false;
};

// True when `self` lands the punch on `other`. A mega punch beats none. Otherwise the angles
// decide: a = signed angle from self's facing to the line towards other, d = 180 minus the same
// angle seen from other. A bot wins when a < d; the player wins outright within 5 degrees, by
// a < d within 10, with a 30 % chance when both stand within 30 degrees, and otherwise by a < d
// with d folded into 0..180. `rnd` is drawn only for the 30 % case.
bool PunchDuel(const DuelFighter& self, const DuelFighter& other, bool selfIsPlayer, Random& rnd);

// ---- exchange modes ------------------------------------------------------------------------

enum class Side { self, other };

// What one side of a contact does after the duel. The puncher is always the one thrown back.
struct ExchangeResult {
  Side puncher = Side::self;
  bool switchedPunch = false;  // the bomb passed: the second Punch form (always "AttackB")
  bool statesBeforePunch = false;  // the statuses change before the punch lands
  std::optional<PlayersState> selfState;
  std::optional<PlayersState> otherState;
  int statusText = -1;  // the player's in-game text: 1 "Run Away!", 0 "Balloon Given!", -1 none
  int vibration = 0;    // the player's vibration; 0 for a bot's part
};

// The player's part of a contact (self is the player). `selfWins` is the duel's outcome; mode
// oppositesExchange ignores it (the player always punches there).
ExchangeResult PlayerExchange(Exchanges mode, bool selfWins, PlayersState self, PlayersState other);
// A bot's part against another bot.
ExchangeResult BotExchange(Exchanges mode, bool selfWins, PlayersState self, PlayersState other);
// Mode oppositesExchange swaps a bombed and a safe fighter; equal states stay.
struct Swap {
  bool happens = false;
  PlayersState self = PlayersState::safe;
  PlayersState other = PlayersState::safe;
};
Swap SwitchBombs(PlayersState self, PlayersState other);

// ---- field set-up --------------------------------------------------------------------------

// Bots that start bombed: half the field of bots, rounded down.
int BomberCount(int bots);

// An index drawn uniformly over a list of `count` entries: -1 when empty, 0 for one entry.
int RandomIndex(int count, Random& rnd);

// The wavepoint a new ground bomb or power-up takes. Never the last of the list (it is kept
// clear) and never one of the three handed out last. The draw is made over the wavepoints still
// allowed, so it always ends; with none allowed (an arena of four or fewer wavepoints) the
// oldest of the recent ones that is drawable is reused, with a warning.
class WavepointPicker {
 public:
  // Returns an index into a list of `count` wavepoints, or -1 when the list is empty.
  int Pick(int count, Random& rnd);
  const std::vector<int>& Recent() const { return recent_; }
  void Forget(int index);  // a wavepoint left the list
 private:
  std::vector<int> recent_;  // oldest first, at most three
};

// A bot's name: drawn uniformly from the names other than the player's; with none left, from all
// of them; "" from an empty list.
std::string DrawBotName(const std::vector<std::string>& names, const std::string& playerName, Random& rnd);

// ---- the background rule -------------------------------------------------------------------

// What coming back from the background does to a running round.
struct ReturnAction {
  enum class Kind { none, resume, catchUp, giveUp } kind = Kind::none;
  float seconds = 0;  // the absence, whole milliseconds
};

// Tracks one absence on a monotonic clock (seconds). An absence of 7 s or more gives the round
// up; under 1 ms the round simply resumes; anything between catches up for one second of game
// time at a time scale of 1 + seconds.
class AbsenceRule {
 public:
  static constexpr float kGiveUpSeconds = 7.0f;
  void Left(double now);
  bool Away() const { return away_; }
  ReturnAction Returned(double now);
 private:
  bool away_ = false;
  double leftAt_ = 0;
};

}  // namespace sb::game::arena
