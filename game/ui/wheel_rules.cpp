/*
 * Turns the unlock list into wheel entries and answers index questions over them with free
 * functions that keep no state. The flags from UnlockedEntries run parallel to the entries from
 * WheelEntries, and AllowedIndex reads both at the same index. A search that finds nothing returns
 * an empty optional, while FlickIndex falls back to the index it was given.
 */
#include "game/ui/wheel_rules.h"

#include <algorithm>

namespace sb::game {

std::vector<GameImage> WheelEntries(const std::vector<GameType>& listTypes, const std::vector<std::string>& names,
                                    const std::vector<GameType>& built) {
  std::vector<GameImage> out;
  for (size_t i = 0; i < listTypes.size(); ++i) {
    GameImage g;
    g.associatedGameName = i < names.size() ? names[i] : std::string();
    g.gameType = listTypes[i];
    g.isAllowed = g.gameType != GameType::none &&
                  std::find(built.begin(), built.end(), g.gameType) != built.end();
    out.push_back(std::move(g));
  }
  return out;
}

std::vector<bool> UnlockedEntries(size_t count, int unlockedRange) {
  std::vector<bool> out(count, false);
  // The signed test runs first, so a range of -1 unlocks nothing; with count 3, range 0 unlocks
  // one entry and range 5 all three.
  for (int i = 0; i <= unlockedRange && size_t(i) < count; ++i) out[size_t(i)] = true;
  return out;
}

int FlickIndex(const std::vector<std::string>& pictures, const std::string& shownPicture, int shownIndex,
               Random& random) {
  std::vector<int> candidates;
  for (size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i] != shownPicture) candidates.push_back(int(i));
  if (candidates.empty()) return shownIndex;
  return candidates[size_t(random.Range(0, int(candidates.size())))];
}

std::optional<int> AllowedIndex(const std::vector<GameImage>& entries, const std::vector<bool>& unlocked,
                                Random& random) {
  std::vector<std::string> names;
  for (size_t i = 0; i < entries.size(); ++i) {
    bool open = i < unlocked.size() && unlocked[i];
    if (open && entries[i].isAllowed &&
        std::find(names.begin(), names.end(), entries[i].associatedGameName) == names.end())
      names.push_back(entries[i].associatedGameName);
  }
  if (names.empty()) return std::nullopt;
  // Names were gathered without duplicates, so a name shared by three entries is as likely as one
  // used once.
  const std::string& pick = names[size_t(random.Range(0, int(names.size())))];
  // Testing before the decrement lets an unsigned index count down to 0 without wrapping.
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].associatedGameName == pick) return int(i);
  return std::nullopt;
}

std::optional<int> ForcedIndex(const std::vector<GameImage>& entries, GameType forced) {
  if (forced == GameType::none) return std::nullopt;
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].gameType == forced && entries[i].isAllowed) return int(i);
  return std::nullopt;
}

}  // namespace sb::game
