// The rules of round one that need no scene: what a contact does under each exchange mode, how
// many bots start bombed and which wavepoint a ground bomb or power-up takes. (The punch duel,
// bot names and the background rule every round shares are in game/fighters/fighter_rules.h.)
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

}  // namespace sb::game::arena
