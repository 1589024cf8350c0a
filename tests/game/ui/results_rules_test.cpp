// The result screens' rules without a scene: ranks from kills, the kill counts beside the other
// rows, league coin factors, points by rank, the name and tip draws, the extra-fill captions,
// the wheel's draws and the elimination show's picks.
#include <gtest/gtest.h>

#include <set>

#include "game/minigames/show/show_rules.h"
#include "game/ui/result_rules.h"
#include "game/ui/wheel_rules.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

// Tests the rules as plain functions, with fixed tables of inputs and results. Rules that draw at
// random take a seeded generator and are called many times; comparing the set of results then
// proves both that nothing outside the range appears and that each allowed value does. The wheel
// tests chain three functions: one builds the entries, one marks those unlocked, and one picks an
// index that is both allowed and unlocked.
TEST(ResultRules, KillsGiveTheRankAndEachPairOfRanksIsDrawn) {
  struct Case { int kills; std::set<int> ranks; };
  // Ranks are zero-based. A negative count ranks like no kills, and anything from five up is first
  // place.
  const Case cases[] = {{0, {4}}, {-2, {4}}, {1, {3, 4}}, {2, {3, 4}}, {3, {1, 2}}, {4, {1, 2}}, {5, {0}}, {40, {0}}};
  Random r(11);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(RankFromKills(c.kills, r));
    EXPECT_EQ(seen, c.ranks) << c.kills << " kills";
  }
}

// Takes the player's rank and kills and returns five counts, best row first. The player's own
// entry must be exact, and the others may not rise from one row to the next. The counts 99 and 100
// test the upper limit of 100.
TEST(ResultRules, KillTableOrdersTheRowsAroundThePlayer) {
  Random r(5);
  for (int rank = 0; rank < 5; ++rank)
    for (int k : {0, 1, 2, 7, 99, 100}) {
      for (int n = 0; n < 60; ++n) {
        auto t = KillTable(rank, k, r);
        EXPECT_EQ(t[size_t(rank)], k);
        for (int i = 0; i < 5; ++i) {
          EXPECT_GE(t[size_t(i)], 0);
          EXPECT_LE(t[size_t(i)], 100);
          if (i > 0) {
            EXPECT_GE(t[size_t(i - 1)], t[size_t(i)]) << "rank " << rank << " kills " << k << " row " << i;
          }
        }
        // Each step is at most one (the second place's leader at most two ahead), and a row below
        // a positive count always has fewer where the table draws "below".
        if (rank == 1) {
          // With 7 kills in second place the leader has 8 or 9; with 99 or 100 the cap leaves
          // exactly 100.
          EXPECT_GE(t[0], std::min(100, k + 1));
          EXPECT_LE(t[0], k + 2);
          EXPECT_EQ(t[2], t[3]);
        }
        if ((rank == 1 || rank == 2) && t[3] > 0) {
          EXPECT_LT(t[4], t[3]);
        }
        if (rank == 3 && k > 0) {
          EXPECT_LT(t[4], k);
        }
        // No count lies below zero, so the last row ties with the player here.
        if (rank == 3 && k == 0) {
          EXPECT_EQ(t[4], 0);
        }
        // Leaves out the pairs that may differ by more than one: the leader above a player in
        // second place, and the last row when the player is second, third or fourth.
        for (int i = 1; i < 5; ++i)
          if (!(rank == 1 && i == 1) && !((rank == 1 || rank == 2 || rank == 3) && i == 4)) {
            EXPECT_LE(t[size_t(i - 1)] - t[size_t(i)], 1) << "rank " << rank << " row " << i;
          }
      }
    }
}

// Fractions are cut off, not rounded: 65 at ruby's 1.25 is 81.25 and gives 81, and 35 at emerald's
// 1.75 is 61.25 and gives 61. The lookup is case-sensitive, so "Sapphire" and an empty name both
// keep the base coins.
TEST(ResultRules, LeagueFactorsScaleTheRowCoinsFloored) {
  struct Case { const char* league; int coins[5]; };
  const Case cases[] = {
      {"amethyst", {100, 65, 50, 35, 20}}, {"ruby", {125, 81, 62, 43, 25}}, {"topaz", {150, 97, 75, 52, 30}},
      {"emerald", {175, 113, 87, 61, 35}}, {"sapphire", {200, 130, 100, 70, 40}}, {"Sapphire", {100, 65, 50, 35, 20}},
      {"", {100, 65, 50, 35, 20}}};
  const int base[5] = {100, 65, 50, 35, 20};
  for (const Case& c : cases)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LeagueCoins(base[i], c.league), c.coins[i]) << c.league << " row " << i;
}

// Rank 5 still earns points although the panels have five rows, because a player can finish sixth.
// Outside 0 to 5 there is no value, so callers must check before dereferencing.
TEST(ResultRules, PointsByRank) {
  const std::pair<int, std::optional<int>> cases[] = {{-1, std::nullopt}, {0, 10}, {1, 10}, {2, 7}, {3, 7},
                                                      {4, 5}, {5, 5}, {6, std::nullopt}};
  for (auto& [rank, points] : cases) EXPECT_EQ(PointsForRank(rank), points) << rank;
}

// The last entry is left out of the draw unless it is the sole one: of three, "a" or "b" comes up;
// of two, always the first; a list of one gives that entry.
TEST(ResultRules, DrawsNeverPickTheLastEntryAndEmptyListsLeaveTheText) {
  Engine engine;  // the trace and log lines go to it
  Random r(3);
  std::vector<std::string> three = {"a", "b", "c"};
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) seen.insert(*DrawButLast(three, r, "test three"));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(*DrawButLast({"only"}, r, "test one"), "only");
    EXPECT_EQ(*DrawButLast({"x", "y"}, r, "test two"), "x");
  }
  test::LogCapture log;
  EXPECT_FALSE(DrawButLast({}, r, "test empty").has_value());
  EXPECT_FALSE(DrawButLast({}, r, "test empty").has_value());
  int warnings = 0;
  for (auto& l : log.lines) warnings += l.find("test empty") != std::string::npos;
  // Two empty draws under the same label log a single warning.
  EXPECT_EQ(warnings, 1);
}

// The threshold itself counts as unlocking: 0.5 on one panel and 0.2 on the other already show the
// claim caption. The percent text is capped, so 1.2 reads 100%.
TEST(ResultRules, ExtraFillCaptionMatchesWhatTheAdvertDoes) {
  EXPECT_EQ(kLevelCompleteExtraFill.Caption(0.49f), "+50%\nEXTRA");
  EXPECT_EQ(kLevelCompleteExtraFill.Caption(0.5f), "CLAIM\nNOW");
  EXPECT_EQ(kLevelFailedExtraFill.Caption(0.1f), "+20%\nEXTRA");
  EXPECT_EQ(kLevelFailedExtraFill.Caption(0.2f), "CLAIM\nNOW");
  EXPECT_EQ(kLevelFailedExtraFill.Caption(0.6f), "CLAIM\nNOW");
  EXPECT_FALSE(kLevelFailedExtraFill.UnlocksAt(0.19f));
  EXPECT_TRUE(kLevelFailedExtraFill.UnlocksAt(0.2f));
  EXPECT_EQ(FillPercent(0.3f), "30%");
  EXPECT_EQ(FillPercent(1.2f), "100%");
}

// Six real game types padded with none up to eleven. The names are all different, so looking an
// entry up by name is unambiguous until a test makes two alike.
std::vector<GameImage> ListOfEleven(std::vector<GameType> built) {
  std::vector<GameType> types = {GameType::punchall, GameType::bumper, GameType::jumpUp, GameType::justSurvive,
                                 GameType::snowball, GameType::circleOfImmunity};
  std::vector<std::string> names;
  for (int i = 0; i < 11; ++i) names.push_back("Game" + std::to_string(i));
  while (types.size() < 11) types.push_back(GameType::none);
  return WheelEntries(types, names, built);
}

TEST(WheelRules, OnlyBuiltMiniGamesAreAllowedAndTheFirstTwoStartUnlocked) {
  auto entries = ListOfEleven({GameType::punchall});
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_TRUE(entries[0].isAllowed);
  for (size_t i = 1; i < 11; ++i) EXPECT_FALSE(entries[i].isAllowed) << i;
  // A range of n opens n + 1 entries: 1 opens two, 10 opens all eleven, and 40 is held to the
  // length of the list.
  auto unlocked = UnlockedEntries(11, 1);
  EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), true), 2);
  EXPECT_TRUE(unlocked[0] && unlocked[1]);
  for (int range : {10, 40}) {
    auto all = UnlockedEntries(11, range);
    EXPECT_EQ(std::count(all.begin(), all.end(), true), 11) << range;
  }
}

TEST(WheelRules, SettlesOnAnUnlockedAllowedEntry) {
  Random r(9);
  auto entries = ListOfEleven({GameType::punchall, GameType::bumper, GameType::snowball});
  auto unlocked = UnlockedEntries(11, 1);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(*AllowedIndex(entries, unlocked, r));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));  // snowball is built but still locked
  // Nothing selectable: no pick (the director then falls back to punch-all).
  EXPECT_FALSE(AllowedIndex(ListOfEleven({}), unlocked, r).has_value());
  // A name listed twice is located at its last entry.
  entries[1].associatedGameName = entries[0].associatedGameName;
  entries[1].isAllowed = true;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(*AllowedIndex(entries, unlocked, r), 1);
}

// The draw compares pictures, not positions: with "b" showing, both "b" entries are ruled out.
TEST(WheelRules, AFlickAlwaysShowsADifferentPictureAndEnds) {
  Random r(4);
  std::vector<std::string> pictures = {"a", "b", "b", "c", "c", "c"};
  std::string shown = "a";
  int idx = 0;
  for (int i = 0; i < 500; ++i) {
    int next = FlickIndex(pictures, shown, idx, r);
    EXPECT_NE(pictures[size_t(next)], shown);
    shown = pictures[size_t(next)];
    idx = next;
  }
  // Every entry shows the same picture: the draw has nothing to pick and keeps the shown entry.
  EXPECT_EQ(FlickIndex({"g", "g", "g"}, "g", 2, r), 2);
  // These values fit a wait of 0.1 times the step divided by 3. It grows evenly from 0 to about
  // 0.667 seconds, and steps 0 to 20 add up to 0.1 × 210 / 3 = 7 seconds.
  EXPECT_NEAR(FlickWait(0.1f, 20, 3), 0.6667f, 1e-3f);
  float total = 0;
  for (int i = 0; i <= 20; ++i) total += FlickWait(0.1f, i, 3);
  EXPECT_NEAR(total, 7.0f, 1e-3f);
}

// The middle value is 20 and the spread argument 3 is not itself reached: the result strays by at
// most 2 either way.
TEST(ShowRules, EliminationNumberSpansEighteenToTwentyTwo) {
  Random r(21);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(EliminationNumber(20, 3, r));
  EXPECT_EQ(seen, (std::set<int>{18, 19, 20, 21, 22}));
}

// Picked spots are taken out of the caller's list: 23 of 35 leaves 12, still in ascending order.
// Asking for more than there are returns them all and empties the list, and an empty list gives an
// empty result.
TEST(ShowRules, PicksAreDistinctAndCappedAtTheSpotsAvailable) {
  Random r(8);
  std::vector<int> spots;
  for (int i = 0; i < 35; ++i) spots.push_back(i);
  auto picked = PickSpots(spots, 23, r);
  EXPECT_EQ(picked.size(), 23u);
  EXPECT_EQ(spots.size(), 12u);
  std::set<int> all(picked.begin(), picked.end());
  EXPECT_EQ(all.size(), 23u);
  for (int s : spots) EXPECT_EQ(all.count(s), 0u);
  EXPECT_TRUE(std::is_sorted(spots.begin(), spots.end()));
  std::vector<int> few = {1, 2, 3};
  EXPECT_EQ(PickSpots(few, 23, r).size(), 3u);
  EXPECT_TRUE(few.empty());
  EXPECT_TRUE(PickSpots(few, 5, r).empty());
}

}  // namespace
}  // namespace sb::game
