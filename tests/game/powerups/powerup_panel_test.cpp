// The power-up unlock panel against a recording director: which power-ups it offers, the win bar
// and its unlock, the advert unlocks and their pop-ups, passing straight on when nothing is left,
// and the off-screen stages that film the models.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_panel.h"
#include "game/scenes/powerup_panel_scene.h"
#include "game/services/services.h"
#include "tests/game/scenes/game_scene_fixture.h"
#include "tests/game/ui/results_fixture.h"

namespace sb::game::test {
namespace {

// The panel's unlock order and the profile keys its power-ups are stored under.
const char* const kOrder[] = {"Speed Up", "Mega Punch", "Boxing Glove", "High Jump", "Size Up", "Ground Hit"};

struct PanelScene {
  PanelScene() : engine(1), host(prefs) {
    log.Attach(engine);
    Prefs::Set(engine, &prefs);
    SetScreenSize({540, 960});
    canvas = UiBuild::CanvasRoot(engine, "UI", 0);
    loading = UiBuild::Stretch(canvas, "LoadingPanel", 0);
    loading->SetActive(false);
    host.loadingPanel = loading;
    Build();
  }

  void Build() {
    panel = BuildPowerupPanel(engine, canvas);
    ppc = panel->Get<PowerupPanelController>();
  }
  // The director shows the panel after a won match (the win sets toAnimate).
  void ShowAfterWin(bool win = true) {
    host.toAnimate = win;
    panel->SetActive(true);
    Run(0.5);
  }
  // The scene reload between two matches: a new panel over the same profile.
  void Reload() {
    engine.DestroyImmediate(panel);
    Frame();
    Build();
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  void Run(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) Frame();
  }
  bool Tap(const std::string& name) {
    std::string reason;
    return Ui::Tap(engine, name, &reason);
  }
  static std::string TextOf(const ObjRef& o) {
    auto* t = o ? o->Get<Text>() : nullptr;
    return t ? t->GetText() : "";
  }
  int Key(const char* name) { return prefs.GetInt(name, 0); }
  float Stored() { return prefs.GetFloat("PreviousUnlockProgress", 0); }
  void UnlockAllBut(int left) {
    for (int i = 0; i < 6 - left; ++i) prefs.SetInt(kOrder[i], 1);
  }

  LogCapture log;
  TestPrefs prefs;
  Engine engine;
  FakeHost host;
  Object* canvas = nullptr;
  Object* loading = nullptr;
  Object* panel = nullptr;
  PowerupPanelController* ppc = nullptr;
};

TEST(PowerupPanel, WinsFillTheBarAndTheSecondWinUnlocksTheFirst) {
  PanelScene s;
  // First win on a fresh profile: the first two of the order, the bar at half.
  s.ShowAfterWin();
  EXPECT_EQ(s.ppc->FirstShown(), Powerups::speedUp);
  EXPECT_EQ(s.ppc->SecondShown(), Powerups::megaPunch);
  EXPECT_EQ(s.TextOf(s.ppc->firstProgressText), "Speed Up");
  EXPECT_EQ(s.TextOf(s.ppc->firstUnlockedAtText), "UNLOCKED AT SEASON 0");
  EXPECT_EQ(s.TextOf(s.ppc->secondNameText), "Mega Punch");
  EXPECT_EQ(s.TextOf(s.ppc->secondUnlockedAtText), "UNLOCKED AT SEASON 1");
  EXPECT_FALSE(s.TextOf(s.ppc->firstDescriptionText).empty());
  EXPECT_TRUE(s.ppc->secondRewardPanel->ActiveSelf());
  EXPECT_FALSE(s.ppc->moreComingSoonImage->ActiveSelf());
  EXPECT_FLOAT_EQ(s.ppc->BarFill(), 0.5f);
  EXPECT_FLOAT_EQ(s.ppc->fillImage->Get<Image>()->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(s.Stored(), 0.5f);
  EXPECT_FALSE(s.host.toAnimate);  // the win was taken
  EXPECT_EQ(s.Key("Speed Up"), 0);
  EXPECT_FALSE(s.ppc->topUnlockPanel->ActiveSelf());
  EXPECT_TRUE(s.host.steps.empty());
  // A refill without a new win leaves the bar and the store alone.
  s.ppc->SetFunctionality();
  s.Run(0.3);
  EXPECT_FLOAT_EQ(s.Stored(), 0.5f);
  // Continue hands over to the director once, however often it is pressed.
  ASSERT_TRUE(s.Tap("ContinueButton"));
  s.Tap("ContinueButton");
  EXPECT_EQ(s.host.Count("ContinueButton"), 1);
  EXPECT_EQ(s.host.vibrations.front(), 15);

  // Second win: the bar fills, the first power-up unlocks and its pop-up opens without moving on.
  s.Reload();
  s.host.steps.clear();
  s.ShowAfterWin();
  EXPECT_EQ(s.Key("Speed Up"), 1);
  EXPECT_FLOAT_EQ(s.Stored(), 0.0f);
  EXPECT_FLOAT_EQ(s.ppc->BarFill(), 1.0f);
  ASSERT_TRUE(s.ppc->topUnlockPanel->ActiveSelf());
  EXPECT_FALSE(s.ppc->bottomUnlockPanel->ActiveSelf());
  EXPECT_EQ(s.TextOf(s.ppc->topNameText), "Speed Up");
  EXPECT_EQ(s.TextOf(s.ppc->topDescriptionText), s.TextOf(s.ppc->firstDescriptionText));
  EXPECT_TRUE(s.host.steps.empty());
  // The round-one catalogue reads the same key.
  auto* catalogue = s.engine.Create("Catalogue")->Add<PowerupManager>();
  for (const PowerupInfo& info : PowerupTable()) catalogue->powerups.push_back({info.type, 0, {}, info.id});
  EXPECT_TRUE(catalogue->IsPowerupUnlockedOfType(Powerups::speedUp));
  EXPECT_FALSE(catalogue->IsPowerupUnlockedOfType(Powerups::megaPunch));

  // Closing the pop-up refills with the next two and stays on the panel.
  ASSERT_TRUE(s.Tap("UnlockPopupCrossButton"));
  s.Frame();
  EXPECT_FALSE(s.ppc->topUnlockPanel->ActiveSelf());
  EXPECT_EQ(s.ppc->FirstShown(), Powerups::megaPunch);
  EXPECT_EQ(s.ppc->SecondShown(), Powerups::pickUp);
  EXPECT_EQ(s.TextOf(s.ppc->firstUnlockedAtText), "UNLOCKED AT SEASON 1");
  EXPECT_EQ(s.TextOf(s.ppc->secondNameText), "Boxing Glove");
  EXPECT_FLOAT_EQ(s.ppc->BarFill(), 0.0f);
  EXPECT_TRUE(s.host.steps.empty());
  EXPECT_EQ(s.host.vibrations.back(), 15);
}

TEST(PowerupPanel, TheLastLockedPowerupShowsMoreComingSoonAndTheBarStays) {
  PanelScene s;
  s.UnlockAllBut(1);
  s.prefs.SetFloat("PreviousUnlockProgress", 0.5f);
  s.ShowAfterWin();
  EXPECT_EQ(s.ppc->FirstShown(), Powerups::groundHit);
  EXPECT_EQ(s.ppc->SecondShown(), Powerups::none);
  EXPECT_EQ(s.TextOf(s.ppc->firstUnlockedAtText), "UNLOCKED AT SEASON 5");
  EXPECT_TRUE(s.ppc->moreComingSoonImage->ActiveSelf());
  EXPECT_FALSE(s.ppc->secondRewardPanel->ActiveSelf());
  s.Run(1.0);
  EXPECT_FLOAT_EQ(s.Stored(), 0.5f);
  EXPECT_EQ(s.Key("Ground Hit"), 0);
  EXPECT_FALSE(s.ppc->topUnlockPanel->ActiveSelf());
  EXPECT_TRUE(s.host.steps.empty());
}

TEST(PowerupPanel, WithEverythingUnlockedItShowsLoadingAndPassesStraightOn) {
  PanelScene s;
  s.UnlockAllBut(0);
  s.host.toAnimate = true;
  s.panel->SetActive(true);
  s.Frame();
  EXPECT_TRUE(s.loading->ActiveSelf());
  EXPECT_EQ(s.host.Count("ContinueButton"), 1);
  EXPECT_EQ(s.ppc->FirstShown(), Powerups::none);
  s.Run(0.5);
  EXPECT_EQ(s.host.Count("ContinueButton"), 1);
  EXPECT_FLOAT_EQ(s.Stored(), 0.0f);
}

// An advert unlock of either slot: what the director is asked, what is stored, what shows.
TEST(PowerupPanel, AdvertUnlocksGrantOnlyAnEarnedVideoAndContinueWhenThePopupCloses) {
  struct Case {
    const char* name;
    bool top, ready, succeeds;
    const char* event;   // recorded rewarded call ("" none)
    const char* granted;  // key written ("" none)
  } cases[] = {
      {"top", true, true, true, "UnlockPowerupTopRV+RV", "Speed Up"},
      {"bottom", false, true, true, "UnlockPowerupBottomRV+RV", "Mega Punch"},
      {"no video", true, false, true, "", ""},
      {"video failed", false, true, false, "UnlockPowerupBottomRV+RV", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelScene s;
    s.host.rewardedReady = c.ready;
    s.host.rewardedSucceeds = c.succeeds;
    s.ShowAfterWin(false);
    ASSERT_TRUE(s.Tap(c.top ? "UnlockNowTopRV" : "UnlockNowBottomRV"));
    s.Frame();
    EXPECT_EQ(s.host.vibrations, std::vector<int>{15});
    EXPECT_EQ(s.host.rewardedEvents.empty() ? "" : s.host.rewardedEvents[0], std::string(c.event));
    for (const char* key : kOrder) EXPECT_EQ(s.Key(key), std::string(c.granted) == key ? 1 : 0) << key;
    Object* popup = (c.top ? s.ppc->topUnlockPanel : s.ppc->bottomUnlockPanel).Get();
    Object* other = (c.top ? s.ppc->bottomUnlockPanel : s.ppc->topUnlockPanel).Get();
    EXPECT_FALSE(other->ActiveSelf());
    if (*c.granted == 0) {
      EXPECT_FALSE(popup->ActiveSelf());
      EXPECT_TRUE(s.host.steps.empty());
      continue;
    }
    ASSERT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(s.TextOf(c.top ? s.ppc->topNameText : s.ppc->bottomNameText), std::string(c.granted));
    EXPECT_TRUE(s.host.steps.empty());  // the match moves on only when the pop-up is closed
    ASSERT_TRUE(s.Tap("UnlockPopupCrossButton"));
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_EQ(s.host.Count("ContinueButton"), 1);
    EXPECT_FLOAT_EQ(s.Stored(), 0.0f);  // an advert unlock leaves the win bar alone
  }
}

TEST(PowerupPanel, AdvertButtonsShowASpinnerUntilAVideoIsReady) {
  PanelScene s;
  s.host.rewardedReady = false;
  s.ShowAfterWin(false);
  Object* spinner = s.ppc->loadingImageTop.Get();
  EXPECT_TRUE(spinner->ActiveSelf());
  EXPECT_FALSE(s.ppc->videoImageTop->ActiveSelf());
  EXPECT_FALSE(s.ppc->videoBlackImageTop->ActiveSelf());
  EXPECT_TRUE(s.ppc->loadingImageBottom->ActiveSelf());
  float before = spinner->LocalEuler().z;
  s.Run(0.1);
  float turned = std::fmod(spinner->LocalEuler().z - before + 720.0f, 360.0f);
  EXPECT_NEAR(turned, 200.0f * 0.1f, 2.0f);
  s.host.rewardedReady = true;
  s.Frame();
  EXPECT_FALSE(spinner->ActiveSelf());
  EXPECT_TRUE(s.ppc->videoImageTop->ActiveSelf());
  EXPECT_TRUE(s.ppc->videoBlackImageTop->ActiveSelf());
  EXPECT_TRUE(s.ppc->videoImageBottom->ActiveSelf());
  EXPECT_FALSE(s.ppc->loadingImageBottom->ActiveSelf());
}

TEST(PowerupPanel, StagesFilmTheShownModelsAndSleepWhileThePanelIsHidden) {
  PanelScene s;
  s.ShowAfterWin(false);
  Object* one = s.ppc->renderTextureGOOne.Get();
  Object* two = s.ppc->renderTextureGOTwo.Get();
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->Position(), (Vec3{700, 20, 0}));
  EXPECT_EQ(two->Position(), (Vec3{830, 20, 0}));
  EXPECT_EQ(one->Parent(), nullptr);
  // Each slot's picture shows its own stage's film.
  auto texOf = [](Object* stage) { return stage->Child(0)->Get<Camera>()->TargetTexture().id; };
  EXPECT_NE(texOf(one), texOf(two));
  EXPECT_EQ(s.ppc->stageOnePictures.front()->Get<RawImage>()->texture.id, texOf(one));
  EXPECT_EQ(s.ppc->stageTwoPictures.front()->Get<RawImage>()->texture.id, texOf(two));
  // One model on each stage, the one shown; a refill replaces it.
  auto modelOn = [](Object* stage) {
    Object* models = stage->Child(1);
    return models->ChildCount() == 1 ? models->Child(0)->Name() : std::string("count ") + std::to_string(models->ChildCount());
  };
  EXPECT_EQ(modelOn(one), "PowerupModel speedUp");
  EXPECT_EQ(modelOn(two), "PowerupModel megaPunch");
  s.prefs.SetInt("Speed Up", 1);
  s.ppc->SetFunctionality();
  s.Frame();
  EXPECT_EQ(modelOn(one), "PowerupModel megaPunch");
  EXPECT_EQ(modelOn(two), "PowerupModel pickUp");
  // The model keeps its template's own pose and turns.
  Object* model = one->Child(1)->Child(0);
  EXPECT_NEAR(model->LocalScale().x, 1.45f, 1e-4f);
  Quat spin = model->Find("Model")->LocalRotation();
  s.Run(0.2);
  EXPECT_NE(model->Find("Model")->LocalRotation().y, spin.y);
  // Hidden panel, sleeping stages.
  s.panel->SetActive(false);
  EXPECT_FALSE(one->ActiveSelf());
  EXPECT_FALSE(two->ActiveSelf());
  s.panel->SetActive(true);
  EXPECT_TRUE(one->ActiveSelf());
  EXPECT_EQ(s.ppc->renderTextureGOOne.Get(), one);  // shown again, not cloned again
}

TEST(PowerupPanel, EmptyOrShortDataPassesOnWithAWarning) {
  {
    PanelScene s;
    s.ppc->data.clear();
    s.ShowAfterWin();
    EXPECT_EQ(s.host.Count("ContinueButton"), 1);
    EXPECT_TRUE(s.log.Has("powerup panel"));
  }
  {
    // An advert reward for a slot index the data does not hold.
    PanelScene s;
    s.ShowAfterWin(false);
    s.ppc->topSequenceIndex = 17;
    ASSERT_TRUE(s.Tap("UnlockNowTopRV"));
    EXPECT_EQ(s.host.Count("ContinueButton"), 1);
    EXPECT_TRUE(s.log.Has("no power-up at index 17"));
    for (const char* key : kOrder) EXPECT_EQ(s.Key(key), 0) << key;
  }
}

// The same advert unlock in the game scene, through the director: the analytics events with
// their values, and the pop-up's close moving the match on to the scene reload.
class PowerupPanelInGame : public GameSceneTest {};

TEST_F(PowerupPanelInGame, AnAdvertUnlockReportsItselfAndItsCloseReloadsTheScene) {
  prefs.SetInt("Tutorial", 1);
  GameApplication::Instance().Load();
  LoadGame();
  RunFor(1.0);
  ManualCard card;  // in place of the scene's own advert card, ended by the test
  GameApplication::Instance().SetAdvertCard(&card);
  gm()->ShowPowerupPanel();
  RunFor(0.5);
  ASSERT_TRUE(gm()->powerupPanel->ActiveSelf());
  ASSERT_TRUE(Tap("UnlockNowBottomRV"));
  ASSERT_EQ(card.presented, 1);
  card.End(true);
  Frame();
  EXPECT_EQ(prefs.GetInt("Mega Punch", 0), 1);
  EXPECT_EQ(prefs.GetInt("Speed Up", 0), 0);
  EXPECT_EQ(Count({"\"ev\":\"analytics\"", "\"name\":\"UnlockPowerupBottomRV\"", "\"value\":\"1\""}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"analytics\"", "\"name\":\"RVNoSnapUser\"", "\"value\":\"1\""}), 1u);
  auto* ppc = gm()->powerupPanel->Get<PowerupPanelController>();
  ASSERT_TRUE(ppc->bottomUnlockPanel->ActiveSelf());
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1}"}), 1u);
  ASSERT_TRUE(Tap("UnlockPopupCrossButton"));
  RunFor(0.5);
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1}"}), 2u);
  GameApplication::Instance().SetAdvertCard(nullptr);
}

}  // namespace
}  // namespace sb::game::test
