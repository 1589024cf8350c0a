// The round-one panels on their own: the matchmaking panel's tip draw and hand-over, the in-game
// HUD's kills and status banner, the settings panel's toggle looks.
#include "tests/game/scenes/game_scene_fixture.h"

#include <set>

#include "engine/ui/ui.h"
#include "game/powerups/key_controller.h"
#include "game/shell/widgets.h"
#include "game/ui/ui.h"

namespace sb::game::test {
namespace {

TEST(MatchmakingPanel, TipIsNeverTheLastOneAndOneOrTwoTipsShowTheFirst) {
  LogCapture quiet;
  Engine e(5);
  // With one tip the last is also the first, so it has to show. With two only "a" is left, and
  // with four just "d" is barred.
  struct Case { std::vector<std::string> tips; std::set<std::string> allowed; };
  const Case cases[] = {
      {{"a"}, {"a"}},
      {{"a", "b"}, {"a"}},
      {{"a", "b", "c", "d"}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    std::set<std::string> seen;
    // Each pass draws on a fresh panel. The size check below needs every allowed tip to turn up,
    // and with three allowed a handful of draws could easily miss one.
    for (int i = 0; i < 60; ++i) {
      Object* panel = e.Create("Panel");
      // The panel stays inactive until its tips are set. ShownTip is then read with no frame in
      // between, so the draw has to happen on activation.
      panel->SetActive(false);
      auto* mm = panel->Add<MatchmakingPanelScript>();
      mm->tips = c.tips;
      panel->SetActive(true);
      seen.insert(mm->ShownTip());
      e.DestroyImmediate(panel);
    }
    // Nothing outside the allowed set may appear, and the equal size then rules out a missing tip,
    // so the two checks together mean the sets are equal.
    for (const std::string& tip : seen) EXPECT_TRUE(c.allowed.count(tip)) << tip;
    EXPECT_EQ(seen.size(), c.allowed.size());
  }
}

TEST(MatchmakingPanel, LoadsAfterItsWaitEveryTimeItShows) {
  Engine e(5);
  Object* panel = e.Create("Panel");
  panel->SetActive(false);
  auto* mm = panel->Add<MatchmakingPanelScript>();
  Object* spinner = e.Create("Spinner", panel);
  mm->loadingImg = spinner;
  panel->SetActive(true);
  for (int i = 0; i < 140; ++i) e.Frame(1.0 / 60.0);  // 2.33 s
  EXPECT_FALSE(mm->loaded);
  EXPECT_NE(spinner->LocalEuler().z, 0.0f);  // the spinner turns while it waits
  // 140 + 12 = 152 frames, or 2.53 s, so the two checks pin the load between 2.33 s and 2.53 s. A
  // change to the panel's wait must move both counts.
  for (int i = 0; i < 12; ++i) e.Frame(1.0 / 60.0);
  EXPECT_TRUE(mm->loaded);
  e.Frame(1.0 / 60.0);
  EXPECT_FALSE(spinner->ActiveSelf());
  // No frame runs between hiding and showing, so the fresh wait and the returned spinner must come
  // from the activation itself, not from a later update.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FALSE(mm->loaded);  // shown again: waits again
  EXPECT_TRUE(spinner->ActiveSelf());
}

TEST(InGamePanel, KillsCountAndCarryOverToRoundTwo) {
  Engine e(5);
  Object* one = e.Create("InGame");
  auto* r1 = one->Add<InGamePanelController>();
  r1->killAmountText = e.Create("Kills", one);
  r1->killAmountText->Add<Text>();
  r1->statusText = e.Create("Status", one);
  r1->statusText->Add<Text>();
  e.Frame(1.0 / 60.0);
  r1->IncreaseKill();
  r1->IncreaseKill();
  EXPECT_EQ(r1->kills, 2);
  EXPECT_EQ(widgets::GetText(r1->killAmountText.Get()), "2");
  r1->SetStatusText(true);
  EXPECT_EQ(widgets::GetText(r1->statusText.Get()), "Run Away!");
  r1->SetStatusText(false);
  EXPECT_EQ(widgets::GetText(r1->statusText.Get()), "Balloon Given!");

  // Both fields are set before the frame that settles the count. The carry-over pass runs second,
  // so its 2 also shows that the resetting panel left r1's kills untouched.
  for (bool reset : {true, false}) {
    Object* two = e.Create("InGameRoundTwo");
    auto* r2 = two->Add<InGamePanelController>();
    r2->resetKillsOnStart = reset;
    r2->previousInGamePanel = r1;
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(r2->kills, reset ? 0 : 2);
  }
}

TEST_F(GameSceneTest, SettingsTogglesAllOffDrawGrey) {
  // A stored 1 means off for these three keys, as the false checks below show. They are set before
  // LoadGame so that start-up already sees them.
  prefs.SetInt("MusicStorer", 1);
  prefs.SetInt("SFXStorer", 1);
  prefs.SetInt("VibStorer", 1);
  LoadGame();
  RunFor(0.5);
  ASSERT_TRUE(Tap("SettingsButtonClick"));
  auto* spc = gm()->settingsPanelGO->Child(0)->Get<SettingsPanelController>();
  EXPECT_FALSE(spc->musicOn);
  EXPECT_FALSE(spc->sfxOn);
  EXPECT_FALSE(spc->vibrateOn);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\""}), 0u);  // vibration off: the button press is silent
  EXPECT_EQ(Count({"\"name\":\"BackgroundMusic1\"", "\"op\":\"play\""}), 0u);
  ASSERT_TRUE(Tap("ChatWithUsButton"));
  EXPECT_EQ(Count({"\"ev\":\"url\"", std::string_view(kDefaultCommunityChatLink)}), 1u);
}

TEST_F(GameSceneTest, MainMenuShowsSeasonLeagueBarAndUnlockCounter) {
  prefs.SetInt("Points", 150);
  prefs.SetString("LastLeague", "ruby");
  prefs.SetInt("GamesUnlockedRange", 1);
  LoadGame();
  RunFor(0.5);
  auto* spc = gm()->startPanel->Get<StartPanelController>();
  ASSERT_NE(spc, nullptr);
  EXPECT_EQ(widgets::GetText(spc->levelText.Get()), "SEASON 0");
  EXPECT_EQ(widgets::GetText(spc->pointsProgressImgText.Get()), "150 / 200");
  EXPECT_EQ(widgets::GetText(spc->leagueNumberTxt.Get()), "2");
  EXPECT_EQ(widgets::GetText(spc->leagueIntTxt.Get()), "2");  // "GamesUnlockedRange" + 1
  // The fill is about 0.505, while the text's 150 / 200 would give 0.75: the bar and its label use
  // different scales.
  EXPECT_NEAR(spc->LeagueTargetFill(), 50.0f / 99.0f, 1e-4);
  EXPECT_EQ(widgets::GetText(gm()->pointsTexts[0].Get()), "150");
}

}  // namespace
}  // namespace sb::game::test

namespace sb::game::test {
namespace {

TEST_F(GameSceneTest, TheFreeGiftIsHiddenAtStartUpAndBobsOnlyWhileShown) {
  LoadGame();
  RunFor(0.5);
  ASSERT_TRUE(gm()->freeGiftGO);
  Object* gift = gm()->freeGiftGO.Get();
  Object* box = gift->Find("GiftBox");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(gift->ActiveSelf()) << "the director hides it at start-up";
  // The rest height is read while the gift is still hidden, before any bobbing can shift it.
  float restY = box->Position().y;
  gift->SetActive(true);
  float low = 1e9f, high = -1e9f;
  // The run must be long enough to reach both the top and the bottom of the bob, since each
  // extreme is compared with the full amount.
  for (int i = 0; i < 240; ++i) {
    Frame();
    low = std::min(low, box->Position().y);
    high = std::max(high, box->Position().y);
  }
  auto* bob = box->Get<GiftBoxScript>();
  EXPECT_NEAR(high - restY, bob->amount, 0.02f);
  EXPECT_NEAR(restY - low, bob->amount, 0.02f);
  gift->SetActive(false);
  // The angle is taken after hiding, so exact equality holds only if no update advances it.
  float angle = bob->angle;
  RunFor(0.5);
  EXPECT_EQ(bob->angle, angle) << "still while its parent is hidden";
}

}  // namespace
}  // namespace sb::game::test
