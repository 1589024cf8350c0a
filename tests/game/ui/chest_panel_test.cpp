// The chest panel and the coin fly-in, in a test scene with a recording host: the key opens one
// chest and pays the drawn reward, the advert key re-opens only closed chests, the last chest
// leaves by itself, no thanks leaves, the get-key button follows the advert's readiness, a chest
// without rewards opens empty, and the coin fly-in's copies, buzzes and landing place.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "game/scenes/chest_scene.h"
#include "game/ui/chest_panel.h"
#include "game/ui/coins_reward.h"
#include "game/ui/lc_panel.h"
#include "tests/game/ui/results_fixture.h"

namespace sb::game::test {
namespace {

struct ChestScene : ResultsScene {
  explicit ChestScene(uint64_t seed = 1) : ResultsScene(seed) {
    panel = BuildChestPanel(engine, canvas, &coinsText);
    cpc = panel->Get<ChestPanelController>();
  }
  void Show() {
    host.PanelActive(panel, true);
    engine.Frame(1.0 / 60.0);
  }
  Object* ChestAt(size_t i) const { return cpc->buttons[i].Get(); }
  ChestPanelButtonScript* Script(size_t i) const { return ChestAt(i)->Get<ChestPanelButtonScript>(); }
  bool Clickable(size_t i) const { return ChestAt(i)->Get<Button>()->interactable; }
  bool Shown(const ObjRef& o) const { return o && o->ActiveSelf(); }
  bool KeyButtonInteractable() const { return cpc->getKeyRVBtn->Get<Button>()->interactable; }
  int Coins() { return host.economy.GetCoins(); }
  int CountOf(int ms) const { return int(std::count(host.vibrations.begin(), host.vibrations.end(), ms)); }

  Object* panel = nullptr;
  ObjRef coinsText;
  ChestPanelController* cpc = nullptr;
};

TEST(ChestPanel, SceneHasThreeChestsEachWithTheThreeRewardsHiddenAndTheButtonsHidden) {
  ChestScene s;
  s.Show();
  ASSERT_EQ(s.cpc->buttons.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.ChestAt(i)->Name(), "ChestButton");
    EXPECT_EQ(s.Script(i)->cpc.Get(), s.cpc) << "the panel is the chest's grandparent";
    ASSERT_EQ(s.Script(i)->rewards.size(), 3u);
    for (auto& r : s.Script(i)->rewards) EXPECT_FALSE(r->ActiveSelf());
    EXPECT_TRUE(s.Clickable(i));
    EXPECT_EQ(s.ChestAt(i)->Get<Image>()->sprite.name, "chest_closed_color");
  }
  EXPECT_TRUE(s.Shown(s.cpc->keyGO));
  EXPECT_FALSE(s.Shown(s.cpc->getKeyRVBtn));
  EXPECT_FALSE(s.Shown(s.cpc->noThanksBtn));
  EXPECT_EQ(s.cpc->getKeyRVBtn->Name(), "GetKeyRVButton");
  EXPECT_EQ(s.cpc->noThanksBtn->Name(), "ChestPanelNoThanks");
  EXPECT_GE(s.host.balanceRefreshes, 1);
}

// Each option pays its own amount: the piles 50 and 100, the hat nothing. Seeds are tried until
// every option has been drawn once.
TEST(ChestPanel, FirstClickPaysTheDrawnOptionShowsItAndLocksTheOtherChests) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed < 60 && seen.size() < 3; ++seed) {
    ChestScene s(seed);
    s.Show();
    int before = s.Coins();
    ASSERT_TRUE(s.Tap("ChestButton"));
    int option = s.cpc->LastOption();
    ASSERT_GE(option, 0);
    ASSERT_LT(option, 3);
    seen.insert(option);
    const int paid[3] = {50, 100, 0};
    EXPECT_EQ(s.Coins() - before, paid[option]) << "option " << option;
    EXPECT_TRUE(s.Script(0)->isOpened);
    EXPECT_TRUE(s.cpc->keyUsed);
    // Gold shows inside only when gold is paid; the chest that pays nothing opens empty.
    EXPECT_EQ(s.ChestAt(0)->Get<Image>()->sprite.name, paid[option] > 0 ? "chest_open_color" : "chest_empty_color");
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(s.Script(0)->rewards[r]->ActiveSelf(), int(r) == option);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(s.Clickable(i)) << i;
    EXPECT_FALSE(s.Shown(s.cpc->keyGO));
    EXPECT_TRUE(s.Shown(s.cpc->getKeyRVBtn));
    EXPECT_TRUE(s.Shown(s.cpc->noThanksBtn));
    // "Cash" follows 0.3 s later.
    EXPECT_TRUE(s.host.sounds.empty());
    s.Run(0.25);
    EXPECT_TRUE(s.host.sounds.empty());
    s.Run(0.1);
    EXPECT_EQ(s.host.sounds, std::vector<std::string>{"Cash"});
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ChestPanel, AClickWhileTheKeyIsUsedDoesNothing) {
  ChestScene s;
  s.Show();
  ASSERT_TRUE(s.Tap("ChestButton"));
  int coins = s.Coins();
  size_t buzzes = s.host.vibrations.size();
  EXPECT_FALSE(s.Tap("ChestButton")) << "the other chests are locked";
  // Even a direct click leaves the chest shut: not opened, nothing shown, no coins, no fly-in.
  s.Script(1)->OnClick();
  EXPECT_FALSE(s.Script(1)->isOpened);
  for (auto& r : s.Script(1)->rewards) EXPECT_FALSE(r->ActiveSelf());
  EXPECT_EQ(s.Coins(), coins);
  EXPECT_EQ(s.host.vibrations.size(), buzzes);
  EXPECT_EQ(s.ChestAt(1)->Get<Image>()->sprite.name, "chest_closed_color");
  // The opened chest ignores a second click too.
  s.Script(0)->OnClick();
  EXPECT_EQ(s.Coins(), coins);
}

TEST(ChestPanel, TheAdvertKeyReopensOnlyTheClosedChests) {
  ChestScene s;
  s.Show();
  ASSERT_TRUE(s.Tap("ChestButton"));
  ASSERT_TRUE(s.Tap("GetKeyRVButton"));
  EXPECT_EQ(s.host.rewardedEvents, std::vector<std::string>{"GetKeyRV+RV"});
  EXPECT_FALSE(s.cpc->keyUsed);
  EXPECT_FALSE(s.Clickable(0));
  EXPECT_TRUE(s.Clickable(1));
  EXPECT_TRUE(s.Clickable(2));
  EXPECT_TRUE(s.Shown(s.cpc->keyGO));
  EXPECT_FALSE(s.Shown(s.cpc->getKeyRVBtn));
  EXPECT_FALSE(s.Shown(s.cpc->noThanksBtn));
  // The new key opens the next chest and pays again.
  int before = s.Coins();
  ASSERT_TRUE(s.Tap("ChestButton"));
  EXPECT_TRUE(s.Script(1)->isOpened);
  EXPECT_FALSE(s.Script(2)->isOpened);
  const int paid[3] = {50, 100, 0};
  EXPECT_EQ(s.Coins() - before, paid[s.cpc->LastOption()]);
}

TEST(ChestPanel, AFailedKeyAdvertGrantsNothing) {
  ChestScene s;
  s.Show();
  ASSERT_TRUE(s.Tap("ChestButton"));
  s.host.rewardedSucceeds = false;
  ASSERT_TRUE(s.Tap("GetKeyRVButton"));
  EXPECT_TRUE(s.cpc->keyUsed);
  EXPECT_FALSE(s.Clickable(1));
  EXPECT_TRUE(s.Shown(s.cpc->noThanksBtn));
}

TEST(ChestPanel, OpeningTheLastChestLeavesOneSecondLater) {
  ChestScene s;
  s.Show();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(s.Tap("ChestButton")) << i;
    if (i < 2) {
      ASSERT_TRUE(s.Tap("GetKeyRVButton")) << i;
    }
  }
  EXPECT_TRUE(s.cpc->AllOpened());
  EXPECT_FALSE(s.Shown(s.cpc->getKeyRVBtn));
  EXPECT_FALSE(s.Shown(s.cpc->noThanksBtn));
  double opened = s.engine.GetTime().unscaledTime;
  s.RunUntil([&] { return s.host.Count("ChestPanelNoThanks") > 0; }, 3);
  ASSERT_EQ(s.host.Count("ChestPanelNoThanks"), 1);
  EXPECT_NEAR(s.host.TimeOf("ChestPanelNoThanks") - opened, 1.0, 0.05);
  EXPECT_EQ(s.host.vibrations.back(), 15);
  s.Run(1.5);
  EXPECT_EQ(s.host.Count("ChestPanelNoThanks"), 1) << "it leaves once";
}

TEST(ChestPanel, NoThanksBuzzesRefreshesAndAsksTheDirectorToReload) {
  ChestScene s;
  s.Show();
  ASSERT_TRUE(s.Tap("ChestButton"));
  s.host.vibrations.clear();
  int refreshes = s.host.balanceRefreshes;
  ASSERT_TRUE(s.Tap("ChestPanelNoThanks"));
  EXPECT_EQ(s.host.vibrations, std::vector<int>{15});
  EXPECT_GT(s.host.balanceRefreshes, refreshes);
  EXPECT_EQ(s.host.Count("ChestPanelNoThanks"), 1);
}

TEST(ChestPanel, WithoutAReadyAdvertTheKeyButtonWaitsAndIsCheckedEverySecond) {
  ChestScene s;
  s.host.rewardedReady = false;
  s.Show();
  EXPECT_FALSE(s.KeyButtonInteractable());
  ASSERT_TRUE(s.Tap("ChestButton"));
  EXPECT_TRUE(s.Shown(s.cpc->getKeyRVBtn));
  EXPECT_FALSE(s.KeyButtonInteractable());
  EXPECT_FALSE(s.Tap("GetKeyRVButton"));
  s.Run(2.2);
  EXPECT_FALSE(s.KeyButtonInteractable());
  s.host.rewardedReady = true;
  s.Run(0.5);  // the next check is at most a second away
  s.Run(0.55);
  EXPECT_TRUE(s.KeyButtonInteractable());
  ASSERT_TRUE(s.Tap("GetKeyRVButton"));
  // After that key no video is left: the button waits again until one is.
  s.host.rewardedReady = false;
  s.cpc->CheckRV();
  EXPECT_FALSE(s.KeyButtonInteractable());
  s.host.rewardedReady = true;
  s.Run(1.1);
  EXPECT_TRUE(s.KeyButtonInteractable());
}

TEST(ChestPanel, AChestWithoutRewardsOpensEmptyWithAWarning) {
  ChestScene s;
  s.Show();
  s.Script(0)->rewards.clear();
  int coins = s.Coins();
  ASSERT_TRUE(s.Tap("ChestButton"));
  EXPECT_TRUE(s.Script(0)->isOpened);
  EXPECT_TRUE(s.cpc->keyUsed);
  EXPECT_EQ(s.cpc->LastOption(), -1);
  EXPECT_EQ(s.Coins(), coins);
  EXPECT_EQ(s.ChestAt(0)->Get<Image>()->sprite.name, "chest_empty_color");
  EXPECT_TRUE(s.quiet.Has("chest: chest 'ChestButton' has no rewards"));
  EXPECT_TRUE(s.Shown(s.cpc->noThanksBtn));
}

TEST(ChestPanel, ShowingItAgainStartsFresh) {
  ChestScene s;
  s.Show();
  ASSERT_TRUE(s.Tap("ChestButton"));
  s.host.PanelActive(s.panel, false);
  s.Show();
  EXPECT_FALSE(s.cpc->keyUsed);
  EXPECT_TRUE(s.Shown(s.cpc->keyGO));
  EXPECT_FALSE(s.Shown(s.cpc->noThanksBtn));
  EXPECT_EQ(s.ChestAt(0)->Get<Image>()->sprite.name, "chest_closed_color");
}

// ---- the coin fly-in ----------------------------------------------------------------------------

struct FlyScene : ResultsScene {
  FlyScene() {
    // The widget and the destination sit under different parents, offset and scaled apart.
    Object* a = UiBuild::Node(canvas, "PanelA", {0.5f, 0.5f}, {-200, 300}, {400, 400});
    widget = UiBuild::Node(a, "Widget", {0.5f, 0.5f}, {50, 40}, {120, 120});
    Object* b = UiBuild::Node(canvas, "PanelB", {0, 0}, {100, 80}, {300, 200});
    b->SetLocalScale({1.5f, 1.5f, 1});
    destination = UiBuild::Node(b, "Badge", {0, 0.5f}, {40, 0}, {80, 80});
    container = UiBuild::Stretch(canvas, "Coins", 0);
    engine.Frame(1.0 / 60.0);
    fly = widget->Add<CoinsReward>();
    fly->destinaion = destination;
    fly->parent = container;
    fly->amount = 9;
    fly->xYOffset = 60;
    engine.Frame(1.0 / 60.0);
  }
  Object* widget = nullptr;
  Object* destination = nullptr;
  Object* container = nullptr;
  CoinsReward* fly = nullptr;
};

TEST(CoinFlyIn, CopiesFlyFromTheWidgetToTheDestinationAndAreRemoved) {
  FlyScene s;
  s.fly->Animate();
  ASSERT_EQ(s.container->ChildCount(), 9u);
  EXPECT_EQ(s.host.vibrations, std::vector<int>{25});
  Vec2 from = s.widget->Get<RectTransform>()->WindowPosition();
  Vec2 to = s.destination->Get<RectTransform>()->WindowPosition();
  for (Object* c : s.container->Children()) {
    Vec2 at = c->Get<RectTransform>()->WindowPosition();
    EXPECT_NEAR(at.x, from.x, 0.5f);
    EXPECT_NEAR(at.y, from.y, 0.5f);
    EXPECT_FLOAT_EQ(c->LocalPosition().z, 100.0f);
  }
  // Follow every copy with small steps; the last place each had before going is the badge.
  std::map<Object*, Vec2> last;
  while (s.container->ChildCount() > 0 && s.engine.GetTime().unscaledTime < 3) {
    for (Object* c : s.container->Children())
      if (!c->IsDestroying()) last[c] = c->Get<RectTransform>()->WindowPosition();
    s.engine.Frame(1.0 / 480.0);
  }
  EXPECT_EQ(s.container->ChildCount(), 0u);
  EXPECT_EQ(s.fly->InFlight(), 0);
  ASSERT_EQ(last.size(), 9u);
  for (auto& [coin, at] : last) {
    EXPECT_NEAR(at.x, to.x, 6.0f);
    EXPECT_NEAR(at.y, to.y, 6.0f);
  }
  std::vector<int> want(10, 15);
  want[0] = 25;
  EXPECT_EQ(s.host.vibrations, want);
  EXPECT_LE(s.engine.GetTime().unscaledTime, 1.15) << "0.6 s out and 0.5 s in at most";
}

TEST(CoinFlyIn, WithoutADestinationTheCoinsBurstAndFadeWhereTheyAre) {
  FlyScene s;
  s.fly->destinaion = ObjRef();
  s.fly->Animate();
  Vec2 from = s.widget->Get<RectTransform>()->WindowPosition();
  float scale = s.canvas->Get<Canvas>()->Scale();
  s.Run(0.5);
  ASSERT_EQ(s.container->ChildCount(), 9u) << "0.3 s out and 0.25 s of fading at the least";
  for (Object* c : s.container->Children()) {
    Vec2 at = c->Get<RectTransform>()->WindowPosition();
    // Within the burst (the back-out ease overshoots a little), never off towards a badge.
    EXPECT_LE(std::abs(at.x - from.x), 60 * scale * 1.15f + 1);
    EXPECT_LE(std::abs(at.y - from.y), (60 + 60) * scale * 1.15f + 1);
  }
  // Each copy has faded out by the time it goes.
  std::map<Object*, float> alpha;
  while (s.container->ChildCount() > 0 && s.engine.GetTime().unscaledTime < 3) {
    for (Object* c : s.container->Children())
      if (auto* g = c->Get<CanvasGroup>(); g && !c->IsDestroying()) alpha[c] = g->alpha;
    s.engine.Frame(1.0 / 240.0);
  }
  EXPECT_EQ(s.container->ChildCount(), 0u);
  ASSERT_EQ(alpha.size(), 9u);
  for (auto& [c, a] : alpha) EXPECT_LT(a, 0.05f);
  EXPECT_EQ(s.host.vibrations.front(), 25);
  EXPECT_EQ(s.host.vibrations.size(), 10u);
}

TEST(CoinFlyIn, NothingFliesForNoCoinsButTheBuzz) {
  for (int amount : {0, -3}) {
    FlyScene s;
    s.fly->amount = amount;
    s.fly->Animate();
    EXPECT_EQ(s.container->ChildCount(), 0u) << amount;
    s.Run(1.2);
    EXPECT_EQ(s.host.vibrations, std::vector<int>{25}) << amount;
  }
}

TEST(CoinFlyIn, PlaysOnStartWhenAsked) {
  FlyScene s;
  Object* w = UiBuild::Node(s.canvas, "Incentive", {0.5f, 0.5f}, {0, 0}, {100, 100});
  w->SetActive(false);
  auto* f = w->Add<CoinsReward>();
  f->parent = s.container;
  f->destinaion = s.destination;
  f->amount = 4;
  f->callOnStart = true;
  s.engine.Frame(1.0 / 60.0);
  EXPECT_EQ(s.container->ChildCount(), 0u) << "hidden: not started";
  w->SetActive(true);
  s.engine.Frame(1.0 / 60.0);
  EXPECT_EQ(s.container->ChildCount(), 4u);
}

// The level-complete panel's payment sends coins from the reward strip to its coin badge.
TEST(CoinFlyIn, TheRoundOnePaymentFliesCoinsToThePanelsBadge) {
  ResultsScene s;
  Object* p = s.panels.levelCompletePanel;
  s.host.PanelActive(p, true);
  size_t before = p->ChildCount();
  s.Run(0.2);
  EXPECT_GE(p->ChildCount(), before + 12) << "the coins fly under the panel";
  EXPECT_GE(std::count(s.host.vibrations.begin(), s.host.vibrations.end(), 25), 1);
  s.Run(2.6);  // the points follow a second later and land too
  EXPECT_EQ(p->ChildCount(), before);
  EXPECT_EQ(std::count(s.host.vibrations.begin(), s.host.vibrations.end(), 25), 2);
  EXPECT_EQ(std::count(s.host.vibrations.begin(), s.host.vibrations.end(), 15), 12 + 6);
  ASSERT_EQ(s.panels.coinsTexts.size(), 3u);
  ASSERT_EQ(s.panels.pointsTexts.size(), 3u);
}

// The triple-coins advert's bonus bursts from the button (the caption's grandparent).
TEST(CoinFlyIn, TheTripleCoinsBonusBurstsFromItsButton) {
  ResultsScene s;
  Object* p = s.panels.levelCompletePanelRoundTwo;
  s.host.PanelActive(p, true);
  s.Run(2.5);  // the payment's own coins have landed
  auto* lc = p->Get<LCPanelController>();
  Object* button = lc->rvText->Parent()->Parent();
  EXPECT_EQ(button, lc->claimRVBtn.Get());
  auto* fly = button->Get<CoinsReward>();
  ASSERT_NE(fly, nullptr);
  ASSERT_TRUE(s.Tap("TripleCoinsRV"));
  EXPECT_EQ(fly->InFlight(), 15);
  s.Run(1.2);
  EXPECT_EQ(fly->InFlight(), 0);
}

}  // namespace
}  // namespace sb::game::test
