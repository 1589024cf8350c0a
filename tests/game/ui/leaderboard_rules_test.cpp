// The leaderboards' rules without a scene: the short number form, crowns, the claim clock and its
// countdown, the generated bot points and where the player is slotted in.
#include <gtest/gtest.h>

#include <limits>

#include "game/ui/leaderboard_rules.h"
#include "tests/game/test_support.h"

namespace sb::game::boards {
namespace {

TEST(LeaderboardRules, ShortNumberCutsDigitsByTheirCount) {
  struct Case { int64_t n; const char* shown; };
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{950, "950"}, Case{999, "999"}, Case{1000, "1.0k"},
                        Case{1234, "1.2k"}, Case{1999, "1.9k"}, Case{12345, "12k"}, Case{123456, "123k"},
                        Case{999999, "999k"}, Case{1234567, "1.2m"}, Case{12345678, "12m"}, Case{123456789, "123m"},
                        Case{1234567890, "1.2b"}, Case{std::numeric_limits<int32_t>::max(), "2.1b"},
                        Case{-5, "-5"}, Case{-1234, "-1.2k"}, Case{std::numeric_limits<int32_t>::min(), "-2.1b"}}) {
    EXPECT_EQ(ShortNumber(c.n), c.shown) << c.n;
  }
}

TEST(LeaderboardRules, CrownsForTheTopTenOfEachBoardAndNoneBelow) {
  struct Case { Board b; int place; int32_t crowns; const char* shown; };
  for (const Case& c : {Case{Board::League, 0, 1000, "1.0k"}, Case{Board::League, 9, 100, "100"},
                        Case{Board::Region, 0, 10000, "10k"}, Case{Board::Region, 3, 7000, "7.0k"},
                        Case{Board::World, 0, 100000, "100k"}, Case{Board::World, 9, 10000, "10k"},
                        Case{Board::League, 10, 0, "0"}, Case{Board::World, -1, 0, "0"}}) {
    EXPECT_EQ(Crowns(c.b, c.place), c.crowns) << int(c.b) << " " << c.place;
    EXPECT_EQ(HasCrowns(c.place), c.crowns > 0);
    if (c.crowns > 0) {
      EXPECT_EQ(ShortNumber(c.crowns), c.shown);
    }
  }
}

TEST(LeaderboardRules, ClockDifferencesAreSignedAndTheCountdownReadsHoursMinutesSeconds) {
  const uint64_t t = 638000000000000000ull;
  EXPECT_EQ(ElapsedMs(t, t + 10000 * 1500), 1500);
  EXPECT_EQ(ElapsedMs(t, t + 9999), 0);  // whole milliseconds
  EXPECT_EQ(ElapsedMs(t + 10000 * 1500, t), -1500);  // a clock set back gives less elapsed, not a wrap
  EXPECT_EQ(ElapsedMs(0, std::numeric_limits<uint64_t>::max()), int64_t(std::numeric_limits<uint64_t>::max() / 10000));

  EXPECT_FALSE(IsDue(SecondsLeft(5000, 5000)));  // exactly served: not yet
  EXPECT_TRUE(IsDue(SecondsLeft(5000, 5001)));
  EXPECT_FALSE(IsDue(SecondsLeft(5000, -100000)));
  EXPECT_TRUE(IsDue(SecondsLeft(0, 1)));

  struct Case { double left; const char* shown; };
  for (const Case& c : {Case{3725.4, "Time Left: 1h 02m 05s"}, Case{0, "Time Left: 0h 00m 00s"},
                        Case{59.4, "Time Left: 0h 00m 59s"}, Case{59.6, "Time Left: 0h 01m 00s"},
                        Case{3599.7, "Time Left: 1h 00m 00s"}, Case{604800, "Time Left: 168h 00m 00s"},
                        Case{-3, "Time Left: 0h 00m 00s"}})
    EXPECT_EQ(CountdownText("Time Left: ", c.left), c.shown) << c.left;
}

TEST(LeaderboardRules, BotsGrowWithTheTimeSinceTheClaimAndStrictlyDescendToZero) {
  Random rnd(5);
  const Growth g{60, 10, 20, 1000};
  // Nothing before the first whole step; then whole steps only.
  EXPECT_EQ(TopBotPoints(g, 59999, rnd), 0);
  EXPECT_EQ(TopBotPoints(g, 60000, rnd), 10);
  EXPECT_EQ(TopBotPoints(g, 60000 * 55 + 30000, rnd), 550);
  EXPECT_EQ(TopBotPoints(g, -60000, rnd), 0);
  // At the cap: the cap plus a spread below differenceRange.
  for (int i = 0; i < 200; ++i) {
    int32_t top = TopBotPoints(g, 60000 * 1000, rnd);
    EXPECT_GE(top, 1000);
    EXPECT_LT(top, 1020);
  }
  std::vector<int32_t> rows = BotPoints(g, 120, 60000 * 1000, rnd);
  ASSERT_EQ(rows.size(), 120u);
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i - 1] == 0) {
      EXPECT_EQ(rows[i], 0);
      continue;
    }
    EXPECT_LT(rows[i], rows[i - 1]) << i;
    EXPECT_GE(rows[i], rows[i - 1] - 20) << i;
  }
  EXPECT_EQ(rows.back(), 0);  // 120 steps of at most 20 run out under 1020
  // A spread of 0 or less still steps down by one.
  EXPECT_EQ(NextBotPoints(10, 0, rnd), 9);
  EXPECT_EQ(NextBotPoints(0, 5, rnd), 0);
  EXPECT_TRUE(BotPoints(g, 0, 1000, rnd).empty());
}

TEST(LeaderboardRules, AZeroRewardIntervalPutsTheTopBotAtTheCapInsteadOfDividingByZero) {
  Engine engine;  // the trace and log lines go to it
  test::LogCapture log;
  Random rnd(1);
  for (float interval : {0.0f, -5.0f}) {
    int32_t top = TopBotPoints(Growth{interval, 10, 20, 1000}, 0, rnd);
    EXPECT_GE(top, 1000);
    EXPECT_LT(top, 1020);
  }
}

// Level with the top bot counts as first; level with any other bot is just below it.
TEST(LeaderboardRules, ThePlayerIsFirstAtTheTopBelowAnEqualBotAndOffTheListAtTheBottom) {
  Random rnd(9);
  const std::vector<int32_t> bots = {500, 400, 400, 300, 100};
  struct Case { int32_t p; int place; };
  for (const Case& c : {Case{501, 0}, Case{500, 0}, Case{450, 1}, Case{400, 3}, Case{301, 3}, Case{300, 4},
                        Case{101, 4}}) {
    EXPECT_EQ(PlayerPlace(Board::League, bots, c.p, rnd), c.place) << c.p;
  }
  // No more than the last bot: a place of the board's own off-list range.
  struct Range { Board b; int lo, hi; };
  for (const Range& r : {Range{Board::League, 21, 49}, Range{Board::Region, 210, 499}, Range{Board::World, 21000, 499999}}) {
    int lo = std::numeric_limits<int>::max(), hi = 0;
    for (int i = 0; i < 3000; ++i) {
      int place = PlayerPlace(r.b, bots, 100, rnd);
      lo = std::min(lo, place);
      hi = std::max(hi, place);
    }
    EXPECT_GE(lo, r.lo);
    EXPECT_LE(hi, r.hi);
    if (r.b == Board::League) {
      EXPECT_EQ(lo, r.lo);  // both ends are reached
      EXPECT_EQ(hi, r.hi);
    }
  }
  // Every bot at 0 (a fresh period): any points at all are first; none are off the list.
  EXPECT_EQ(PlayerPlace(Board::World, {0, 0, 0}, 1, rnd), 0);
  EXPECT_GE(PlayerPlace(Board::World, {0, 0, 0}, 0, rnd), 21000);
  EXPECT_GE(PlayerPlace(Board::League, {}, 1000, rnd), 21);
  EXPECT_EQ(RankText(0), "1.");
  EXPECT_EQ(RankText(21000), "21k.");
}

}  // namespace
}  // namespace sb::game::boards
