#include <gtest/gtest.h>

#include "app/options.h"

using sb::app::Options;
using sb::app::ParseOptions;

TEST(Options, AcceptsEveryDocumentedFlag) {
  Options o;
  std::string err;
  ASSERT_TRUE(ParseOptions({"--headless", "--dt", "0.02", "--seconds", "3", "--seed", "7", "--script", "s.txt",
                            "--autoplay", "--trace", "-", "--profile-dir", "/tmp/p", "--screenshot", "a.png",
                            "--at", "2.5", "--offline", "--rewarded", "fail", "--interstitial", "never",
                            "--model-service", "http://127.0.0.1:9", "--fullscreen", "--size", "720x1280"},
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
  EXPECT_EQ(o.modelService, "http://127.0.0.1:9");
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
}

TEST(Options, AcceptsTheFrameTimeBounds) {
  for (const char* dt : {"0.0001", "1"}) {
    Options o;
    std::string err;
    EXPECT_TRUE(ParseOptions({"--dt", dt}, &o, &err)) << dt << ": " << err;
  }
}

TEST(Options, RejectsBadFlagsAndValues) {
  const std::vector<std::vector<std::string>> bad = {
      {"--nope"},           {"--dt"},           {"--dt", "0"},         {"--dt", "abc"},
      {"--seconds", "-1"},  {"--seed", "-3"},   {"--seed", "1.5"},     {"--rewarded", "maybe"},
      {"--interstitial", "fail"}, {"--size", "12"}, {"--size", "10x10"}, {"--at", "nan"},
      // A frame time so small that run time never advances would hang the run.
      {"--dt", "1e-300"},   {"--dt", "1e-9"},   {"--dt", "0.00009"},   {"--dt", "1.5"},
      {"--size", "100x100x"}, {"--size", "100x100 "}, {"--size", "+100x100"}, {"--size", "x100"},
      // An empty path would silently mean no script, no trace, or the real profile folders.
      {"--script", ""},     {"--trace", ""},    {"--profile-dir", ""}, {"--screenshot", ""},
  };
  for (const auto& args : bad) {
    Options o;
    std::string err;
    EXPECT_FALSE(ParseOptions(args, &o, &err)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(err.empty());
  }
}
