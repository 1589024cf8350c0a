// Whole headless runs the way the runner does them with --autoplay: platform, sound, physics,
// navigation and the UI installed, scene 0 first, the built-in player at the controls and
// nothing injected. Each seed reaches the end of round one: a win 62.5 s after play begins with
// the level-complete panel 1 s later, or a loss with the level-failed panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/arena/autoplay.h"
#include "game/scenes/scenes.h"
#include "tests/game/test_support.h"

namespace sb::game::test {
namespace {

// Holds its own copy of the captured lines, so a run can be queried after its engine is gone.
struct RunTrace {
  std::vector<std::string> lines;
  // Gives the run time of the first line that contains all the needles, in whatever order they
  // stand in it, or nullopt when no line does. Later matches are ignored, so a start or end looked
  // up here is the first one in the run.
  std::optional<double> At(std::initializer_list<std::string_view> needles) const {
    for (const std::string& line : lines) {
      bool all = true;
      for (auto n : needles) all = all && line.find(n) != std::string::npos;
      if (!all) continue;
      // The key with its quotes and colon is four characters long, so t + 4 is where the number
      // begins; stod stops by itself at the comma or brace after it.
      size_t t = line.find("\"t\":");
      return std::stod(line.substr(t + 4));
    }
    return std::nullopt;
  }
};

RunTrace PlayHeadless(uint64_t seed, double seconds) {
  TraceCapture trace;
  std::string dir = (std::filesystem::temp_directory_path() / ("sb_arena_autoplay_" + std::to_string(seed))).string();
  // Cleared before the run as well as after, so state left by an interrupted run with the same
  // seed can't change this one.
  std::filesystem::remove_all(dir);
  {
    // This inner scope destroys the session and then the engine before the folder is deleted
    // below.
    Engine engine(seed);
    PlatformSession platform(engine, PlatformOptions{dir, true, false});
    AudioSystem::Init(true);
    AudioSystem::InstallHook(engine);
    PhysicsWorld::Install(engine);
    NavWorld::Install(engine);
    Ui::Install(engine);
    arena::Autoplay::Install(engine);
    // Device time follows the engine's clock, because the loop steps frames without waiting for
    // real time.
    Device::SetMonotonicSource([&engine] { return engine.GetTime().unscaledTime; });
    GameStartOptions options;
    options.headless = true;
    options.stateFolder = Paths::State();
    RegisterGameScenes(engine, options);
    engine.LoadScene(kBootScene);
    while (engine.GetTime().unscaledTime < seconds) {
      engine.Frame(1.0 / 60.0);
      Trace::SetClock(engine.GetTime().frame, engine.GetTime().unscaledTime);
    }
    arena::Autoplay::Uninstall();
    ShutdownGameServices();
  }
  Device::SetMonotonicSource(nullptr);
  std::filesystem::remove_all(dir);
  return RunTrace{trace.Lines("")};
}

TEST(HeadlessAutoplay, EverySeedReachesTheEndOfRoundOne) {
  LogCapture quiet;
  int wins = 0, losses = 0;
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    // A win needs 62.5 s of play plus 1 s for its panel, which leaves 14.5 of the 78 s for
    // everything before play begins.
    RunTrace t = PlayHeadless(seed, 78.0);
    auto start = t.At({"\"ev\":\"round\"", "\"op\":\"start\""});
    auto end = t.At({"\"ev\":\"round\"", "\"op\":\"end\""});
    // Must stop the test here, since both times are dereferenced below.
    ASSERT_TRUE(start && end) << "seed " << seed;
    EXPECT_TRUE(t.At({"\"obj\":\"timerText\"", "\"text\":\"59\""})) << "seed " << seed;
    if (t.At({"\"ev\":\"round\"", "\"op\":\"end\"", "\"won\":true"})) {
      ++wins;
      // The 0.05 s tolerance is three frames of 1/60 s.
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
