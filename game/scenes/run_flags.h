// The runner's game flags, checked against the game's own tables before anything runs:
//   --round-two NAME   a second-round game by its trace name; only games that can be built
//   --pref KEY=VALUE   a profile write typed as the key's kind (the profile's key table, the
//                      shop's "hats" + id keys, the power-up catalogue's unlock keys)
// A bad name, an unknown key or a value that is not of the key's kind is refused with a message
// that says what would have been accepted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/platform.h"
#include "game/shell/game_types.h"
#include "game/shell/profile.h"

namespace sb::game {

struct PrefWrite {
  std::string key;
  PrefKind kind = PrefKind::Int;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string text;
};

// "KEY=VALUE", split at the first '=' (a string value may hold more). Ints are decimal 32-bit
// numbers, floats finite numbers; a string takes the rest as it is, empty included.
bool ParsePrefWrite(std::string_view assignment, PrefWrite* out, std::string* error);

// Writes `w` into `store` as its kind.
void WritePref(Prefs& store, const PrefWrite& w);

// The second-round game of that trace name; refused for an unknown name or a game that is not
// built yet (the message lists the names that would do).
bool ParseRoundTwoName(std::string_view name, GameType* out, std::string* error);

}  // namespace sb::game
