// The round-selection wheel's rules without a scene: which entries are unlocked, the random
// flick that never shows the same picture twice in a row, and the selectable pick it settles on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

// One entry of the wheel, in the order of the game unlock list.
struct GameImage {
  std::string associatedGameName;
  bool isAllowed = false;  // a built mini-game that the wheel may start
  GameType gameType = GameType::none;
};

// The wheel's entries for the unlock list: every mini-game entry carries its type; only the
// types in `built` are allowed (the games still to come never are).
std::vector<GameImage> WheelEntries(const std::vector<GameType>& listTypes, const std::vector<std::string>& names,
                                    const std::vector<GameType>& built);

// Entries 0 to `unlockedRange` are unlocked (held to the list).
std::vector<bool> UnlockedEntries(size_t count, int unlockedRange);

// A random flick: an index whose picture differs from the one shown (`shownPicture`, the
// picture name each entry shows: colour when unlocked, grey when locked). Only entries with a
// different picture are drawn, so the draw always ends; with no such entry the shown index stays.
int FlickIndex(const std::vector<std::string>& pictures, const std::string& shownPicture, int shownIndex,
               Random& random);

// The entry the wheel settles on: uniformly among the unlocked, allowed entries, each name once,
// located as the last entry of that name. Nothing when no entry is selectable.
std::optional<int> AllowedIndex(const std::vector<GameImage>& entries, const std::vector<bool>& unlocked,
                                Random& random);

// The entry a wheel told to settle on `forced` stops at: the last allowed entry of that type.
// Nothing when `forced` is none or no allowed entry has it.
std::optional<int> ForcedIndex(const std::vector<GameImage>& entries, GameType forced);

// The wait before flick i: timeFactor x i / divideFactor seconds.
inline float FlickWait(float timeFactor, int i, float divideFactor) {
  return divideFactor != 0 ? timeFactor * float(i) / divideFactor : 0.0f;
}

}  // namespace sb::game
