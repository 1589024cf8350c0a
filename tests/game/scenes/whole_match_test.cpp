// Whole matches end to end, the way the runner plays them with --autoplay: one process, the game
// scene reloading between matches, the profile kept. A won match runs round one, punch-all, the
// round-two result with its unlock fill, the reward scene, the power-up panel and (with the
// arena's key) the chest panel before the reload into the main menu. With rewarded videos ready
// the reward is claimed and the chest's extra keys are taken; with none the same road runs
// without them. Afterwards the profile holds what was earned.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/arena/autoplay.h"
#include "game/scenes/scenes.h"
#include "tests/game/scenes/headless_game.h"
#include "tests/game/test_support.h"

namespace sb::game::test {
namespace {

struct Played {
  std::vector<std::string> trace;
  int matchesEnded = 0;
  // The profile afterwards.
  int coins = 0, points = 0, lastHat = -1, speedUp = 0, gamesUnlocked = 0;
  float lastFill = 0;
  std::vector<int> hats;  // dance items owned (other than the free one)

  size_t Count(Needles needles) const { return CountLines(trace, needles); }
  std::vector<size_t> Where(Needles needles) const { return WhereLines(trace, needles); }
};

Played PlayMatches(uint64_t seed, int matches, RewardedMode rewarded) {
  TraceCapture trace;
  Played out;
  {
    HeadlessGameConfig config;
    config.autoplay = true;
    config.options.prefs.push_back(TutorialDonePref());
    config.options.rewarded = rewarded;
    config.trace = trace.sink;
    HeadlessGame game(seed, "sb_whole_match_" + std::to_string(int(rewarded)), config);
    int gameLoads = 0;
    game.engine.onSceneLoaded = [&](int index) { gameLoads += index == kGameScene; };
    game.Start();
    // A match takes about 150 s of run time; the bound only stops a run that is stuck.
    while (gameLoads <= matches && game.engine.GetTime().unscaledTime < 260.0 * matches) game.Frame();
    out.matchesEnded = gameLoads - 1;
    Prefs& p = Prefs::Get();
    out.coins = p.GetInt("Coins", 0);
    out.points = p.GetInt("Points", 0);
    out.lastHat = p.GetInt("LastHat", -1);
    out.speedUp = p.GetInt("Speed Up", 0);
    out.gamesUnlocked = p.GetInt("GamesUnlockedRange", 0);
    out.lastFill = p.GetFloat("LastFillGames", 0);
    for (int id = 1; id <= 6; ++id)
      if (p.GetInt("hats" + std::to_string(id), 0) != 0) out.hats.push_back(id);
  }
  out.trace = trace.Lines("");
  return out;
}

// Each won match goes result -> reward scene -> power-up panel -> (chest) -> reload, in order.
void ExpectTheRoadOfEveryWin(const Played& p) {
  auto results = p.Where({"\"obj\":\"levelCompletePanelRoundTwo\"", "\"on\":true"});
  auto rewards = p.Where({"\"obj\":\"rewardPanel\"", "\"on\":true"});
  auto powerups = p.Where({"\"obj\":\"powerupPanel\"", "\"on\":true"});
  auto reloads = p.Where({"\"ev\":\"scene\"", "\"index\":1"});
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(rewards.size(), results.size());
  EXPECT_EQ(powerups.size(), results.size());
  for (size_t i = 0; i < results.size() && i < rewards.size() && i < powerups.size(); ++i) {
    EXPECT_LT(results[i], rewards[i]);
    EXPECT_LT(rewards[i], powerups[i]);
    // The next load of the game scene comes after this match's power-up panel.
    auto next = std::upper_bound(reloads.begin(), reloads.end(), powerups[i]);
    EXPECT_NE(next, reloads.end()) << "match " << i << " never reloaded";
  }
  // The chest opens only over a collected key, and never under the loading panel.
  size_t chests = p.Count({"\"obj\":\"chestPanel\"", "\"on\":true"});
  size_t keys = p.Count({"the player picked up the key"});
  EXPECT_LE(chests, keys);
}

TEST(WholeMatch, WithVideosReadyEveryStepOfTheRoadRunsAndTheProfileKeepsIt) {
  LogCapture quiet;
  Played p = PlayMatches(3, 2, RewardedMode::ready);
  ASSERT_EQ(p.matchesEnded, 2);
  ExpectTheRoadOfEveryWin(p);
  size_t wins = p.Where({"\"obj\":\"levelCompletePanelRoundTwo\"", "\"on\":true"}).size();
  ASSERT_EQ(wins, 2u) << "seed 3 wins both matches";
  EXPECT_GT(p.coins, 0);
  EXPECT_GT(p.points, 0);
  // Two wins through the round-two result: 0.2 of the next game each.
  EXPECT_NEAR(p.lastFill + p.gamesUnlocked, 0.4f, 1e-4);
  // The claimed dance is owned and remembered for the shop.
  ASSERT_FALSE(p.hats.empty());
  EXPECT_NE(std::find(p.hats.begin(), p.hats.end(), p.lastHat), p.hats.end());
  // Half the bar per win: the second win unlocks the first power-up.
  EXPECT_EQ(p.speedUp, 1);
}

TEST(WholeMatch, WithNoVideoTheSameRoadRunsWithoutTheRewardedSteps) {
  LogCapture quiet;
  Played p = PlayMatches(6, 2, RewardedMode::never);
  ASSERT_EQ(p.matchesEnded, 2);
  ExpectTheRoadOfEveryWin(p);
  EXPECT_TRUE(p.hats.empty());
  EXPECT_EQ(p.lastHat, -1);
  EXPECT_EQ(p.speedUp, 1);  // the bar still grows with the wins
  EXPECT_EQ(p.Count({"\"ev\":\"advert\"", "\"kind\":\"rewarded\"", "\"op\":\"show\""}), 0u);
}

}  // namespace
}  // namespace sb::game::test
