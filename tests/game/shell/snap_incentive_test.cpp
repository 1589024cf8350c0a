// The Snap login incentive across scene reloads: offered once per install after a round one,
// never to an avatar-linked profile; an incentivised login pays once.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "game/shell/snap_incentive.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

struct GameSnapIncentive : ::testing::Test {
  test::TestPrefs store;
  AudioManager flags;  // only its cross-scene flags are used here
  Economy economy{Profile(store)};
  MemoryStateFolder folder;
  TrackingManager tracking{&folder};
  // A fresh director per scene start, the flags carried over as the audio manager carries them.
  SnapIncentive::Startup StartScene() { return SnapIncentive(flags, economy, tracking).StartupSteps(); }
};

TEST_F(GameSnapIncentive, OfferedOnceAfterAFinishedRoundOne) {
  EXPECT_FALSE(StartScene().showSnapLogin) << "no round one yet";
  SnapIncentive(flags, economy, tracking).FirstGameCompleted();
  EXPECT_TRUE(StartScene().showSnapLogin) << "the start-up after the retry offers it";
  EXPECT_FALSE(flags.firstGameDone);
  EXPECT_FALSE(StartScene().showSnapLogin);
  SnapIncentive(flags, economy, tracking).FirstGameCompleted();
  EXPECT_FALSE(StartScene().showSnapLogin) << "once per install";
}

TEST_F(GameSnapIncentive, NeverOfferedToAnAvatarLinkedProfile) {
  economy.GetProfile().SetDownloadedBit(1);
  economy.GetProfile().SetBitString(Files::Join(Paths::Cache(), "authenticatedBitmoji.glb"));
  SnapIncentive(flags, economy, tracking).FirstGameCompleted();
  EXPECT_FALSE(StartScene().showSnapLogin);
  EXPECT_FALSE(store.HasKey(keys::SnapScreen));
}

TEST_F(GameSnapIncentive, AnIncentivisedLoginPaysExactlyOnce) {
  {
    SnapIncentive s(flags, economy, tracking);
    s.StartIncentivizedLogin();
    EXPECT_TRUE(s.IsLoginThroughIncentive());
    s.CompleteIncentivizedLogin();  // the login handler, then the scene reloads
  }
  auto first = StartScene();
  EXPECT_TRUE(first.paidIncentive);
  EXPECT_TRUE(first.firstTimeBitmojiLoaded);
  EXPECT_EQ(economy.GetCoins(), 500);
  auto second = StartScene();
  EXPECT_FALSE(second.paidIncentive);
  EXPECT_FALSE(second.firstTimeBitmojiLoaded);
  EXPECT_EQ(economy.GetCoins(), 500);
  EXPECT_EQ(*folder.ReadText("analytics.jsonl"), TrackingManager::EventLine(0.0, "IncentiveButtonClicked", "1") + "\n");
}

TEST_F(GameSnapIncentive, ANormalLoginWelcomesWithoutPaying) {
  SnapIncentive(flags, economy, tracking).NormalLogin();
  auto s = StartScene();
  EXPECT_TRUE(s.firstTimeBitmojiLoaded);
  EXPECT_FALSE(s.paidIncentive);
  EXPECT_EQ(economy.GetCoins(), 0);
  EXPECT_FALSE(StartScene().firstTimeBitmojiLoaded);
}

}  // namespace
}  // namespace sb::game
