/*
 * Feeds lists of command-line words to ParseOptions and checks what comes back. Accepted lists are
 * read field by field from the Options they filled. Refused lists sit in tables, and each row is
 * parsed into a fresh Options and message string, so no row can pass on what an earlier one left
 * behind. A refusal has to return false and also leave a message that tells the user why.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "engine/platform/platform.h"
#include "game/minigames/registry.h"

using sb::app::Options;
using sb::app::ParseOptions;

TEST(Options, AcceptsEveryDocumentedFlag) {
  Options o;
  std::string err;
  // ASSERT, not EXPECT: the checks below dereference seconds, seed and clockTicks, which may hold
  // nothing if the parse stopped early.
  ASSERT_TRUE(ParseOptions({"--headless", "--dt", "0.02", "--seconds", "3", "--seed", "7", "--script", "s.txt",
                            "--autoplay", "--trace", "-", "--profile-dir", "/tmp/p", "--screenshot", "a.png",
                            "--at", "2.5", "--offline", "--rewarded", "fail", "--interstitial", "never",
                            "--model-service", "http://127.0.0.1:9", "--fullscreen", "--size", "720x1280",
                            "--clock", "2026-12-25T10:00:30", "--draw-every-frame"},
                           &o, &err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  EXPECT_DOUBLE_EQ(*o.seconds, 3);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.scriptPath, "s.txt");
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.tracePath, "-");
  EXPECT_EQ(o.profileDir, "/tmp/p");
  EXPECT_EQ(o.screenshotPath, "a.png");
  EXPECT_DOUBLE_EQ(o.screenshotAt, 2.5);
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.rewarded, "fail");
  EXPECT_EQ(o.interstitial, "never");
  // Both sides are tick counts, so the expected one is built from the same date and time fields
  // instead of a literal number.
  EXPECT_EQ(*o.clockTicks, sb::Device::TicksFromCivil(2026, 12, 25, 10, 0, 30));
  EXPECT_EQ(o.modelService, "http://127.0.0.1:9");
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.drawEveryFrame);
}

TEST(Options, AcceptsTheFrameTimeBounds) {
  // Both ends are inclusive. The next test holds the other side of each: 0.00009 and 1.5 are
  // refused.
  for (const char* dt : {"0.0001", "1"}) {
    Options o;
    std::string err;
    EXPECT_TRUE(ParseOptions({"--dt", dt}, &o, &err)) << dt << ": " << err;
  }
}

TEST(Options, RejectsBadFlagsAndValues) {
  // Each row is a whole argument list. "nan" needs its own row because it compares false with
  // every bound, so a check such as "below zero" alone would let it through. "fail" is a word for
  // --rewarded but not for --interstitial. The --until-menu and --at clash is listed in both
  // orders, since it must be found whichever flag comes first.
  const std::vector<std::vector<std::string>> bad = {
      {"--nope"},           {"--dt"},           {"--dt", "0"},         {"--dt", "abc"},
      {"--seconds", "-1"},  {"--seed", "-3"},   {"--seed", "1.5"},     {"--rewarded", "maybe"},
      {"--interstitial", "fail"}, {"--size", "12"}, {"--size", "10x10"}, {"--at", "nan"},
      // A frame time so small that run time never advances would hang the run.
      {"--dt", "1e-300"},   {"--dt", "1e-9"},   {"--dt", "0.00009"},   {"--dt", "1.5"},
      {"--size", "100x100x"}, {"--size", "100x100 "}, {"--size", "+100x100"}, {"--size", "x100"},
      // An empty path would silently mean no script, no trace, or the real profile folders.
      {"--script", ""},     {"--trace", ""},    {"--profile-dir", ""}, {"--screenshot", ""},
      // --until-menu picks the screenshot's frame itself, and the showcase has no menu.
      {"--until-menu", "--at", "2"}, {"--at", "2", "--until-menu"}, {"--until-menu", "--showcase"},
  };
  for (const auto& args : bad) {
    Options o;
    std::string err;
    // Some rows hold a single word, so args[1] is printed only when it exists.
    EXPECT_FALSE(ParseOptions(args, &o, &err)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(err.empty());
  }
}

// The game flags are checked against the game's own tables: the second-round games and the
// profile's keys with their kinds.
TEST(Options, RoundTwoAndPrefFlags) {
  using sb::game::GameType;
  using sb::game::PrefKind;
  Options o;
  std::string err;
  ASSERT_TRUE(ParseOptions({"--round-two", "punchall", "--pref", "Coins=-40", "--pref", "LastFillGames=0.5",
                            "--pref", "NameField=Al=Bo", "--pref", "DanceSaved=", "--pref", "Speed Up=1",
                            "--pref", "hats3=1"},
                           &o, &err))
      << err;
  EXPECT_EQ(o.roundTwo, GameType::punchall);
  ASSERT_EQ(o.prefs.size(), 6u);
  // The kind comes from the key, not from how the value looks: "Coins=1.5" is refused below
  // instead of turning into a Float.
  EXPECT_EQ(o.prefs[0].kind, PrefKind::Int);
  EXPECT_EQ(o.prefs[0].intValue, -40);
  EXPECT_EQ(o.prefs[1].kind, PrefKind::Float);
  EXPECT_FLOAT_EQ(o.prefs[1].floatValue, 0.5f);
  EXPECT_EQ(o.prefs[2].kind, PrefKind::String);
  EXPECT_EQ(o.prefs[2].key, "NameField");
  EXPECT_EQ(o.prefs[2].text, "Al=Bo");  // split at the first '='
  // Nothing after the '=' is a valid value for a text key, while "Coins=" is refused below because
  // an Int key needs digits.
  EXPECT_EQ(o.prefs[3].text, "");
  EXPECT_EQ(o.prefs[4].key, "Speed Up");  // a power-up's unlock key
  EXPECT_EQ(o.prefs[5].kind, PrefKind::Int);

  struct Bad {
    std::vector<std::string> args;
    std::string says;  // part of the message
  };
  // Keys and game names are case-sensitive, hence the "coins" and "PunchAll" rows. 99999999999 is
  // all digits but does not fit 32 bits (at most 2147483647), and "inf" is refused although the C
  // library's number parsers accept it.
  const Bad bad[] = {
      {{"--round-two", "nope"}, "punchall"},  // the message lists the games
      {{"--round-two", "PunchAll"}, "punchall"},
      {{"--round-two"}, "needs a value"},
      {{"--pref", "Coins"}, "KEY=VALUE"},
      {{"--pref", "=5"}, "KEY=VALUE"},
      {{"--pref", "coins=5"}, "no key 'coins'"},
      {{"--pref", "Nope=1"}, "no key 'Nope'"},
      {{"--pref", "Coins=1.5"}, "whole number"},
      {{"--pref", "Coins="}, "whole number"},
      {{"--pref", "Coins= 1"}, "whole number"},
      {{"--pref", "Coins=99999999999"}, "whole number"},
      {{"--pref", "LastFillGames=abc"}, "a number"},
      {{"--pref", "LastFillGames=inf"}, "a number"},
      {{"--clock", "2026-13-01T10:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--clock", "2026-02-29T10:00"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--clock", "2026-12-25 10:00:61"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--clock", "2026-12-25T10"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--clock", "0000-01-01T00:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
  };
  for (const Bad& b : bad) {
    Options bo;
    std::string berr;
    EXPECT_FALSE(ParseOptions(b.args, &bo, &berr)) << b.args.back();
    // Only a fragment is matched, so the wording around it may change freely.
    EXPECT_NE(berr.find(b.says), std::string::npos) << b.args.back() << ": " << berr;
  }
  // A game that has a place in the table but no builder yet is refused as well.
  for (const sb::game::RoundTwoGame& g : sb::game::RoundTwoGames()) {
    // Games with a builder are skipped, so once every entry has one this loop checks nothing.
    if (g.build) continue;
    Options bo;
    std::string berr;
    EXPECT_FALSE(ParseOptions({"--round-two", std::string(g.traceName)}, &bo, &berr)) << g.traceName;
    EXPECT_NE(berr.find("not built yet"), std::string::npos) << berr;
  }
}
