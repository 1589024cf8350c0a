// The main menu in the game scene: the start-bigger boost and the rewarded coins with and without
// a video, the league bar's fill and the league-change popups, the arena-theme road and its
// unlock, and the league games panel's cards, adverts and unlocks.
#include "tests/game/scenes/game_scene_fixture.h"

#include "engine/ui/ui.h"
#include "game/arena/player_controller.h"
#include "game/services/services.h"
#include "game/shell/widgets.h"
#include "game/ui/shop.h"
#include "game/ui/ui.h"

namespace sb::game::test {
namespace {

class MainMenuTest : public GameSceneTest {
 protected:
  void Menu(RewardedMode rewarded = RewardedMode::ready) {
    prefs.SetInt("Tutorial", 1);
    LoadGame();
    GameApplication::Instance().SetAdvertSettings({rewarded, InterstitialMode::never});
    GameApplication::Instance().Load();  // as the boot scene does: videos can be ready
    RunFor(0.5);
    ASSERT_NE(gm(), nullptr);
    ASSERT_NE(spc(), nullptr);
    spc()->CheckAds();
    spc()->SetUpStartBigger();
  }
  StartPanelController* spc() const { return gm()->startPanel->Get<StartPanelController>(); }
  LeagueGamesPanelController* games() const {
    return gm()->startPanel ? spc()->leagueGamesPanel->Get<LeagueGamesPanelController>() : nullptr;
  }
  bool Shows(const ObjRef& o) const { return o && o->ActiveInHierarchy(); }
  float Fill(const ObjRef& o) const { return o->Get<Image>()->fillAmount; }
  std::string TextOf(const ObjRef& o) const { return widgets::GetText(o.Get()); }
  float PlayerScale() const {
    Object* player = arena() ? arena()->playerObj.Get() : nullptr;
    return player ? player->LocalScale().x : 0.0f;
  }
  // Two growth steps of the arena's size factor.
  float Boosted(float before) const { return before + 2.0f * arena()->sizeFactor; }
  size_t Analytics(std::string_view name) const {
    std::string n = "\"name\":\"" + std::string(name) + "\"";
    return Count({"\"ev\":\"analytics\"", n});
  }
};

TEST_F(MainMenuTest, StartBiggerInCoinModeChargesGrowsTwiceAndStarts) {
  struct Case { int32_t coins; bool boosts; };
  for (Case c : {Case{150, true}, Case{99, false}}) {
    SCOPED_TRACE(c.coins);
    prefs.SetInt("Coins", c.coins);
    Menu(RewardedMode::never);
    Object* button = spc()->startBiggerRVGO.Get();
    EXPECT_TRUE(spc()->zeroForAdStartBig);
    EXPECT_FALSE(button->Child(1)->ActiveSelf());  // the advert look
    EXPECT_TRUE(button->Child(3)->ActiveSelf());   // the coin look
    float before = PlayerScale();
    size_t events = Analytics("StartBiggerRV");
    ASSERT_TRUE(Tap("StartBiggerRVButton"));
    EXPECT_EQ(prefs.GetInt("Coins", 0), c.boosts ? c.coins - 100 : c.coins);
    EXPECT_EQ(gm()->PlayPressed(), c.boosts);
    EXPECT_EQ(Analytics("StartBiggerRV"), events + (c.boosts ? 1 : 0));
    // Two growth steps, or none.
    EXPECT_NEAR(PlayerScale(), c.boosts ? Boosted(before) : before, 1e-4);
  }
}

TEST_F(MainMenuTest, StartBiggerWithAVideoPaysOnlyWhenItIsWatched) {
  for (RewardedMode mode : {RewardedMode::ready, RewardedMode::fail}) {
    SCOPED_TRACE(int(mode));
    prefs.SetInt("Coins", 500);
    Menu(RewardedMode::ready);
    Object* button = spc()->startBiggerRVGO.Get();
    EXPECT_FALSE(spc()->zeroForAdStartBig);
    EXPECT_TRUE(button->Child(1)->ActiveSelf());
    EXPECT_FALSE(button->Child(3)->ActiveSelf());
    GameApplication::Instance().SetAdvertSettings({mode, InterstitialMode::never});
    float before = PlayerScale();
    size_t boosts = Analytics("StartBiggerRV"), rv = Analytics("RVNoSnapUser");
    ASSERT_TRUE(Tap("StartBiggerRVButton"));
    RunFor(5.5);
    bool watched = mode == RewardedMode::ready;
    EXPECT_EQ(gm()->PlayPressed(), watched);
    EXPECT_EQ(prefs.GetInt("Coins", 0), 500);  // a video costs no coins
    EXPECT_EQ(Analytics("StartBiggerRV"), boosts + (watched ? 1 : 0));
    EXPECT_EQ(Analytics("RVNoSnapUser"), rv + (watched ? 1 : 0));  // once, not once a hook
    EXPECT_NEAR(PlayerScale(), watched ? Boosted(before) : before, 1e-4);
  }
}

TEST_F(MainMenuTest, RewardedCoinsShowOnlyWithAVideoAndPayThreeHundred) {
  prefs.SetInt("Coins", 20);
  Menu(RewardedMode::never);
  // The Snap button holds the place: the coins button stays hidden, and without a video anyway.
  EXPECT_TRUE(Shows(spc()->snapButton));
  EXPECT_FALSE(Shows(spc()->getCoinsRVGO));
  spc()->snapButton->SetActive(false);  // as for a profile with its own avatar
  spc()->GetCoinsRVButton();
  RunFor(6);
  EXPECT_FALSE(Shows(spc()->getCoinsRVGO));
  EXPECT_EQ(prefs.GetInt("Coins", 0), 20);
  // A video becomes ready: the poll (once a second) brings the button.
  GameApplication::Instance().SetAdvertSettings({RewardedMode::ready, InterstitialMode::never});
  RunFor(1.1);
  ASSERT_TRUE(Shows(spc()->getCoinsRVGO));
  ASSERT_TRUE(Tap("GetCoinsRVButton"));
  RunFor(5.5);
  EXPECT_EQ(prefs.GetInt("Coins", 0), 320);
  EXPECT_EQ(TextOf(gm()->coinsTexts[0]), "320");
  EXPECT_EQ(Analytics("GetCoinsStartPanelRV"), 1u);
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Cash\""}), 1u);
  // A failed video pays nothing.
  GameApplication::Instance().SetAdvertSettings({RewardedMode::fail, InterstitialMode::never});
  ASSERT_TRUE(Tap("GetCoinsRVButton"));
  RunFor(5.5);
  EXPECT_EQ(prefs.GetInt("Coins", 0), 320);
}

// With the shop switched off, a short notice says so over the menu and goes by itself; nothing
// else opens.
TEST_F(MainMenuTest, ShopSwitchedOffShowsANoticeThatGoesByItself) {
  Menu();
  gm()->hatShopActive = false;
  auto notices = [&] {
    int n = 0;
    for (Object* c : gm()->startPanel->Children()) n += c->Name() == "ComingSoonNotice";
    return n;
  };
  ASSERT_TRUE(Tap("ShopButtonClick"));
  EXPECT_EQ(notices(), 1);
  EXPECT_TRUE(Shows(gm()->startPanel));
  EXPECT_FALSE(spc()->shopGO->Obj().ActiveSelf());
  RunFor(2.0);
  EXPECT_EQ(notices(), 0);
}

TEST(MainMenuSnapButton, HiddenExactlyForAnAvatarLinkedProfile) {
  const std::string model = Paths::Cache() + "/authenticatedBitmoji.glb";
  struct Case { int bit; bool path; bool shows; };
  for (Case c : {Case{0, false, true}, Case{1, false, true}, Case{0, true, true}, Case{1, true, false}}) {
    TestPrefs store;
    store.SetInt("DownloadedBit", c.bit);
    if (c.path) store.SetString("BitString", model);
    EXPECT_EQ(SnapButtonShows(Profile(store)), c.shows) << c.bit << " " << c.path;
  }
}

TEST_F(MainMenuTest, LeagueFillRunsFromTheLastStopAndIsKept) {
  prefs.SetInt("Points", 150);
  prefs.SetString("LastLeague", "ruby");
  prefs.SetFloat("PreviousPoints", 0.2f);
  Menu();
  float target = 50.0f / 99.0f;
  EXPECT_FLOAT_EQ(Fill(spc()->progressFillImage), 0.2f);  // waits half a second first
  RunFor(1.0);
  EXPECT_FALSE(spc()->LeagueFillRunning());
  EXPECT_NEAR(Fill(spc()->progressFillImage), target, 1e-4);
  EXPECT_NEAR(prefs.GetFloat("PreviousPoints", 0), target, 1e-4);
  EXPECT_FALSE(Shows(spc()->leagueIncrementedPanel));
  EXPECT_FALSE(Shows(spc()->leagueDecrementedPanel));
}

TEST_F(MainMenuTest, LeagueChangePopupsShowTheNewLeagueAndAcknowledgeIt) {
  struct Case { int32_t points; const char* last; bool promoted; const char* name; };
  for (Case c : {Case{150, "amethyst", true, "ruby"}, Case{50, "ruby", false, "amethyst"},
                 Case{250, "emerald", false, "topaz"}}) {
    SCOPED_TRACE(c.name);
    prefs.SetInt("Points", c.points);
    prefs.SetString("LastLeague", c.last);
    prefs.SetFloat("PreviousPoints", 0.9f);
    Menu();
    ObjRef shown = c.promoted ? spc()->leagueIncrementedPanel : spc()->leagueDecrementedPanel;
    ObjRef other = c.promoted ? spc()->leagueDecrementedPanel : spc()->leagueIncrementedPanel;
    ASSERT_TRUE(Shows(shown));
    EXPECT_FALSE(Shows(other));
    EXPECT_EQ(TextOf(c.promoted ? spc()->promotionToNameText : spc()->demotionToNameText), c.name);
    EXPECT_FLOAT_EQ(Fill(spc()->progressFillImage), 0.0f);  // a new league fills from empty
    ASSERT_TRUE(Tap(c.promoted ? "LeaguePromotedClaimBtn" : "LeagueDeprecatedContinueBtn"));
    EXPECT_FALSE(Shows(shown));
    EXPECT_EQ(prefs.GetString("LastLeague", ""), c.name);
  }
}

// A popup left open (a script or the built-in player taps PLAY under it) goes with the menu.
TEST_F(MainMenuTest, TheMenusPopupsGoWhenTheMatchStarts) {
  prefs.SetInt("Points", 150);
  prefs.SetInt("LastUnlockedGroundRange", 3);
  Menu();
  ASSERT_TRUE(Shows(spc()->leagueIncrementedPanel));
  ASSERT_TRUE(Shows(spc()->themeUnlockedPopup));
  ASSERT_TRUE(Tap("TapToPlayButton"));
  RunFor(0.5);
  EXPECT_FALSE(Shows(gm()->startPanel));
  EXPECT_FALSE(Shows(spc()->leagueIncrementedPanel));
  EXPECT_FALSE(Shows(spc()->themeUnlockedPopup));
}

TEST_F(MainMenuTest, ThemeRoadUnlocksTheNextArenaOnceItsWinsAreInAndLaysTheArenaAgain) {
  // Theme 0 needs 3 wins: two so far shows three marks, two of them won.
  prefs.SetInt("LastUnlockedGroundRange", 2);
  Menu();
  auto marks = [&] {
    int shown = 0, won = 0;
    for (const ObjRef& m : spc()->progressionImages) {
      shown += m->ActiveSelf();
      won += m->ActiveSelf() && m->Child(0)->ActiveSelf();
    }
    return std::pair{shown, won};
  };
  EXPECT_EQ(marks(), (std::pair{3, 2}));
  EXPECT_FALSE(Shows(spc()->themeUnlockedPopup));
  EXPECT_EQ(TextOf(spc()->leftTextGround), "Sunny Lagoon");
  EXPECT_EQ(TextOf(spc()->rightTextGround), "Frosty Harbour");
  // The third win: the next theme unlocks as the menu shows again.
  prefs.SetInt("LastUnlockedGroundRange", 3);
  Object* before = arena()->groundIns.Get();
  gm()->startPanel->SetActive(false);
  gm()->startPanel->SetActive(true);
  ASSERT_TRUE(Shows(spc()->themeUnlockedPopup));
  EXPECT_EQ(TextOf(spc()->themeUnlockedName), "Frosty Harbour!");
  EXPECT_EQ(prefs.GetInt("LastUnlockedGroundType", 0), 1);
  EXPECT_EQ(prefs.GetInt("LastUnlockedGroundRange", -1), 0);
  EXPECT_EQ(TextOf(spc()->leftTextGround), "Frosty Harbour");  // the road moved on
  EXPECT_EQ(marks(), (std::pair{4, 0}));
  Frame();
  EXPECT_NE(arena()->groundIns.Get(), before);  // the arena was laid again
  ASSERT_TRUE(Tap("ThemeUnlockedClaimButton"));
  EXPECT_FALSE(Shows(spc()->themeUnlockedPopup));
}

TEST_F(MainMenuTest, ThemeRoadStopsAtTheLastTheme) {
  prefs.SetInt("LastUnlockedGroundType", 2);
  prefs.SetInt("LastUnlockedGroundRange", 40);
  Menu();
  EXPECT_FALSE(Shows(spc()->themeUnlockedPopup));
  EXPECT_EQ(prefs.GetInt("LastUnlockedGroundType", 0), 2);
  EXPECT_EQ(TextOf(spc()->rightTextGround), "Candy Cove");
}

TEST_F(MainMenuTest, LeagueGamesCardsFillUnlockAndTellTheMenu) {
  prefs.SetInt("GamesUnlockedRange", 1);
  prefs.SetFloat("LastFillGames", 0.3f);
  Menu();
  ASSERT_TRUE(Tap("LeagueGamesButtonClick"));
  auto card = [&](size_t i) { return games()->pallets[i].Get(); };
  ASSERT_EQ(games()->pallets.size(), 11u);
  for (size_t i : {0u, 1u}) {
    EXPECT_TRUE(card(i)->checkImage->ActiveSelf());
    EXPECT_FALSE(card(i)->lockGO->ActiveSelf());
  }
  EXPECT_TRUE(card(2)->GetExtraButton->ActiveSelf());
  EXPECT_EQ(TextOf(card(2)->percentTxt), "30%");
  EXPECT_EQ(TextOf(card(2)->unlockRVTxt), "+50%\nEXTRA");
  for (size_t i = 3; i < 11; ++i) {
    EXPECT_TRUE(card(i)->lockGO->ActiveSelf());
    EXPECT_EQ(TextOf(card(i)->percentTxt), "UNLOCK PREVIOUS GAMES FIRST");
    EXPECT_EQ(card(i)->comingSoonGO->ActiveSelf(), i >= 6);  // no game yet: said so
  }
  // The first video fills half a bar more.
  ASSERT_TRUE(Tap("GetExtraAmountRV"));
  RunFor(6.5);
  EXPECT_NEAR(prefs.GetFloat("LastFillGames", 0), 0.8f, 1e-5);
  EXPECT_EQ(TextOf(card(2)->percentTxt), "80%");
  EXPECT_EQ(TextOf(card(2)->unlockRVTxt), "CLAIM\nNOW");
  EXPECT_EQ(Analytics("LeagueGamesGetExtraRV"), 1u);
  // The second unlocks the game at once, with the popup and the menu's counter.
  ASSERT_TRUE(Tap("GetExtraAmountRV"));
  RunFor(5.5);
  EXPECT_EQ(prefs.GetInt("GamesUnlockedRange", 0), 2);
  EXPECT_FLOAT_EQ(prefs.GetFloat("LastFillGames", -1), 0.0f);
  EXPECT_TRUE(card(2)->checkImage->ActiveSelf());
  EXPECT_TRUE(card(3)->GetExtraButton->ActiveSelf());
  EXPECT_EQ(TextOf(spc()->leagueIntTxt), "3");
  Object* popup = &games()->unlockedPopupGO->Obj();
  ASSERT_TRUE(popup->ActiveInHierarchy());
  EXPECT_EQ(widgets::GetText(popup->FindDeep("GameNameText")), DefaultUnlockGames()[2].gameName);
  EXPECT_EQ(widgets::GetText(popup->FindDeep("Title")), "UNLOCKED!");
}

TEST_F(MainMenuTest, TheLastLeagueGameUnlockShowsItsPopupAndUpdatesTheMenuToo) {
  prefs.SetInt("GamesUnlockedRange", 9);
  prefs.SetFloat("LastFillGames", 0.6f);
  Menu();
  ASSERT_TRUE(Tap("LeagueGamesButtonClick"));
  ASSERT_TRUE(Tap("GetExtraAmountRV"));
  RunFor(5.5);
  EXPECT_EQ(prefs.GetInt("GamesUnlockedRange", 0), 10);
  EXPECT_EQ(TextOf(spc()->leagueIntTxt), "11");
  Object* popup = &games()->unlockedPopupGO->Obj();
  ASSERT_TRUE(popup->ActiveInHierarchy());
  // The last entry is no game yet: the popup says it is coming, not that it can be played.
  EXPECT_EQ(widgets::GetText(popup->FindDeep("Title")), "COMING SOON!");
  for (auto& p : games()->pallets) EXPECT_FALSE(p->GetExtraButton->ActiveSelf());
  ASSERT_TRUE(Tap("ClaimButton"));
  EXPECT_FALSE(popup->ActiveInHierarchy());
}

TEST_F(MainMenuTest, LeagueGamesWithNoVideoShowTheNoticeAndChangeNothing) {
  prefs.SetInt("GamesUnlockedRange", 3);
  prefs.SetFloat("LastFillGames", 0.1f);
  Menu(RewardedMode::never);
  ASSERT_TRUE(Tap("LeagueGamesButtonClick"));
  Object* card = spc()->leagueGamesPanel->Child(1);
  size_t before = card->ChildCount();
  ASSERT_TRUE(Tap("GetExtraAmountRV"));
  EXPECT_EQ(card->ChildCount(), before + 1);  // the notice, over the list
  EXPECT_EQ(Count({"\"ev\":\"advert\"", "\"op\":\"show\""}), 0u);
  RunFor(2.0);
  EXPECT_EQ(card->ChildCount(), before);  // it goes by itself
  EXPECT_FLOAT_EQ(prefs.GetFloat("LastFillGames", 0), 0.1f);
  EXPECT_EQ(prefs.GetInt("GamesUnlockedRange", 0), 3);
  // The panel scrolled to the card being filled, and the back key closes it.
  EXPECT_NEAR(games()->scrollRect->Offset().y, games()->OffsetOfCard(4), 0.05);
  ASSERT_TRUE(Tap("LeagueGamesPanelCrossButton"));
  EXPECT_FALSE(Shows(spc()->leagueGamesPanel));
}

TEST_F(MainMenuTest, LeaguePanelDrawsADescriptionMarksTheLeagueAndCloses) {
  prefs.SetInt("Points", 250);
  prefs.SetString("LastLeague", "topaz");
  Menu();
  ASSERT_TRUE(Tap("LeagueButtonClick"));
  ASSERT_TRUE(Shows(spc()->leaguePanel));
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(spc()->leagueYouMarks[i]->ActiveSelf(), i == 2) << i;  // topaz
  std::string line = TextOf(spc()->descriptionLeagueText);
  EXPECT_NE(std::find(spc()->descriptionsLeaguePanel.begin(), spc()->descriptionsLeaguePanel.end(), line),
            spc()->descriptionsLeaguePanel.end());
  ASSERT_TRUE(Tap("LeaguePanelCrossButton"));
  EXPECT_FALSE(Shows(spc()->leaguePanel));
  // With nothing to draw from, the panel still opens with its text as it was.
  spc()->descriptionsLeaguePanel.clear();
  ASSERT_TRUE(Tap("LeagueButtonClick"));
  EXPECT_TRUE(Shows(spc()->leaguePanel));
  EXPECT_EQ(TextOf(spc()->descriptionLeagueText), line);
}

}  // namespace
}  // namespace sb::game::test
