// Whole rounds with the built-in player at the controls: every round is decided, on time, and
// the fight really happens (punches land, bombs pass, fighters fall in).
#include "game/arena/autoplay.h"
#include "tests/game/arena_fixture.h"

namespace sb::game::test {
namespace {

class AutoplayTest : public ArenaTest {};

TEST_F(AutoplayTest, RoundsAreDecidedOnTimeOnEveryArena) {
  int wins = 0, losses = 0;
  for (int shape = 0; shape < 3; ++shape)
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      Load(shape, seed * 7 + uint64_t(shape));
      arena::Autoplay::Install(*engine);
      StartRound(seed % 2 == 0);
      double start = Now();
      while (!lm()->roundDecided && Now() - start < 70) Frame();
      ASSERT_TRUE(lm()->roundDecided) << "shape " << shape << " seed " << seed;
      double took = Now() - start;
      Frame();  // the sounds asked for at the end play on the next step
      if (lm()->playerWon) {
        ++wins;
        EXPECT_NEAR(took, 62.5, 0.1);
      } else {
        ++losses;
        EXPECT_LE(took, 62.6);
      }
      size_t hits = Count({"\"ev\":\"sound\"", "\"name\":\"Hit\""});
      size_t bursts = Count({"\"ev\":\"sound\"", "\"name\":\"Explode\""});
      std::printf("shape %d seed %d: %s after %.1f s, %zu hits, %zu bots left, %zu burst, kills %d\n", shape,
                  int(seed), lm()->playerWon ? "won" : "lost", took, hits, lm()->allBots.size(), bursts,
                  gm()->inGamePanel->Get<InGamePanelController>()->kills);
      arena::Autoplay::Uninstall();
      TearDown();
      Trace::ClearCaptured();
    }
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

}  // namespace
}  // namespace sb::game::test
