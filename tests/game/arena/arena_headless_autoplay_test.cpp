// Whole headless runs the way the runner does them with --autoplay: platform, sound, physics,
// navigation and the UI installed, scene 0 first, the built-in player at the controls and
// nothing injected. Each seed reaches the end of round one: a win 62.5 s after play begins with
// the level-complete panel 1 s later, or a loss with the level-failed panel.
#include <gtest/gtest.h>

#include "tests/game/scenes/headless_game.h"
#include "tests/game/test_support.h"

namespace sb::game::test {
namespace {

struct RunTrace {
  std::vector<std::string> lines;
  std::optional<double> At(Needles needles) const { return TimeOfLine(lines, needles); }
};

RunTrace PlayHeadless(uint64_t seed, double seconds) {
  TraceCapture trace;
  {
    HeadlessGameConfig config;
    config.autoplay = true;
    config.options.prefs.push_back(TutorialDonePref());
    config.trace = trace.sink;
    HeadlessGame game(seed, "sb_arena_autoplay", config);
    game.Start();
    game.RunUntil(seconds);
  }
  return RunTrace{trace.Lines("")};
}

TEST(HeadlessAutoplay, EverySeedReachesTheEndOfRoundOne) {
  LogCapture quiet;
  int wins = 0, losses = 0;
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    RunTrace t = PlayHeadless(seed, 78.0);
    auto start = t.At({"\"ev\":\"round\"", "\"op\":\"start\""});
    auto end = t.At({"\"ev\":\"round\"", "\"op\":\"end\""});
    ASSERT_TRUE(start && end) << "seed " << seed;
    EXPECT_TRUE(t.At({"\"obj\":\"timerText\"", "\"text\":\"59\""})) << "seed " << seed;
    if (t.At({"\"ev\":\"round\"", "\"op\":\"end\"", "\"won\":true"})) {
      ++wins;
      EXPECT_NEAR(*end - *start, 62.5, 0.05) << "seed " << seed;
      EXPECT_TRUE(t.At({"\"obj\":\"timerText\"", "\"text\":\"0\""})) << "seed " << seed;
      auto panel = t.At({"\"obj\":\"levelCompletePanel\"", "\"on\":true"});
      ASSERT_TRUE(panel) << "seed " << seed;
      EXPECT_NEAR(*panel - *end, 1.0, 0.05) << "seed " << seed;
    } else {
      ++losses;
      EXPECT_LE(*end - *start, 62.55) << "seed " << seed;
      auto panel = t.At({"\"obj\":\"levelFailedPanel\"", "\"on\":true"});
      ASSERT_TRUE(panel) << "seed " << seed;
      EXPECT_LE(*panel - *end, 0.55) << "seed " << seed;
    }
  }
  EXPECT_EQ(wins + losses, 3);
}

}  // namespace
}  // namespace sb::game::test
