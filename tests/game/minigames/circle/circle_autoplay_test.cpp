// The built-in player's circle-of-immunity policy over whole rounds.
#include "tests/game/minigames/circle/circle_fixture.h"

namespace sb::game::test {
namespace {

TEST_F(CircleTest, TwentySeedsOfTheBuiltInPlayerPlayTheRoundToItsEnd) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Load({}, seed);
    // Play starts as late as in the game: the clock already ran through the countdown.
    StartStageCircle(*engine, kDt, 6.5);
    minigames::InstallStickPolicy(*engine, *lm(), "circle of immunity", [this](float) { return circle::DecideSteer(*lm()); });
    double start = Now();
    while (!lm()->result.Decided() && Now() - start < 40) Frame();
    RunFor(1);
    minigames::UninstallStickPolicy();
    ASSERT_TRUE(lm()->result.Decided()) << "the clock ends the round";
    EXPECT_EQ(Count({"\"ev\":\"round\"", "circleOfImmunity", "end"}), 1u);
    if (lm()->result.Won()) {
      ++wins;
      EXPECT_TRUE(Shown(gm()->levelCompletePanelCircleOfImmunity));
      EXPECT_LE(lm()->GetPlayerRank(), circle::kLastWinningPlace);
    } else {
      EXPECT_TRUE(Shown(gm()->levelFailedPanel));
      EXPECT_GT(lm()->GetPlayerRank(), circle::kLastWinningPlace);
    }
    TearDown();
  }
  EXPECT_GE(wins, 4) << "the built-in player wins its share";
  EXPECT_LE(wins, 18) << "and loses some";
}

}  // namespace
}  // namespace sb::game::test
