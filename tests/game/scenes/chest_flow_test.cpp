// The coin fly-ins and the chest panel in the real game scene: the Snap incentive's coins fly to
// the main menu's coin badge, and the chest panel the director shows pays into the profile and
// shows the balance.
#include "game/ui/chest_panel.h"
#include "game/ui/coins_reward.h"
#include "engine/ui/ui.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game::test {
namespace {

TEST_F(GameSceneTest, TheSnapIncentiveCoinsFlyToTheMenuCoinBadge) {
  LoadGame();
  RunFor(0.5);
  ASSERT_TRUE(gm()->incentiveReward);
  auto* fly = gm()->incentiveReward->Get<CoinsReward>();
  ASSERT_NE(fly, nullptr);
  ASSERT_TRUE(fly->destinaion);
  EXPECT_TRUE(fly->destinaion->IsChildOf(gm()->startPanel.Get()));
  int before = gm()->GetEconomy().GetCoins();
  gm()->RewardIncentiveCash();
  Frame();
  EXPECT_EQ(gm()->GetEconomy().GetCoins(), before + 500);
  EXPECT_EQ(fly->InFlight(), fly->amount);
  RunFor(1.5);
  EXPECT_EQ(fly->InFlight(), 0);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":25"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":15"}), size_t(fly->amount));
}

TEST_F(GameSceneTest, TheChestPanelPaysIntoTheProfileAndShowsTheBalance) {
  LoadGame();
  RunFor(0.5);
  arena()->hasKey = true;
  gm()->ContinueButton();
  RunFor(0.2);
  ASSERT_TRUE(gm()->chestPanel->ActiveSelf());
  auto* cpc = gm()->chestPanel->Get<ChestPanelController>();
  ASSERT_NE(cpc, nullptr);
  int before = gm()->GetEconomy().GetCoins();
  ASSERT_TRUE(Tap("ChestButton"));
  const int paid[3] = {50, 100, 0};
  ASSERT_GE(cpc->LastOption(), 0);
  int now = gm()->GetEconomy().GetCoins();
  EXPECT_EQ(now - before, paid[cpc->LastOption()]);
  Object* text = gm()->chestPanel->FindDeep("CoinsText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Get<Text>()->GetText(), std::to_string(now));
  RunFor(0.5);
  EXPECT_TRUE(TimeOf({"\"ev\":\"sound\"", "Cash"}).has_value());
}

}  // namespace
}  // namespace sb::game::test
