// Command-line options of the splashbrawl runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/run_flags.h"

namespace sb::app {

// The shortest frame time a headless run accepts (--dt), in seconds.
inline constexpr double kMinDt = 1e-4;

struct Options {
  bool headless = false;
  double dt = 1.0 / 60.0;
  bool dtGiven = false;  // --dt was on the command line (the browser then steps by it too)
  std::optional<double> seconds;
  std::optional<int> matches;  // stop once this many matches have ended (the game scene reloaded)
  std::optional<uint64_t> seed;
  std::string scriptPath;
  bool autoplay = false;
  bool unlockPowerups = false;  // every power-up unlocked in the profile before the game starts
  game::GameType roundTwo = game::GameType::none;  // --round-two: the second round of every match
  std::vector<game::PrefWrite> prefs;               // --pref, in the order given
  std::string tracePath;
  std::string profileDir;
  std::string screenshotPath;
  double screenshotAt = 1.0;
  bool screenshotAtGiven = false;
  // --until-menu: the run ends with the main menu's first frame (drawn, where the run draws),
  // and says on standard error how long after the process's start that frame ended.
  bool untilMenu = false;
  bool offline = false;
  // --clock: what the device's local clock reads at the start of the run, in its 100-ns ticks.
  std::optional<uint64_t> clockTicks;
  std::string rewarded = "ready";      // ready | never | fail
  std::string interstitial = "ready";  // ready | never
  std::string modelService;
  bool fullscreen = false;
  int width = 540;
  int height = 960;
  bool showcase = false;  // the engine showcase scene instead of the game
  // --draw-every-frame: a headless run draws every frame offscreen, as a window does (memory
  // and frame measurements of the drawing game at a fixed frame time).
  bool drawEveryFrame = false;
  bool showHelp = false;
  bool showVersion = false;
};

// Parses argv. On a bad flag or value returns false with a message in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options* out, std::string* error);
std::string UsageText();

}  // namespace sb::app
