/*
 * Turns the outcome of a contact, the size of the bot field and the list of wavepoints into plain
 * values, without touching a scene object. Both contact handlers go through one switch, so player
 * and bot differ only in vibration and status text. State changes come back as optionals, where
 * empty means "leave as is". Only the wavepoint picker keeps state between calls: its short memory
 * of indices, which holds good only if removals from the list are reported to it.
 */
#include "game/arena/arena_rules.h"

#include <algorithm>
#include <cmath>

namespace sb::game::arena {

namespace {

// The duel-decided part shared by the player's and the bots' handlers; `player` adds the
// player's vibration and status text.
ExchangeResult Exchange(Exchanges mode, bool selfWins, PlayersState self, PlayersState other, bool player) {
  ExchangeResult r;
  const PlayersState bombed = PlayersState::bombed, safe = PlayersState::safe;
  switch (mode) {
    case Exchanges::none:
      break;
    case Exchanges::oppositesExchange:
      // No states are set here; SwitchBombs works out this mode's swap.
      r.puncher = Side::self;
      r.vibration = player ? 30 : 0;
      break;
    case Exchanges::anyoneMakeOtherBombed:
      // The earlier states are ignored: even two safe fighters end as one safe and one bombed.
      if (selfWins) {
        r.puncher = Side::self;
        r.selfState = safe;
        r.otherState = bombed;
        r.vibration = player ? 30 : 0;
      } else {
        r.puncher = Side::other;
        r.selfState = bombed;
        r.otherState = safe;
        r.vibration = player ? 15 : 0;
      }
      break;
    case Exchanges::onlyBluePunchRedExchange:
      if (selfWins) {
        r.puncher = Side::self;
        // With any other pairing the punch still lands, but both states stay empty and no text is
        // chosen.
        if (self == bombed && other == safe) {
          r.switchedPunch = r.statesBeforePunch = true;
          r.selfState = safe;
          r.otherState = bombed;
          if (player) r.statusText = 1;
        }
        r.vibration = player ? 30 : 0;
      } else {
        r.puncher = Side::other;
        if (self == safe && other == bombed) {
          r.switchedPunch = r.statesBeforePunch = true;
          r.selfState = bombed;
          r.otherState = safe;
          if (player) r.statusText = 0;
        }
        r.vibration = player ? 15 : 0;
      }
      break;
  }
  return r;
}

}  // namespace

ExchangeResult PlayerExchange(Exchanges mode, bool selfWins, PlayersState self, PlayersState other) {
  return Exchange(mode, mode == Exchanges::oppositesExchange ? true : selfWins, self, other, true);
}

ExchangeResult BotExchange(Exchanges mode, bool selfWins, PlayersState self, PlayersState other) {
  return Exchange(mode, mode == Exchanges::oppositesExchange ? true : selfWins, self, other, false);
}

Swap SwitchBombs(PlayersState self, PlayersState other) {
  Swap s;
  s.self = self;
  s.other = other;
  if (self != other) {
    s.happens = true;
    s.self = other;
    s.other = self;
  }
  return s;
}

// Integer division rounds down: 7 bots give 3 bombers.
int BomberCount(int bots) { return bots <= 0 ? 0 : bots / 2; }

int RandomIndex(int count, Random& rnd) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  return rnd.Range(0, count);
}

int WavepointPicker::Pick(int count, Random& rnd) {
  // Recent entries that no longer exist in the list are dropped first.
  recent_.erase(std::remove_if(recent_.begin(), recent_.end(), [count](int i) { return i >= count; }), recent_.end());
  if (count <= 0) return -1;
  // With 10 wavepoints the draw covers indices 0 to 8.
  int drawable = count > 1 ? count - 1 : 1;  // the last wavepoint stays clear (unless it is the only one)
  std::vector<int> allowed;
  allowed.reserve(size_t(drawable));
  for (int i = 0; i < drawable; ++i)
    if (std::find(recent_.begin(), recent_.end(), i) == recent_.end()) allowed.push_back(i);
  int chosen;
  if (!allowed.empty()) {
    chosen = allowed[size_t(rnd.Range(0, int(allowed.size())))];
  } else {
    LogWarn("arena", "too few wavepoints (", count, ") to keep the last three clear; reusing the oldest");
    // The list can't be empty here: at least one index is drawable, and each was found in it.
    chosen = recent_.front();
    // Taken out first, or the push below would list it twice.
    recent_.erase(recent_.begin());
  }
  // Trimming to two before the push keeps the memory at three.
  if (recent_.size() > 2) recent_.erase(recent_.begin());
  recent_.push_back(chosen);
  return chosen;
}

void WavepointPicker::Forget(int index) {
  recent_.erase(std::remove(recent_.begin(), recent_.end(), index), recent_.end());
  // Later wavepoints move down one place: after Forget(5), {2, 5, 7} becomes {2, 6}.
  for (int& i : recent_)
    if (i > index) --i;
}

}  // namespace sb::game::arena
