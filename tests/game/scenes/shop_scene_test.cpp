// The shop in the game scene: opened from the main menu and from the round-two level-complete
// panel, buying and selecting by button presses, the highlight and price tags, the lobby
// avatar's dance, and the way back to whichever panel opened it.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "game/shell/shop_items.h"
#include "game/ui/lc_panel.h"
#include "game/ui/result_widgets.h"
#include "game/ui/shop.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game {
namespace {

class ShopSceneTest : public test::GameSceneTest {
 protected:
  void Menu(int32_t coins) {
    prefs.SetInt("Tutorial", 1);
    prefs.SetInt("Coins", coins);
    LoadGame();
    RunFor(0.5);
  }
  Object* Named(const std::string& name) const {
    for (Object* r : engine->Roots()) {
      if (r->Name() == name) return r;
      if (Object* o = r->FindDeep(name)) return o;
    }
    return nullptr;
  }
  bool Shows(const std::string& name) const {
    Object* o = Named(name);
    return o && o->ActiveInHierarchy();
  }
  ShopController* shop() const {
    Object* p = Named("shopPanel");
    return p ? p->Get<ShopController>() : nullptr;
  }
  ShopItemButtonScript* item(int id) const { return shop()->hats[size_t(id)].Get(); }
  bool Ticked(int id) const { return item(id)->tickImage->ActiveSelf(); }
  Color TagColor(int id) const { return item(id)->priceTag->Get<Graphic>()->color; }
  std::string DanceSaved() { return prefs.GetString("DanceSaved", "Won"); }
};

TEST_F(ShopSceneTest, TheMenusShopBuysWhatTheCoinsCoverSelectsWhatIsOwnedAndGoesBack) {
  const int32_t disco = FindShopItem(1)->cost, robot = FindShopItem(2)->cost;
  Menu(disco + 100);
  ASSERT_TRUE(Tap("ShopButtonClick"));
  Frame();
  ASSERT_TRUE(Shows("shopPanel"));
  EXPECT_FALSE(Shows("startPanel"));
  EXPECT_EQ(shop()->Highlighted(), 0);
  EXPECT_TRUE(Ticked(0));
  // Too dear: the tap does nothing, and the tag says so.
  ASSERT_LT(disco + 100, robot);
  ASSERT_TRUE(Tap("ItemButtonClick2"));
  EXPECT_EQ(prefs.GetInt("Coins", 0), disco + 100);
  EXPECT_EQ(prefs.GetInt("hats2", 0), 0);
  EXPECT_EQ(TagColor(2), shop()->unavailableColor);
  EXPECT_EQ(TagColor(1), shop()->availableColor);
  // The rewarded video's 300 coins bring the dearer price tag back to the affordable colours.
  const int32_t coinsBefore = prefs.GetInt("Coins", 0);
  shop()->GiveCoinsRV();
  EXPECT_EQ(prefs.GetInt("Coins", 0), coinsBefore + 300);
  EXPECT_EQ(TagColor(2), shop()->availableColor);
  prefs.SetInt("Coins", coinsBefore);
  shop()->SetUp();
  EXPECT_EQ(TagColor(2), shop()->unavailableColor);
  // Affordable: charged, owned, selected, highlighted, its tag gone, "Buy" and a 30 ms buzz.
  ASSERT_TRUE(Tap("ItemButtonClick1"));
  Frame();
  EXPECT_EQ(prefs.GetInt("Coins", 0), 100);
  EXPECT_EQ(prefs.GetInt("hats1", 0), 1);
  EXPECT_EQ(DanceSaved(), "Won0");
  EXPECT_EQ(shop()->Highlighted(), 1);
  EXPECT_TRUE(Ticked(1));
  EXPECT_FALSE(Ticked(0));
  EXPECT_FALSE(item(1)->priceTag->ActiveSelf());
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Buy\""}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":30"}), 1u);
  // Owned: a tap selects without charging and buzzes 20 ms.
  ASSERT_TRUE(Tap("ItemButtonClick0"));
  EXPECT_EQ(DanceSaved(), "Won");
  EXPECT_EQ(prefs.GetInt("Coins", 0), 100);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":20"}), 1u);
  EXPECT_TRUE(Ticked(0));
  // Coming soon: says so and ignores taps.
  EXPECT_EQ(results::GetText(item(6)->caption.Get()), "Coming\nSoon");
  ASSERT_TRUE(Tap("ItemButtonClick6"));
  EXPECT_EQ(DanceSaved(), "Won");
  EXPECT_TRUE(Ticked(0));
  ASSERT_TRUE(Tap("ItemButtonClick1"));
  EXPECT_EQ(DanceSaved(), "Won0");
  // Close: the menu and its shop button are back, and the lobby avatar dances the new choice.
  ASSERT_TRUE(Tap("ShopCrossButton"));
  RunFor(0.5);
  EXPECT_FALSE(Shows("shopPanel"));
  EXPECT_TRUE(Shows("startPanel"));
  EXPECT_TRUE(Shows("ShopButtonClick"));
  ASSERT_NE(arena(), nullptr);
  ASSERT_TRUE(arena()->lobbyPlayerAnim);
  EXPECT_EQ(arena()->lobbyPlayerAnim->CurrentState(), "Dance0");
  // Opened again: the stored choice is the highlight.
  ASSERT_TRUE(Tap("ShopButtonClick"));
  Frame();
  EXPECT_EQ(shop()->Highlighted(), 1);
  EXPECT_FALSE(item(1)->priceTag->ActiveSelf());
}

TEST_F(ShopSceneTest, TheShowcaseDancesTheHighlightedDance) {
  Menu(0);
  prefs.SetInt("hats3", 1);
  ASSERT_TRUE(Tap("ShopButtonClick"));
  RunFor(0.3);
  ASSERT_TRUE(shop()->anm);
  EXPECT_EQ(shop()->anm->CurrentState(), "Dance");
  ASSERT_TRUE(Tap("ItemButtonClick3"));
  RunFor(0.3);
  EXPECT_EQ(shop()->anm->CurrentState(), "Dance2");
  EXPECT_EQ(shop()->playingAnim, "Won2");
}

// An avatar-linked profile sees its own avatar on the showcase once the download is in, dancing
// the selected dance; the stock figure gives way to it.
TEST_F(ShopSceneTest, TheShowcaseTakesThePlayersOwnAvatarWhenItArrives) {
  Menu(0);
  prefs.SetInt("hats2", 1);
  prefs.SetString("DanceSaved", "Won1");
  prefs.SetInt("DownloadedBit", 1);
  prefs.SetString("BitString", Paths::Cache() + "/ghostBitmoji.glb");
  Object* holder = gm()->BitmojiGO.Get();
  if (!holder) gm()->BitmojiGO = holder = Create("BitmojiGO");
  // The loader filled the holder for the unlinked profile the menu started with; empty it, as a
  // linked profile's holder is until its model is in.
  for (Object* c : std::vector<Object*>(holder->Children())) engine->DestroyImmediate(c);
  ASSERT_EQ(holder->ChildCount(), 0u);
  Object* stock = shop()->skinShowcaseChar.Get();
  ASSERT_NE(stock, nullptr);
  ASSERT_TRUE(Tap("ShopButtonClick"));
  RunFor(1.5);  // not downloaded yet: the stock figure stays, and the shop looks again
  EXPECT_EQ(shop()->skinShowcaseChar.Get(), stock);
  // The download arrives: a model with an animator of its own, as the avatar loader leaves it.
  Object* own = Create("OwnAvatar", holder);
  Create("AVATAR", own)->Add<Animator>();
  RunFor(1.5);
  Object* shown = shop()->skinShowcaseChar.Get();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, stock);
  EXPECT_EQ(shown->Name(), own->Name());
  ASSERT_TRUE(shop()->anm);
  EXPECT_EQ(shop()->anm->Obj().Parent(), shown);
  EXPECT_EQ(shop()->anm->CurrentState(), "Dance1");
  EXPECT_TRUE(shop()->bitmojiLoadedPerSession);
}

// The round-two result panel opens the shop and gets it back without drawing its rows or paying
// again; its badge follows the coins.
TEST_F(ShopSceneTest, TheLevelCompletePanelGetsTheShopBackWithItsRowsAsTheyWere) {
  const int32_t disco = FindShopItem(1)->cost;
  Menu(disco);
  Object* lcPanel = gm()->levelCompletePanelRoundTwo.Get();
  gm()->PanelActive(gm()->startPanel.Get(), false);
  gm()->PanelActive(lcPanel, true);
  RunFor(1.0);
  auto* lc = lcPanel->Get<LCPanelController>();
  ASSERT_NE(lc, nullptr);
  auto rows = [&] {
    std::vector<std::string> out;
    for (const ObjRef& r : lc->ranks) out.push_back(results::GetText(r.Get()));
    return out;
  };
  const std::vector<std::string> before = rows();
  const int32_t paid = prefs.GetInt("Coins", 0);
  ASSERT_GT(paid, disco);  // the rank's coins came on top
  EXPECT_TRUE(lc->shopNewBtn->ActiveSelf());
  ASSERT_TRUE(Tap("ShopButton"));
  Frame();
  EXPECT_TRUE(Shows("shopPanel"));
  EXPECT_FALSE(lcPanel->ActiveSelf());
  ASSERT_TRUE(Tap("ItemButtonClick1"));
  ASSERT_TRUE(Tap("ShopCrossButton"));
  RunFor(1.0);
  EXPECT_FALSE(Shows("shopPanel"));
  EXPECT_TRUE(lcPanel->ActiveSelf());
  EXPECT_FALSE(Shows("startPanel"));
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(prefs.GetInt("Coins", 0), paid - disco);  // nothing paid twice
  // The next candidate (item 2) is beyond the coins left.
  EXPECT_FALSE(lc->shopNewBtn->ActiveSelf());
}

TEST_F(ShopSceneTest, TheMenusBadgeFollowsTheCoins) {
  const int32_t disco = FindShopItem(1)->cost;
  Menu(disco - 1);
  Object* badge = Named("ShopButtonClick")->Find("NewBadge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->ActiveSelf());
  prefs.SetInt("Coins", disco);
  Frame();
  EXPECT_TRUE(badge->ActiveSelf());
}

}  // namespace
}  // namespace sb::game
