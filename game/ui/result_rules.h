// The rules of the result screens that need no scene: ranks from kills, the kill counts shown
// beside the other rows, league coin factors, points by rank, name and tip draws, and the unlock
// fill's steps and captions. The panels (lc_panel.h, lf_panel.h) apply them to their widgets.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace sb::game {

namespace results {
// `prefix` followed by the decimal `value` (built by appending, which also keeps GCC's
// string-insert warning quiet).
inline std::string Num(std::string_view prefix, long long value) {
  std::string s(prefix);
  s += std::to_string(value);
  return s;
}
}  // namespace results

inline constexpr int kRankRows = 5;

// Round one's rank (0 = first) from the player's kills: 0 kills 5th, more than 4 first, 3 or 4
// second or third, 1 or 2 fourth or fifth (each of the pair equally likely).
int RankFromKills(int kills, Random& random);

// The kill counts of the five rows around the player's row `rank` showing `kills`: rows above
// have at least as many kills, rows below at most as many, every value held to 0..100.
std::array<int, kRankRows> KillTable(int rank, int kills, Random& random);

// League coin factor by the stored league text: amethyst 1, ruby 1.25, topaz 1.5, emerald 1.75,
// sapphire 2; any other text 1 (the base amounts show).
float LeagueCoinFactor(std::string_view league);
// base x factor, floored.
int LeagueCoins(int base, std::string_view league);

// Points by rank and their caption: "+10", "+7", "+5"; nothing for a rank below sixth.
std::optional<int> PointsForRank(int rank);

// A name or tip drawn at an index from 0 to count - 2 (the last entry is never drawn; a list of
// one gives its only entry). An empty list gives nothing and logs once per `what`.
std::optional<std::string> DrawButLast(const std::vector<std::string>& list, Random& random,
                                       std::string_view what);

// "GamesUnlockedRange" at its end: every entry of the list is unlocked.
inline constexpr int kLastUnlockRange = 10;

// The unlock fill's advert button of a panel: below `threshold` the advert adds `step`, from it
// on the advert unlocks the next game at once. The caption matches what the button does.
struct ExtraFillRule {
  float threshold;  // 0.5 on the level-complete panel, 0.2 on the level-failed panel
  float step;
  std::string Caption(float fill) const;  // "CLAIM\nNOW" from the threshold, "+N%\nEXTRA" below
  bool UnlocksAt(float fill) const { return fill >= threshold; }
};
inline constexpr ExtraFillRule kLevelCompleteExtraFill{0.5f, 0.5f};
inline constexpr ExtraFillRule kLevelFailedExtraFill{0.2f, 0.2f};

// The integer percentage of a fill followed by "%".
std::string FillPercent(float fill);

}  // namespace sb::game
