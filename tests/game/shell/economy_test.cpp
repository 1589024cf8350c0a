// Economy: the league table, the payment table, saturating balances, the unlock list's bounds
// and the dance names.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game/shell/economy.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

using test::TestPrefs;
// Drives an Economy built on a Profile over a TestPrefs store, along with the free tables and name
// lookups beside it. The stored cases write raw values into the store, act or read through
// Economy, and often read the key back, so both the result and what is kept are pinned. Economy
// picks up a value written to the store after it was built, so one instance can be moved to a new
// starting balance mid-test. The two int32 limits feed the cases where a sum would leave the range
// and must stop at its end.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(GameLeagues, TableBoundaries) {
  LeagueTable t;  // 0-99, 100-199, 200-299, 300-399, sapphire from 400
  struct Case { float points; Leagues league; };
  // Both ends of a range are inclusive: 99 is still amethyst and 100 already ruby. Points are a
  // float here, so 99.5 lies between the two, matches no range and ends in sapphire, as does -1.
  for (Case c : {Case{0, Leagues::amethyst}, Case{99, Leagues::amethyst}, Case{99.5f, Leagues::sapphire},
                 Case{100, Leagues::ruby}, Case{150, Leagues::ruby}, Case{199, Leagues::ruby},
                 Case{200, Leagues::topaz}, Case{299, Leagues::topaz}, Case{300, Leagues::emerald},
                 Case{399, Leagues::emerald}, Case{400, Leagues::sapphire}, Case{1e9f, Leagues::sapphire},
                 Case{-1, Leagues::sapphire}}) {
    EXPECT_EQ(t.LeagueFor(c.points), c.league) << c.points;
  }
  // A score in a gap between two ranges falls into the top league.
  LeagueTable gap;
  // Ruby now stops at 149 while topaz still starts at 200, so 170 belongs to no range.
  gap.rubyRange = {100, 149};
  EXPECT_EQ(gap.LeagueFor(170), Leagues::sapphire);
}

TEST(GameLeagues, StoredPointsDecideTheLeagueAfterRepair) {
  struct Case { int32_t stored; Leagues league; };
  for (Case c : {Case{-50, Leagues::amethyst}, Case{99, Leagues::amethyst}, Case{100, Leagues::ruby},
                 Case{399, Leagues::emerald}, Case{400, Leagues::sapphire}, Case{kMax, Leagues::sapphire}}) {
    TestPrefs store;
    // The table alone would send -50 to sapphire. Economy gets amethyst because the negative value
    // is repaired to 0 before the table is asked.
    store.SetInt(keys::Points, c.stored);
    Economy e{Profile(store)};
    EXPECT_EQ(e.GetLeague(), c.league) << c.stored;
  }
}

TEST(GameLeagues, NamesRoundTrip) {
  for (Leagues l : {Leagues::amethyst, Leagues::ruby, Leagues::topaz, Leagues::emerald, Leagues::sapphire})
    EXPECT_EQ(LeagueFromName(LeagueName(l)), l);
  EXPECT_EQ(LeagueName(Leagues::emerald), "emerald");
  // An unknown name gives an empty optional, not a default league, and the match is
  // case-sensitive.
  EXPECT_FALSE(LeagueFromName("none").has_value());
  EXPECT_FALSE(LeagueFromName("Ruby").has_value());
}

TEST(GameLeagues, PromotionAndDemotionAgainstTheStoredLeague) {
  struct Case { Leagues current; const char* stored; LeagueChange change; };
  // The stored side is free text. A name that is no league, such as "gold", or an empty one is not
  // treated as "no change": both cases here come out as promoted.
  const Case cases[] = {
      {Leagues::ruby, "ruby", LeagueChange::none},
      {Leagues::ruby, "amethyst", LeagueChange::promoted},
      {Leagues::emerald, "amethyst", LeagueChange::demoted},  // a jump of two is no promotion
      {Leagues::amethyst, "ruby", LeagueChange::demoted},
      {Leagues::sapphire, "emerald", LeagueChange::promoted},
      {Leagues::emerald, "sapphire", LeagueChange::demoted},
      {Leagues::amethyst, "sapphire", LeagueChange::promoted},
      {Leagues::topaz, "gold", LeagueChange::promoted},
      {Leagues::amethyst, "", LeagueChange::promoted},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareLeagues(c.current, c.stored), c.change) << LeagueName(c.current) << " vs " << c.stored;
}

TEST(GameTypes, RoundTwoPickFallsBackToPunchAll) {
  struct Case { int selected; GameType game; int index; };
  // The pick is a raw number cast to the enum, so it may name no game. A valid pick's index is one
  // below its value: 4 gives circleOfImmunity at index 3. Picks 0, 7 and -1 give punchall at index
  // 0, which keeps the index from going negative or past the list.
  for (Case c : {Case{0, GameType::punchall, 0}, Case{1, GameType::punchall, 0}, Case{2, GameType::snowball, 1},
                 Case{4, GameType::circleOfImmunity, 3}, Case{6, GameType::justSurvive, 5}, Case{7, GameType::punchall, 0},
                 Case{-1, GameType::punchall, 0}}) {
    RoundTwoChoice r = ChooseRoundTwo(GameType(c.selected));
    EXPECT_EQ(r.currentGame, c.game) << c.selected;
    EXPECT_EQ(r.index, c.index) << c.selected;
  }
  EXPECT_EQ(RoundTwoIndexOf(GameType::none), 0);
  EXPECT_EQ(RoundTwoIndexOf(GameType::jumpUp), 4);
  EXPECT_EQ(GameTypeName(GameType::circleOfImmunity), "circleOfImmunity");
  EXPECT_EQ(AnimationName(PlayerAnimationType::AttackB), "AttackB");
}

TEST(GamePayments, RanksChestsAndFailures) {
  // Both arrays are shifted by one so that rank -1 can be tested: rank r sits at r + 1. Rank 0 is
  // the best and pays 100 coins, 300 when tripled. Coins stop after rank 4 but points go on to
  // rank 5, which earns 5 points and no coins.
  const int32_t coins[] = {0, 100, 65, 50, 35, 20, 0, 0};   // ranks -1..6
  const int32_t points[] = {0, 10, 10, 7, 7, 5, 5, 0, 0};   // ranks -1..7
  for (int r = -1; r <= 6; ++r) {
    EXPECT_EQ(payments::RankCoins(r), coins[r + 1]) << r;
    EXPECT_EQ(payments::TripleCoins(r), 3 * coins[r + 1]) << r;
  }
  for (int r = -1; r <= 7; ++r) EXPECT_EQ(payments::RankPoints(r), points[r + 1]) << r;
  EXPECT_EQ(payments::ChestCoins(0), 50);
  EXPECT_EQ(payments::ChestCoins(1), 100);
  EXPECT_EQ(payments::ChestCoins(2), 0);
  EXPECT_EQ(payments::ChestCoins(-1), 0);
  // Ten coins for each unit, so 3 gives 30. A negative count pays nothing instead of charging, and
  // kMax times ten would overflow, so the result stays at kMax.
  EXPECT_EQ(payments::LevelFailedCoins(3), 30);
  EXPECT_EQ(payments::LevelFailedCoins(0), 0);
  EXPECT_EQ(payments::LevelFailedCoins(-2), 0);
  EXPECT_EQ(payments::LevelFailedCoins(kMax), kMax);
}

TEST(GameEconomy, CoinsAddSubtractAndSaturate) {
  TestPrefs store;
  Economy e{Profile(store)};
  e.IncreaseTotalCoinsBy(100);
  e.DecreaseTotalCoinsBy(30);
  EXPECT_EQ(e.GetCoins(), 70);
  EXPECT_FALSE(e.SpendCoins(100));
  EXPECT_EQ(e.GetCoins(), 70) << "a refused purchase charges nothing";
  // The whole balance may be spent: 70 out of 70 succeeds and leaves 0. Only SpendCoins checks the
  // balance; DecreaseTotalCoinsBy below goes straight through zero.
  EXPECT_TRUE(e.SpendCoins(70));
  EXPECT_EQ(e.GetCoins(), 0);
  e.DecreaseTotalCoinsBy(10);
  EXPECT_EQ(e.GetCoins(), -10) << "the store itself has no lower bound";

  // Ten below the limit is close enough for the incentive to pass it, so the balance must stop at
  // kMax and not wrap to a negative number.
  store.SetInt(keys::Coins, kMax - 10);
  e.IncreaseTotalCoinsBy(payments::kSnapIncentiveCoins);
  EXPECT_EQ(e.GetCoins(), kMax);
  store.SetInt(keys::Coins, kMin + 5);
  e.DecreaseTotalCoinsBy(100);
  EXPECT_EQ(e.GetCoins(), kMin);
  store.SetInt(keys::Coins, 0);
  // Taking away kMin means adding 2147483648, one more than int32_t can hold. Negating the amount
  // in 32 bits would overflow, so the sum has to be made in a wider type and then held to kMax.
  e.DecreaseTotalCoinsBy(kMin);
  EXPECT_EQ(e.GetCoins(), kMax);
}

TEST(GameEconomy, PointsRaiseAllFourKeysAndSaturate) {
  TestPrefs store;
  Economy e{Profile(store)};
  e.IncreaseTotalPointsBy(40);
  e.IncreaseTotalPointsBy(7);
  for (auto k : {keys::Points, keys::PlayerPointsLeague, keys::PlayerPointsRegion, keys::PlayerPointsWorld})
    EXPECT_EQ(store.GetInt(k, 0), 47) << k;
  // Clearing one board resets that key alone; the league board keeps its 47.
  e.GetProfile().DeletePlayerPoints(Board::Region);
  EXPECT_EQ(e.GetProfile().GetPlayerPoints(Board::Region), 0);
  EXPECT_EQ(e.GetProfile().GetPlayerPoints(Board::League), 47);

  store.SetInt(keys::Points, kMax - 3);
  store.SetInt(keys::PlayerPointsWorld, kMax);
  // Each key saturates by itself. Points and the world board stop at kMax, while the region board,
  // cleared above, goes from 0 to 10 and the league board from 47 to 57.
  e.IncreaseTotalPointsBy(10);
  EXPECT_EQ(e.GetPoints(), kMax);
  EXPECT_EQ(store.GetInt(keys::PlayerPointsWorld, 0), kMax);
  EXPECT_EQ(store.GetInt(keys::PlayerPointsRegion, 0), 10);

  e.DecreaseTotalPointsBy(kMax);
  EXPECT_EQ(e.GetPoints(), 0);
  EXPECT_EQ(store.GetInt(keys::PlayerPointsLeague, 0), 57) << "a decrease touches Points only";
}

TEST(GameUnlockList, ElevenEntriesInWheelOrder) {
  auto games = DefaultUnlockGames();
  ASSERT_EQ(games.size(), 11u);
  const GameType order[] = {GameType::punchall, GameType::bumper, GameType::jumpUp, GameType::justSurvive,
                            GameType::snowball, GameType::circleOfImmunity};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(games[size_t(i)].gameType, order[i]) << i;
  for (size_t i = 6; i < 11; ++i) EXPECT_EQ(games[i].gameType, GameType::none) << i;
  // A repeated name would leave the set smaller than eleven, so the size check below proves the
  // names distinct.
  std::set<std::string> names;
  for (auto& g : games) {
    EXPECT_FALSE(g.gameName.empty());
    EXPECT_FALSE(g.rgbSprite.empty());
    EXPECT_NE(g.rgbSprite, g.grayscaleSprite);
    names.insert(g.gameName);
  }
  EXPECT_EQ(names.size(), 11u);
}

TEST(GameUnlockList, NextAndCurrentEntryByRange) {
  struct Case { int32_t range; int next; int current; bool all; };
  // The next entry is one past the range until the last index: range 9 points at 10, and range 10
  // still points at 10 because there is no entry 11. The stored 14 is read as 10.
  for (Case c : {Case{1, 2, 1, false}, Case{3, 4, 3, false}, Case{9, 10, 9, false}, Case{10, 10, 10, true},
                 Case{14, 10, 10, true}}) {
    TestPrefs store;
    // Written straight to the store, since the Profile setter would hold 14 to 10 before it was
    // ever read.
    store.SetInt(keys::GamesUnlockedRange, c.range);
    Economy e{Profile(store)};
    const auto& games = e.UnlockGames();
    EXPECT_EQ(e.GetNextGameToUnlockName(), games[size_t(c.next)].gameName) << c.range;
    EXPECT_EQ(e.GetNextGameToUnlockGrayscaleImage(), games[size_t(c.next)].grayscaleSprite) << c.range;
    EXPECT_EQ(e.GetCurrentGameToUnlockPath(), games[size_t(c.current)].path) << c.range;
    EXPECT_EQ(e.AllUnlocked(), c.all) << c.range;
  }
}

TEST(GameUnlockList, UnlockingStopsAtTenAndResetsTheFill) {
  TestPrefs store;
  store.SetInt(keys::GamesUnlockedRange, 9);
  store.SetFloat(keys::LastFillGames, 0.6f);
  Economy e{Profile(store)};
  EXPECT_TRUE(e.UnlockNextGame());
  EXPECT_EQ(store.GetInt(keys::GamesUnlockedRange, 0), 10);
  // The fallback of 1 tells a fill that was really written as 0 from a key that is missing.
  EXPECT_EQ(store.GetFloat(keys::LastFillGames, 1), 0.0f);
  EXPECT_FALSE(e.UnlockNextGame());
  EXPECT_EQ(store.GetInt(keys::GamesUnlockedRange, 0), 10);
  EXPECT_FALSE(e.AddUnlockFill(0.5f));
  EXPECT_EQ(store.GetFloat(keys::LastFillGames, 1), 0.0f) << "nothing is filled once everything is unlocked";
}

TEST(GameUnlockList, FillReachesFullOnTheStepThatGetsThere) {
  TestPrefs store;
  Economy e{Profile(store)};
  // Five of these steps fill an empty bar, so one step from 0.9 overshoots. The stored fill must
  // still be exactly 1.
  store.SetFloat(keys::LastFillGames, 0.9f);
  EXPECT_TRUE(e.AddUnlockFill(payments::kFillPerRoundTwoCompletion));
  EXPECT_EQ(store.GetFloat(keys::LastFillGames, 0), 1.0f);

  store.SetFloat(keys::LastFillGames, 0.0f);
  // The fill is stored as a float after each step, and 0.1 has no exact float form, so ten steps
  // need not add up to exactly 1. The tenth call must still report full, and the ninth must not.
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(e.AddUnlockFill(payments::kFillPerFailure)) << i;
  EXPECT_TRUE(e.AddUnlockFill(payments::kFillPerFailure)) << "ten failures of 0.1 fill the bar";

  store.SetFloat(keys::LastFillGames, 0.0f);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(e.AddUnlockFill(payments::kFillPerRoundTwoCompletion)) << i;
  EXPECT_TRUE(e.AddUnlockFill(payments::kFillPerRoundTwoCompletion));
}

TEST(GameUnlockList, AShortOrEmptyListIsNeverReadPast) {
  TestPrefs store;
  store.SetInt(keys::GamesUnlockedRange, 5);
  auto all = DefaultUnlockGames();
  std::vector<UnlockGameData> three(all.begin(), all.begin() + 3);
  // Range 5 asks for entry 6 of a list of three. The index is held to the list, so the last entry
  // answers; in the same way -4 gives the first and 99 the last.
  Economy shortList{Profile(store), LeagueTable{}, three};
  EXPECT_EQ(shortList.GetNextGameToUnlockName(), three[2].gameName);
  EXPECT_EQ(shortList.GetRGBSpriteWithIndex(-4), three[0].rgbSprite);
  EXPECT_EQ(shortList.GetGrayscaleSpriteWithIndex(99), three[2].grayscaleSprite);
  // An empty list has no last entry to fall back on, so the name comes back empty.
  Economy empty{Profile(store), LeagueTable{}, {}};
  EXPECT_EQ(empty.GetCurrentGameToUnlockName(), "");
}

TEST(GameDances, StoredDancesAndTheirStates) {
  struct Case { const char* dance; const char* state; int item; };
  // The item is the digit plus one, with plain "Won" as item 0: "Won2" is item 3. State and item
  // part ways at "Won9", which has no state of its own and plays "Dance" but still counts as item
  // 10. The prefix is case-sensitive, so "won2" is handled like an unknown name.
  for (Case c : {Case{"Won", "Dance", 0}, Case{"Won0", "Dance0", 1}, Case{"Won2", "Dance2", 3},
                 Case{"Won4", "Dance4", 5}, Case{"Won9", "Dance", 10}, Case{"Dance", "Dance", 0},
                 Case{"", "Dance", 0}, Case{"won2", "Dance", 0}}) {
    EXPECT_EQ(DanceStateFor(c.dance), c.state) << c.dance;
    EXPECT_EQ(ItemForDance(c.dance), c.item) << c.dance;
  }
  EXPECT_EQ(DanceForItem(0), "Won");
  EXPECT_EQ(DanceForItem(1), "Won0");
  EXPECT_EQ(DanceForItem(3), "Won2");
  EXPECT_EQ(DanceForItem(5), "Won4");

  TestPrefs store;
  Economy e{Profile(store)};
  EXPECT_EQ(e.GetCurrentDanceAnimation(), "Won");
  store.SetString(keys::DanceSaved, "Won2");
  EXPECT_EQ(e.GetDanceStateName(), "Dance2");

  // The fixed seed makes the draws repeat from run to run. With 300 draws over six values, a set
  // of exactly six shows that none is unreachable and no seventh appears.
  Random r(7);
  std::set<std::string_view> dances, states;
  for (int i = 0; i < 300; ++i) {
    dances.insert(Economy::GetRandomDanceAnimation(r));
    states.insert(Economy::GetRandomDanceState(r));
  }
  EXPECT_EQ(dances.size(), 6u);
  EXPECT_EQ(states.size(), 6u);
}

TEST(GameEconomy, SeasonIsTheLevelNumberMinusOne) {
  EXPECT_EQ(Economy::GetCurrentLevel(1), 0);
  EXPECT_EQ(Economy::GetCurrentLevel(12), 11);
}

}  // namespace
}  // namespace sb::game
