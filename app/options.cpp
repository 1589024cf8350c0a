/*
 * Turns the command line into an Options struct and holds the usage text. ParseOptions walks the
 * arguments once, left to right; small strict parsers turn each value into a number or a moment,
 * and range checks follow before anything is stored. The first bad flag or value stops the walk
 * with a message, leaving the flags before it already stored, so the struct is usable only after a
 * true result. Rules that involve two flags wait until the walk is over.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/platform/platform.h"
#include "game/minigames/registry.h"

namespace sb::app {

// The flag list is written by hand, so a flag added to ParseOptions has to be added here too. Only
// the names for --round-two are joined in from the registry at run time.
std::string UsageText() {
  return R"(usage: splashbrawl [flags]

With no flags the game opens its window. Flags:
  --headless               no window, no sound device, fixed frame time
  --dt S                   frame time of a headless run in seconds (default 0.016667); in a
                           window, a fixed frame time instead of the real one (measurements)
  --draw-every-frame       a headless run draws every frame offscreen, as a window does
  --seconds S              stop after S seconds of run time (headless default: 600)
  --seed N                 seed of the run (default: from the clock, printed)
  --script FILE            scripted input, one step a line: "at T tap NAME", "at T joystick H V",
                           "at T release", "at T focus lost|back", "at T type NAME TEXT",
                           "at T key escape|enter|space", "at T button a|b|start",
                           "at T offline|online", "at T quit"; '#' starts a comment
  --autoplay               a built-in policy plays and taps through every screen
  --matches N              stop once N matches have ended (each match ends in a reload of the game scene)
  --unlock-powerups        unlock every power-up in the profile (they appear in round one and punch-all)
  --round-two GAME         the wheel settles on GAME in every match of the run (it still spins);
                           GAME counts as unlocked for the run only. GAME is the name of the
                           trace's round lines: )"+game::BuildableRoundTwoNames()+R"(
  --pref KEY=VALUE         write a profile key before the game starts, typed as the key's kind
                           (whole number, number or text); repeatable, e.g. --pref Coins=500
  --trace FILE             write the trace, one JSON object a line ('-' for standard output)
  --profile-dir DIR        profile, cache and state folders under DIR instead of the XDG folders
  --screenshot FILE        render offscreen and save a PNG ...
  --at S                   ... at run time S (default 1; works with --headless)
  --until-menu             end the run with the main menu's first frame, once it is drawn (with
                           --screenshot, that frame is the picture) and print on standard error
                           how long after the start it ended: the start-up benchmark's mark
  --offline                the device reports no network
  --clock YYYY-MM-DDTHH:MM:SS  the device's local clock reads this at the start of the run and
                           runs on with the run time (leaderboard claims, set back or ahead);
                           without it a headless run's clock starts at the real time and runs
                           with the run time
  --rewarded ready|never|fail    rewarded advert behaviour (default ready)
  --interstitial ready|never     interstitial advert behaviour (default ready)
  --model-service URL      base address of the avatar model service
  --fullscreen             open the window full screen
  --size WxH               window size in pixels (default 540x960)
  --showcase               the engine showcase (island, avatars, crates, a button) instead of the game
  --version                print the version
  --help                   this text

Exit status: 0 normal end; 1 the run could not do its job (no display, a screenshot not written,
the trace could no longer be written); 2 bad flags, an unreadable script or a trace that cannot be
opened; 3 a script step that could not be carried out (the trace says which).
)";
}

// The whole string has to be one finite number; out is written only on success.
static bool ParseDouble(const std::string& s, double* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old value would look like a
  // failure here.
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // A leftover character refuses "1.5s", and "abc", where end never moves. strtod also reads "inf"
  // and "nan"; nan has to go here because the callers' range tests, such as d < 0, are false for
  // it and would let it through.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Base 10 over the full 64-bit range, which a seed may use; callers with a smaller range check it
// themselves.
static bool ParseU64(const std::string& s, uint64_t* out) {
  // strtoull accepts a minus sign and wraps the result, turning "-1" into the largest value, so a
  // leading one is refused before the call.
  if (s.empty() || s[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

// Decimal digits only: no sign, no spaces, nothing after them.
static bool ParseDigits(const std::string& s, uint64_t* out) {
  // Nine digits are at most 999999999, so the conversion below cannot overflow and needs no errno
  // check. The empty test matters because a search for a non-digit finds none in an empty string.
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::strtoull(s.c_str(), nullptr, 10);
  return true;
}

// A local calendar moment "YYYY-MM-DDTHH:MM:SS" (seconds optional), years 1 to 9999, as ticks.
static bool ParseMoment(const std::string& s, uint64_t* ticks) {
  // 16 characters is the form without seconds, as in "2024-05-01T09:30", and 19 the form with
  // them. The fixed lengths keep the substr positions below in range.
  if (s.size() != 16 && s.size() != 19) return false;
  const char seps[] = {'-', '-', 'T', ':', ':'};
  const size_t at[] = {4, 7, 10, 13, 16};
  // The last separator, at 16, is past the end of the short form and is skipped there. At position
  // 10 a space is accepted as well as the T.
  for (int i = 0; i < 5; ++i)
    if (at[i] < s.size() && s[at[i]] != seps[i] && !(i == 2 && s[at[i]] == ' ')) return false;
  uint64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (!ParseDigits(s.substr(0, 4), &y) || !ParseDigits(s.substr(5, 2), &mo) || !ParseDigits(s.substr(8, 2), &d) ||
      !ParseDigits(s.substr(11, 2), &h) || !ParseDigits(s.substr(14, 2), &mi) ||
      (s.size() == 19 && !ParseDigits(s.substr(17, 2), &sec)))
    return false;
  // February has 29 here so that a leap day passes the table; the leap test below then refuses it
  // in other years.
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before the day because it indexes the table: month 0 or 13 would read
  // outside it.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > uint64_t(kDays[mo - 1]) || h > 23 || mi > 59 || sec > 59) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // 29 February 2000 passes because 2000 divides by 400; in 1900, which divides by 100 but not by
  // 400, it is refused.
  if (mo == 2 && d == 29 && !leap) return false;
  *ticks = Device::TicksFromCivil(int(y), int(mo), int(d), int(h), int(mi), int(sec));
  return true;
}

bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  // Takes the argument after the flag as its value, whatever it looks like, so "--trace
  // --headless" names a file. Advancing the caller's i keeps the loop from reading that value as a
  // flag.
  auto need = [&](size_t& i, const std::string& flag, std::string* value) {
    if (i + 1 >= args.size()) {
      *error = "flag " + flag + " needs a value";
      return false;
    }
    *value = args[++i];
    return true;
  };
  // A path flag given an empty value would quietly mean "none" (or, for --profile-dir, the real
  // folders): refuse it instead.
  auto needPath = [&](size_t& i, const std::string& flag, std::string* value) {
    if (!need(i, flag, value)) return false;
    if (!value->empty()) return true;
    *error = "flag " + flag + " needs a path, got an empty one";
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the flag's own text after need moves i on, so the messages and comparisons
    // below still see the flag.
    const std::string& a = args[i];
    std::string v;
    // Plain flags only switch something on, so repeating one changes nothing. For flags with a
    // single value, the last one given wins.
    if (a == "--headless") o->headless = true;
    else if (a == "--autoplay") o->autoplay = true;
    else if (a == "--unlock-powerups") o->unlockPowerups = true;
    else if (a == "--offline") o->offline = true;
    else if (a == "--fullscreen") o->fullscreen = true;
    else if (a == "--showcase") o->showcase = true;
    else if (a == "--until-menu") o->untilMenu = true;
    else if (a == "--draw-every-frame") o->drawEveryFrame = true;
    else if (a == "--help" || a == "-h") o->showHelp = true;
    else if (a == "--version") o->showVersion = true;
    else if (a == "--dt") {
      double d;
      if (!need(i, a, &v)) return false;
      // Below a tenth of a millisecond a run could never reach its end (run time stops growing).
      if (!ParseDouble(v, &d) || d < kMinDt || d > 1) { *error = "--dt wants seconds from 0.0001 to 1, got '" + v + "'"; return false; }
      o->dt = d;
      // dt already holds a default, so this tells a window run whether to step by it or by real
      // time.
      o->dtGiven = true;
    } else if (a == "--seconds") {
      double d;
      if (!need(i, a, &v)) return false;
      if (!ParseDouble(v, &d) || d < 0) { *error = "--seconds wants a non-negative number, got '" + v + "'"; return false; }
      // Left unset, a headless run takes its limit from the screenshot time or the match count, or
      // else stops at 600 seconds.
      o->seconds = d;
    } else if (a == "--matches") {
      uint64_t n;
      if (!need(i, a, &v)) return false;
      // The upper bound also keeps the narrowing to int below from losing anything.
      if (!ParseU64(v, &n) || n == 0 || n > 100000) { *error = "--matches wants a count from 1 to 100000, got '" + v + "'"; return false; }
      o->matches = int(n);
    } else if (a == "--seed") {
      uint64_t s;
      if (!need(i, a, &v)) return false;
      if (!ParseU64(v, &s)) { *error = "--seed wants a non-negative integer, got '" + v + "'"; return false; }
      o->seed = s;
    } else if (a == "--round-two") {
      if (!need(i, a, &v)) return false;
      if (!game::ParseRoundTwoName(v, &o->roundTwo, error)) return false;
    } else if (a == "--pref") {
      if (!need(i, a, &v)) return false;
      game::PrefWrite w;
      if (!game::ParsePrefWrite(v, &w, error)) return false;
      // Gathered rather than overwritten: two writes to the same key both stay, in the order
      // given.
      o->prefs.push_back(std::move(w));
    } else if (a == "--script") {
      if (!needPath(i, a, &o->scriptPath)) return false;
    } else if (a == "--trace") {
      if (!needPath(i, a, &o->tracePath)) return false;
    } else if (a == "--profile-dir") {
      if (!needPath(i, a, &o->profileDir)) return false;
    } else if (a == "--screenshot") {
      if (!needPath(i, a, &o->screenshotPath)) return false;
    } else if (a == "--at") {
      double d;
      if (!need(i, a, &v)) return false;
      if (!ParseDouble(v, &d) || d < 0) { *error = "--at wants a non-negative number, got '" + v + "'"; return false; }
      o->screenshotAt = d;
      // Recorded because screenshotAt has a default, which alone could not show a clash with
      // --until-menu after the loop.
      o->screenshotAtGiven = true;
    } else if (a == "--clock") {
      uint64_t t;
      if (!need(i, a, &v)) return false;
      if (!ParseMoment(v, &t)) { *error = "--clock wants a moment YYYY-MM-DDTHH:MM:SS, got '" + v + "'"; return false; }
      o->clockTicks = t;
    } else if (a == "--rewarded") {
      if (!need(i, a, &v)) return false;
      // Refused here because RegisterScenes falls back to ready for a mode it cannot parse, which
      // would hide a typing mistake.
      if (v != "ready" && v != "never" && v != "fail") { *error = "--rewarded wants ready, never or fail, got '" + v + "'"; return false; }
      o->rewarded = v;
    } else if (a == "--interstitial") {
      if (!need(i, a, &v)) return false;
      if (v != "ready" && v != "never") { *error = "--interstitial wants ready or never, got '" + v + "'"; return false; }
      o->interstitial = v;
    } else if (a == "--model-service") {
      // Uses need rather than needPath, so an empty address is accepted.
      if (!need(i, a, &o->modelService)) return false;
    } else if (a == "--size") {
      if (!need(i, a, &v)) return false;
      uint64_t w = 0, h = 0;
      size_t x = v.find_first_of("xX");
      // "540x960" splits at index 3 into 540 and 960. The npos test comes first because x + 1
      // would otherwise wrap to 0. "540x" leaves an empty height and "1x2x3" a height of "2x3";
      // ParseDigits refuses both.
      if (x == std::string::npos || !ParseDigits(v.substr(0, x), &w) || !ParseDigits(v.substr(x + 1), &h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        *error = "--size wants WIDTHxHEIGHT, got '" + v + "'";
        return false;
      }
      o->width = int(w);
      o->height = int(h);
    } else {
      *error = "unknown flag '" + a + "'";
      return false;
    }
  }
  // Checked after the loop because the two flags may come in either order. The clash is refused
  // even when no --screenshot is given.
  if (o->untilMenu && o->screenshotAtGiven) {
    *error = "--at and --until-menu both choose the screenshot's frame; give one of them";
    return false;
  }
  if (o->untilMenu && o->showcase) {
    *error = "--until-menu waits for the game's main menu, which the showcase does not have";
    return false;
  }
  return true;
}

}  // namespace sb::app
