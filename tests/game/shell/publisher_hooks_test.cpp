// The director's advert and analytics calls: event names and values, the level advance, the
// SnapUser variants and the rewarded buttons.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "game/shell/publisher_hooks.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

// Drives the director through a GameApplication and a TrackingManager and checks what reaches the
// trace, the state folder and the level counter. A presented advert ends only when a test calls
// card.End, so the state before and after its close can be checked separately. The level number
// lives in the app, while events go through the tracking manager to both the trace and
// analytics.jsonl. Declaration order matters: the store and folder come before the objects built
// on them, and SetUp loads the app before a test makes its director.
struct GamePublisherHooks : ::testing::Test {
  test::TestPrefs store;
  MemoryStateFolder folder;
  test::ManualCard card;
  Engine engine;  // the trace lines go to it
  // Must follow the engine: a capture made while an engine runs taps that engine's trace, but one
  // made earlier would hold a separate trace the engine never writes to.
  test::TraceCapture trace;
  GameApplication app{folder};
  TrackingManager tracking{&folder};
  Profile profile{store};

  void SetUp() override {
    app.SetAdvertCard(&card);
    app.Load();
  }
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& l : trace.Lines("\"ev\":\"analytics\"")) {
      // Keeps the tail from the name field to the closing brace, so whatever precedes the name
      // drops out and the rest can be compared with Ev. substr throws if the field is missing.
      auto n = l.find("\"name\":");
      out.push_back(l.substr(n));
    }
    return out;
  }
  static std::string Ev(std::string_view name, std::string_view value) {
    return "\"name\":\"" + std::string(name) + "\",\"value\":\"" + std::string(value) + "\"}";
  }
};

TEST_F(GamePublisherHooks, StartAndWinReportTheLevelAndAdvanceIt) {
  PublisherHooks hooks(app, tracking, profile);
  hooks.StartLevel();
  // With false no advert is shown, so the level goes from 1 to 2 at once; the completed event
  // still carries the level that was won.
  hooks.WinLevel(false);
  EXPECT_EQ(app.GetLevelNumber(), 2);
  EXPECT_EQ(profile.GetLastUnlockedGroundRange(), 1);
  hooks.StartLevel();
  EXPECT_EQ(Events(), (std::vector<std::string>{Ev("level_attempts_1", "Level_1"), Ev("completed_level_1", "Level_1"),
                                                Ev("level_attempts_2", "Level_2")}));
  EXPECT_EQ(hooks.GetCurrentLevel(), 1);
  EXPECT_NE(folder.ReadText("analytics.jsonl")->find("\"name\":\"completed_level_1\""), std::string::npos);
}

TEST_F(GamePublisherHooks, WinWithAdvertsAdvancesWhenTheInterstitialCloses) {
  PublisherHooks hooks(app, tracking, profile);
  hooks.WinLevel(true);
  EXPECT_EQ(card.presented, 1);
  EXPECT_EQ(card.lastKind, AdvertKind::interstitial);
  EXPECT_EQ(app.GetLevelNumber(), 1) << "not before the advert is over";
  // The advance waits in the callback held by the card. End clears that callback before running
  // it, so a second End would do nothing.
  card.End(true);
  EXPECT_EQ(app.GetLevelNumber(), 2);
  EXPECT_EQ(Events().back(), Ev("InterstitialNoSnapUser", "1"));
}

TEST_F(GamePublisherHooks, InterstitialEventNamesTheAvatarLinkedProfile) {
  PublisherHooks hooks(app, tracking, profile);
  profile.SetDownloadedBit(1);
  profile.SetBitString(Files::Join(Paths::Cache(), "authenticatedBitmoji.glb"));
  hooks.LevelFail();
  card.End(true);
  EXPECT_EQ(Events(), std::vector<std::string>{Ev("InterstitialSnapUser", "1")});

  // Not ready: no event, but the interstitial is still requested (and reports its failure).
  app.SetAdvertSettings({RewardedMode::ready, InterstitialMode::never});
  hooks.ShowInterstitial();
  EXPECT_EQ(Events().size(), 1u);
  EXPECT_EQ(trace.Lines("\"kind\":\"interstitial\",\"op\":\"fail\"").size(), 1u);
}

TEST_F(GamePublisherHooks, ARewardedButtonPaysOnlyForAVideoWatchedToTheEnd) {
  PublisherHooks hooks(app, tracking, profile);
  int paid = 0;
  ASSERT_TRUE(hooks.RewardedButton(events::TripleCoinsLCPanelRV, true, [&] { ++paid; }));
  card.End(false);  // closed early
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(Events().empty());

  ASSERT_TRUE(hooks.GetCoinsShopRV([&] { ++paid; }));
  card.End(true);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{Ev("GetCoinsShopRV", "1"), Ev("RVNoSnapUser", "1")}));

  app.SetAdvertSettings({RewardedMode::fail, InterstitialMode::ready});
  // In fail mode the button still returns true, yet neither a card nor a payment follows; in never
  // mode the request itself is refused with false.
  EXPECT_TRUE(hooks.RewardedButton(events::StartBiggerRV, true, [&] { ++paid; }));
  app.SetAdvertSettings({RewardedMode::never, InterstitialMode::ready});
  EXPECT_FALSE(hooks.GetKey([&] { ++paid; }));
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(card.presented, 2) << "a failing or missing video shows no card";
}

TEST_F(GamePublisherHooks, SkipLevelNeedsKnownReadinessAndWinsTheMatch) {
  PublisherHooks hooks(app, tracking, profile);
  EXPECT_FALSE(hooks.SkipLevel()) << "readiness not checked yet";
  // SkipLevel goes by the director's own readiness flag, which this call fills in; until then it
  // refuses even when a video could be shown.
  hooks.CheckRewardedAds();
  ASSERT_TRUE(hooks.hasRewardedAds);
  ASSERT_TRUE(hooks.SkipLevel());
  card.End(true);
  EXPECT_EQ(app.GetLevelNumber(), 2);
  auto ev = Events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0], Ev("SkippedLevelRV", "1"));
  EXPECT_EQ(ev[1], Ev("RVNoSnapUser", "1"));
  EXPECT_EQ(ev[2], Ev("completed_level_1", "Level_1"));
}

TEST_F(GamePublisherHooks, ReadinessFollowsTheLoadedCallbackUntilTheLastLevel) {
  GameApplication shortList(folder, {RewardedMode::never, InterstitialMode::ready}, 2);
  shortList.SetAdvertCard(&card);
  shortList.Load();
  PublisherHooks hooks(shortList, tracking, profile);
  int changes = 0;
  hooks.onRewardedReadyChanged = [&] { ++changes; };
  hooks.RegisterRewardedAds();
  shortList.SetAdvertSettings({RewardedMode::ready, InterstitialMode::ready});
  EXPECT_TRUE(hooks.hasRewardedAds);
  EXPECT_EQ(changes, 1);

  hooks.WinLevel(false);  // level 1 -> 2
  hooks.WinLevel(false);  // no level left: the callback is dropped
  EXPECT_EQ(shortList.GetLevelNumber(), 2);
  // Readiness goes off and on again, so a callback that was still registered would push the count
  // above 1.
  shortList.SetAdvertSettings({RewardedMode::never, InterstitialMode::ready});
  shortList.SetAdvertSettings({RewardedMode::ready, InterstitialMode::ready});
  EXPECT_EQ(changes, 1);
}

TEST_F(GamePublisherHooks, ACallbackAfterTheDirectorIsGoneIsDropped) {
  int paid = 0;
  {
    PublisherHooks hooks(app, tracking, profile);
    hooks.RewardedButton(events::GetKeyRV, true, [&] { ++paid; });
  }
  card.End(true);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(Events().empty());

  {
    PublisherHooks hooks(app, tracking, profile);
    // The director dies with the interstitial still open. The level step must therefore not depend
    // on it: closing the advert still takes the app from 1 to 2.
    hooks.NextLevel();
  }
  card.End(true);
  EXPECT_EQ(app.GetLevelNumber(), 2) << "the publisher level still advances";
}

}  // namespace
}  // namespace sb::game
