// The game scene's road from the main menu to round one, and the scene-wide rules around it:
// panel switching, the coin toss, one matchmaking per match, the tutorial hint, settings that
// survive a reload, the connectivity notice and the surviving audio manager.
#include "tests/game/scenes/game_scene_fixture.h"

#include "game/shell/audio_manager.h"
#include "game/shell/flow_seams.h"
#include "game/ui/ui.h"
#include "game/tutorial/tutorial_script.h"
#include "engine/ui/ui.h"

namespace sb::game::test {
namespace {

TEST_F(GameSceneTest, TapToPlayRunsTheTossAndMatchmakingIntoRoundOne) {
  LoadGame();
  RunFor(2.0);
  ASSERT_NE(gm(), nullptr);
  EXPECT_TRUE(gm()->startPanel->ActiveSelf());
  ASSERT_TRUE(Tap("TapToPlayButton"));
  RunFor(1.0);
  ASSERT_TRUE(toss()->tossed);
  double landedAt = LandCoin("RedFace");
  RunFor(9.5);

  // The order the trace shows.
  const std::vector<std::vector<std::string_view>> road = {
      {"\"obj\":\"startPanel\"", "\"on\":false"},
      {"\"obj\":\"matchmakingPanel\"", "\"on\":true"},
      {"\"name\":\"Countdown\"", "\"op\":\"play\""},
      {"\"obj\":\"inGamePanel\"", "\"on\":true"},
      {"\"name\":\"BackgroundMusic2\"", "\"op\":\"play\""},
      {"\"ev\":\"analytics\"", "\"name\":\"level_attempts_1\"", "\"value\":\"Level_1\""},
  };
  double last = -1;
  for (const auto& step : road) {
    std::optional<double> t;
    for (const std::string& line : trace.Lines(""))
      if (HoldsAll(line, step)) {
        t = std::stod(line.substr(line.find("\"t\":") + 4));
        break;
      }
    ASSERT_TRUE(t.has_value()) << step[0];
    EXPECT_GE(*t, last) << step[0];
    last = *t;
  }
  // The matchmaking panel shows 2 s after the landing and stays up 6.5 s of game time.
  double shown = *TimeOf({"\"obj\":\"matchmakingPanel\"", "\"on\":true"});
  double hidden = *TimeOf({"\"obj\":\"matchmakingPanel\"", "\"on\":false"});
  EXPECT_NEAR(shown - landedAt, 2.0, 0.05);
  EXPECT_NEAR(hidden - shown, 6.5, 0.05);
  // The countdown sound comes when the panel has loaded (2.5 s), round one 4 s later.
  EXPECT_NEAR(*TimeOf({"\"name\":\"Countdown\"", "\"op\":\"play\""}) - shown, 2.5, 0.05);

  EXPECT_TRUE(gm()->tapped);
  EXPECT_TRUE(gm()->gameStarted);
  EXPECT_TRUE(gm()->inGamePanel->ActiveSelf());
  EXPECT_TRUE(gm()->joystickGO->ActiveSelf());
  EXPECT_FALSE(gm()->TossGO()->ActiveSelf());
  LevelManager* lm = arena();
  ASSERT_NE(lm, nullptr);
  EXPECT_TRUE(lm->timerStarted);
  EXPECT_EQ(lm->bombsBrought, 1);
  EXPECT_EQ(lm->powerupsBrought, 2);
  EXPECT_TRUE(lm->removed);
  EXPECT_EQ(lm->navigationBuilds, 1);
  // The coin lay red face up: the player starts as the bomber, and the toss says so.
  EXPECT_TRUE(lm->playerBomber);
  EXPECT_TRUE(lm->playerObj->ActiveSelf());
  EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":25"}), 1u);
  // The league and the name are stored at the tap.
  EXPECT_EQ(prefs.GetString("LastLeague", ""), "amethyst");
  // The matchmaking panel swapped its waiting look for the countdown.
  auto* mm = gm()->matchmakingPanel->Get<MatchmakingPanelScript>();
  ASSERT_NE(mm, nullptr);
  EXPECT_FALSE(mm->findingPlayersGO->ActiveSelf());
  EXPECT_TRUE(mm->countdownGO->ActiveSelf());
  EXPECT_FALSE(mm->ShownTip().empty());
}

TEST_F(GameSceneTest, SecondTapOnPlayDoesNothing) {
  LoadGame();
  RunFor(1.0);
  ASSERT_TRUE(Tap("TapToPlayButton"));
  gm()->TapToPlayButton();  // a double press in the same frame
  RunFor(0.5);
  gm()->TapToPlayButton();  // and a late one while the toss flies
  LandCoin("BlueFace");
  // Up to the start of play: from then on the fighters' own contacts vibrate too.
  while (!gm()->gameStarted && Now() < 20.0) Frame();
  Frame();
  EXPECT_EQ(Count({"\"obj\":\"matchmakingPanel\"", "\"on\":true"}), 1u);
  EXPECT_EQ(Count({"\"name\":\"Countdown\"", "\"op\":\"play\""}), 1u);
  EXPECT_EQ(Count({"\"name\":\"level_attempts_1\""}), 1u);
  EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":15"}), 1u);
  EXPECT_EQ(arena()->bombsBrought, 1);
  EXPECT_FALSE(arena()->playerBomber);
}

TEST_F(GameSceneTest, TutorialHintShowsExactlyWhileTutorialIsZero) {
  for (int tutorial : {0, 1}) {
    SCOPED_TRACE(tutorial);
    prefs.SetInt("Tutorial", tutorial);
    LoadGame();
    RunFor(0.5);
    EXPECT_EQ(gm()->tutorialPanel->ActiveSelf(), tutorial == 0);
  }
}

// The hint belongs to the menu itself: every card the menu opens draws over it.
TEST_F(GameSceneTest, TheFirstTimeHintDrawsUnderEveryCardOverTheMenu) {
  prefs.SetInt("Tutorial", 0);
  LoadGame();
  RunFor(0.5);
  Object* hint = gm()->tutorialPanel.Get();
  ASSERT_TRUE(hint->ActiveSelf());
  Object* canvas = hint->Parent();
  EXPECT_GT(hint->SiblingIndex(), gm()->startPanel->SiblingIndex());
  for (const char* card : {"shopPanel", "leaderboardPanel", "leagueGamesPanel", "settingsPanelGO", "rateUsPanel",
                           "snapIncentive", "internetPanel", "quitPanel"}) {
    Object* c = canvas->Find(card);
    ASSERT_NE(c, nullptr) << card;
    EXPECT_LT(hint->SiblingIndex(), c->SiblingIndex()) << card;
  }
}

// The slides: "next" on every slide but the last, "start" on the last; start marks the
// tutorial done and leaves the menu free; a later showing starts again at the first slide.
TEST_F(GameSceneTest, TheFirstTimeSlidesStepThroughToStartWhichMarksTheTutorialDone) {
  prefs.SetInt("Tutorial", 0);
  test::TraceCapture trace;
  LoadGame();
  RunFor(0.5);
  Object* panel = gm()->tutorialPanel.Get();
  ASSERT_TRUE(panel->ActiveSelf());
  auto* slides = panel->Get<TutorialScript>();
  ASSERT_NE(slides, nullptr);
  ASSERT_EQ(slides->sequences.size(), 3u);
  auto instruction = [&] { return slides->instructionText->Get<Text>()->GetText(); };
  for (size_t i = 0; i < slides->sequences.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slides->sequenceNumber, int(i));
    EXPECT_EQ(instruction(), slides->sequences[i].referenceInstruction);
    EXPECT_EQ(slides->displayImage->Get<Image>()->sprite.name, slides->sequences[i].displaySprite);
    bool last = i + 1 == slides->sequences.size();
    EXPECT_EQ(slides->nextBtn->ActiveSelf(), !last);
    EXPECT_EQ(slides->startBtn->ActiveSelf(), last);
    if (!last) {
      InFrame([&] { EXPECT_TRUE(Tap("NextButton")); });
    }
  }
  EXPECT_FALSE(Tap("NextButton")) << "no next on the last slide";
  EXPECT_FALSE(prefs.GetInt("Tutorial", 0));
  InFrame([&] { EXPECT_TRUE(Tap("StartButton")); });
  EXPECT_EQ(prefs.GetInt("Tutorial", 0), 1);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(trace.Count({"\"ev\":\"vibrate\"", "\"ms\":15"}), 2u);
  EXPECT_EQ(trace.Count({"\"ev\":\"vibrate\"", "\"ms\":25"}), 1u);

  gm()->PanelActive(panel, true);
  EXPECT_EQ(slides->sequenceNumber, 0) << "a new showing starts at the first slide";
  EXPECT_EQ(instruction(), slides->sequences[0].referenceInstruction);
  EXPECT_TRUE(slides->nextBtn->ActiveSelf());
}

TEST_F(GameSceneTest, BootOpensTheTutorialSceneOnAFreshProfileAndTheGameOtherwise) {
  for (int tutorial : {0, 1}) {
    SCOPED_TRACE(tutorial);
    prefs.SetInt("Tutorial", tutorial);
    std::vector<int> loaded;
    engine->onSceneLoaded = [&](int i) { loaded.push_back(i); };
    engine->LoadScene(kBootScene);
    RunFor(0.5);
    ASSERT_GE(loaded.size(), 2u);
    EXPECT_EQ(loaded[1], tutorial == 0 ? kTutorialScene : kGameScene);
    EXPECT_EQ(loaded.back(), loaded[1]) << "the tutorial waits for its player";
    EXPECT_TRUE(GameApplication::Instance().IsBannerShown());
  }
}

TEST_F(GameSceneTest, SettingsTogglesSurviveAReload) {
  LoadGame();
  RunFor(0.5);
  EXPECT_TRUE(gm()->doMusic());
  ASSERT_TRUE(Tap("SettingsButtonClick"));
  ASSERT_TRUE(gm()->settingsPanelGO->ActiveSelf());
  ASSERT_TRUE(Tap("AudioButtonClick"));
  ASSERT_TRUE(Tap("VibrationButtonClick"));
  auto* spc = gm()->settingsPanelGO->Child(0)->Get<SettingsPanelController>();
  ASSERT_NE(spc, nullptr);
  EXPECT_FALSE(spc->musicOn);
  EXPECT_TRUE(spc->sfxOn);
  EXPECT_FALSE(spc->vibrateOn);
  ASSERT_TRUE(Tap("CrossButton"));
  EXPECT_FALSE(gm()->settingsPanelGO->ActiveSelf());

  engine->LoadScene(kGameScene);
  RunFor(0.5);
  EXPECT_FALSE(gm()->doMusic());
  EXPECT_TRUE(gm()->doSFX());
  EXPECT_FALSE(gm()->doVibrate());
  EXPECT_FALSE(AudioManager::instance()->IsPlaying("BackgroundMusic1"));
  // Music off: the countdown and the background music are not asked for.
  size_t before = Count({"\"name\":\"Countdown\"", "\"op\":\"play\""});
  gm()->PlaySound("Countdown");
  EXPECT_EQ(Count({"\"name\":\"Countdown\"", "\"op\":\"play\""}), before);
  // Vibration back on: one 25 ms pulse, stored as on.
  ASSERT_TRUE(Tap("SettingsButtonClick"));
  size_t pulses = Count({"\"vibrate\"", "\"ms\":25"});
  ASSERT_TRUE(Tap("VibrationButtonClick"));
  EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":25"}), pulses + 1);
  EXPECT_EQ(prefs.GetInt("VibStorer", -1), 0);
}

TEST_F(GameSceneTest, OfflineShowsTheInternetPanelUntilTheNetworkComesBack) {
  Device::SetOffline(true);
  LoadGame();
  RunFor(0.5);
  EXPECT_TRUE(gm()->internetPanel->ActiveSelf());
  RunFor(3.0);
  EXPECT_TRUE(gm()->internetPanel->ActiveSelf());
  Device::SetOffline(false);
  double back = Now();
  RunFor(2.05);
  EXPECT_FALSE(gm()->internetPanel->ActiveSelf());
  double hidden = *TimeOf({"\"obj\":\"internetPanel\"", "\"on\":false"});
  EXPECT_LE(hidden - back, 2.0 + 1e-6);
}

TEST_F(GameSceneTest, AudioManagerSurvivesAReloadAndASecondOneRemovesItself) {
  LoadGame();
  RunFor(0.5);
  AudioManager* first = AudioManager::instance();
  ASSERT_NE(first, nullptr);
  first->firstGameDone = true;
  ASSERT_TRUE(first->IsPlaying("BackgroundMusic1"));
  InFrame([this] {
    GameManager* g = gm();
    g->RetryButton();
    g->RetryButton();  // a double press reloads once
  });
  RunFor(0.5);
  EXPECT_EQ(AudioManager::instance(), first);
  EXPECT_EQ(engine->FindComponents<AudioManager>().size(), 1u);
  EXPECT_TRUE(first->IsPlaying("BackgroundMusic1"));
  for (auto& l : trace.Lines("\"scene\"")) std::cerr << l << "\n";
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1}"}), 2u);
  // The flag carried over: the Snap login offer showed at this start-up, once.
  EXPECT_FALSE(first->firstGameDone);
  EXPECT_TRUE(gm()->snapIncentive->ActiveSelf());
}

// ---- the coin toss on its own ----

// What the faces report after the coin's hit on the toss ground, frame by frame.
struct Report {
  const char* face;  // nullptr: nothing touches in these frames
  int frames;
};
struct FaceCase {
  const char* what;
  std::vector<Report> reports;
  float tiltDeg;  // the coin's turn about its right axis as it comes down (0: red up)
  bool bomber;
  bool byFace;    // decided by a face's steady report, not at the latest moment
};

TEST_F(GameSceneTest, TossVerdictIsTheFaceThatLiesUpAndTheCoinShowsIt) {
  const FaceCase cases[] = {
      {"lies red up", {{"RedFace", 40}}, 10, true, true},
      {"lies blue up", {{"BlueFace", 40}}, 170, false, true},
      {"bounces on red, lies blue up", {{"RedFace", 3}, {nullptr, 2}, {"BlueFace", 40}}, 170, false, true},
      {"bounces on blue, lies red up", {{"BlueFace", 3}, {"RedFace", 40}}, 10, true, true},
      {"a late report after the verdict changes nothing", {{"RedFace", 8}, {"BlueFace", 40}}, 10, true, true},
      {"never settles, tilted red up", {{"RedFace", 2}, {"BlueFace", 2}, {nullptr, 40}}, 60, true, false},
      {"never settles, tilted blue up", {{nullptr, 40}}, 120, false, false},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadGame();
    RunFor(0.5);
    Tap("TapToPlayButton");
    RunFor(0.5);
    TossCoinScript* t = toss();
    // Held in the air: only the contacts given here reach the coin.
    t->SetBodyKinematic(true);
    t->Obj().SetRotation(Quat::Euler(c.tiltDeg, 0, 0));
    Object* ground = gm()->TossGO()->FindDeep("TossGround");
    Collision hit;
    hit.other = ground;
    Engine::DispatchCollisionEnter(t->GetObject(), hit);
    double landed = Now();
    EXPECT_TRUE(t->tossComplete);
    double verdictAt = -1;
    for (const Report& r : c.reports)
      for (int i = 0; i < r.frames; ++i) {
        InFrame([&] {
          if (r.face) Engine::DispatchTriggerStay(t->Obj().FindDeep(r.face), ground);
        });
        if (verdictAt < 0 && t->OutcomeFixed()) verdictAt = Now() - landed;
      }
    ASSERT_TRUE(t->OutcomeFixed());
    if (c.byFace) EXPECT_LT(verdictAt, TossCoinScript::kLatestVerdict - 0.05);
    else EXPECT_NEAR(verdictAt, TossCoinScript::kLatestVerdict, 0.02);
    EXPECT_EQ(t->landingClr == TossCoinScript::Clr::red, c.bomber);
    EXPECT_EQ(arena()->playerBomber, c.bomber);
    EXPECT_EQ(t->bombedText->ActiveSelf(), c.bomber);
    EXPECT_EQ(t->safeText->ActiveSelf(), !c.bomber);
    RunFor(0.95 - (Now() - landed));
    // The coin lies flat with the deciding colour up (the red face is its own up side).
    EXPECT_GT(t->Obj().Up().y * (c.bomber ? 1.0f : -1.0f), 0.999f);
    EXPECT_TRUE(t->Obj().Child(0)->ActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(t->Obj().Child(0)->ActiveSelf());  // the coin's children hide 1 s after landing
    EXPECT_FALSE(t->startGame);
    RunFor(1.0);
    EXPECT_TRUE(t->startGame);
  }
}

TEST_F(GameSceneTest, ContactWithAnythingButTheTossGroundIsNoLanding) {
  LoadGame();
  RunFor(0.5);
  Tap("TapToPlayButton");
  RunFor(0.5);
  Object* stranger = engine->Create("Rock");
  Engine::DispatchTriggerStay(toss()->Obj().FindDeep("RedFace"), stranger);
  Collision hit;
  hit.other = stranger;
  Engine::DispatchCollisionEnter(toss()->GetObject(), hit);
  EXPECT_FALSE(toss()->tossComplete);
  EXPECT_EQ(toss()->landingClr, TossCoinScript::Clr::blue);
}

TEST(TossDraw, RedThrowsComeWithTheirChance) {
  LogCapture quiet;
  Engine e(11);
  int red = 0;
  const int n = 600;
  for (int i = 0; i < n; ++i) {
    Object* coin = e.Create("Coin");
    auto* t = coin->Add<TossCoinScript>();
    t->forcesListRed = {{7, 6}};
    t->forcesListBlue = {{8, 5}};
    t->startToss = true;
    e.Frame(1.0 / 60.0);
    red += t->DrewRed();
    EXPECT_EQ(t->Throw().x, t->DrewRed() ? 7.0f : 8.0f);
    e.DestroyImmediate(coin);
  }
  EXPECT_NEAR(double(red) / n, 0.7, 0.06);
}

}  // namespace
}  // namespace sb::game::test

namespace sb::game::test {
namespace {

TEST_F(GameSceneTest, AdvertCardCountsDownAndClosesWithItsButton) {
  GameApplication::Instance().Load();
  LoadGame();
  RunFor(0.5);
  bool closed = false;
  GameApplication::Instance().ShowInterstitial([&] { closed = true; });
  Frame();
  EXPECT_EQ(Count({"\"obj\":\"advertCard\"", "\"on\":true"}), 1u);
  ASSERT_TRUE(Tap("AdvertCloseButton"));
  EXPECT_TRUE(closed);
  Frame();
  EXPECT_EQ(Count({"\"obj\":\"advertCard\"", "\"on\":false"}), 1u);

  std::optional<bool> rewarded;
  GameApplication::Instance().ShowRewardedVideo([&](bool ok) { rewarded = ok; });
  RunFor(4.0);
  EXPECT_FALSE(rewarded.has_value());
  RunFor(1.1);
  ASSERT_TRUE(rewarded.has_value());
  EXPECT_TRUE(*rewarded);
}

}  // namespace
}  // namespace sb::game::test

namespace sb::game::test {
namespace {

// The coin flies on the physics layer: thrown, spun and down on the toss ground, where it
// settles by itself. Over many seeds each red throw lies red up and each blue throw blue up, so
// the player starts bombed as often as the red throws are drawn.
TEST_F(GameSceneTest, ThrownCoinLiesWithTheDrawnColourUpOverManySeeds) {
  const int seeds = 200;
  int bombers = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(seed);
    engine->Rand().Seed(uint64_t(seed));
    LoadGame();
    RunFor(0.5);
    ASSERT_TRUE(Tap("TapToPlayButton"));
    TossCoinScript* t = toss();
    double start = Now();
    while (!t->tossComplete && Now() - start < 4.0) Frame();
    ASSERT_TRUE(t->tossComplete);
    EXPECT_GT(Now() - start, 1.0);  // it really flew
    double landed = Now();
    while (!t->OutcomeFixed() && Now() - landed < 1.0) Frame();
    ASSERT_TRUE(t->OutcomeFixed());
    // A face on the ground decided, well before the latest moment.
    EXPECT_LT(Now() - landed, TossCoinScript::kLatestVerdict - 0.1);
    bool red = t->landingClr == TossCoinScript::Clr::red;
    EXPECT_EQ(red, t->DrewRed());
    RunFor(0.3);
    EXPECT_GT(t->Obj().Up().y * (red ? 1.0f : -1.0f), 0.999f);
    EXPECT_EQ(arena()->playerBomber, red);
    bombers += red;
  }
  EXPECT_NEAR(double(bombers) / seeds, 0.7, 0.05);
}

}  // namespace
}  // namespace sb::game::test

namespace sb::game::test {
namespace {

TEST_F(GameSceneTest, IncentivisedLoginPaysOnceOnTheNextStartUp) {
  LoadGame();
  RunFor(0.5);
  gm()->StartIncentivizedLogin();
  EXPECT_TRUE(gm()->IsLoginThroughIncentive());
  gm()->CompleteIncentivizedLogin();
  EXPECT_EQ(prefs.GetInt("Coins", 0), 0);
  for (int reload = 0; reload < 2; ++reload) {
    InFrame([this] { engine->LoadScene(kGameScene); });
    RunFor(0.5);
    EXPECT_EQ(prefs.GetInt("Coins", 0), 500) << reload;
  }
  EXPECT_EQ(Count({"\"name\":\"IncentiveButtonClicked\""}), 1u);
}

}  // namespace
}  // namespace sb::game::test

namespace sb::game::test {
namespace {

// A mini-game director that only records what the game director asks of it.
class RecordingMiniGame final : public ComponentOf<RecordingMiniGame, MiniGameDirector> {
 public:
  int countdowns = 0, starts = 0;
  bool startGameAtStart = true;
  void RoundTwoCountdown() override { ++countdowns; }
  void RoundTwoStarts() override {
    ++starts;
    startGameAtStart = startGame;
  }
};

TEST_F(GameSceneTest, RoundTwoStartsThePickedGameAfterItsCountdown) {
  struct Case { GameType picked; GameType runs; };
  const Case cases[] = {{GameType::none, GameType::punchall}, {GameType::bumper, GameType::bumper},
                        {GameType::punchall, GameType::punchall}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.picked));
    LoadGame();
    RunFor(0.5);
    std::vector<RecordingMiniGame*> games;
    gm()->roundTwoDirectors.clear();  // recording stand-ins take the places of the scene's directors
    for (ObjRef& root : gm()->roundTwoGOList) {
      games.push_back(root->Add<RecordingMiniGame>());
      gm()->roundTwoDirectors.push_back(games.back());
    }
    gm()->StartFallDisplay();
    EXPECT_TRUE(gm()->fallwickGO->ActiveSelf());
    EXPECT_FALSE(gm()->levelsGO->ActiveSelf());
    gm()->BeginRoundSelection();
    EXPECT_TRUE(gm()->roundSelectionPanel->ActiveSelf());
    gm()->StartRoundTwo(c.picked);
    gm()->StartRoundTwo(GameType::snowball);  // the wheel picks once
    EXPECT_EQ(gm()->currentGame, c.runs);
    Object* root = gm()->GetroundTwoGO();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(gm()->matchmakingPanelRoundTwo->ActiveSelf());
    EXPECT_FALSE(gm()->roundSelectionPanel->ActiveSelf());
    RunFor(2.8);  // loaded, and the countdown sound and swap are done
    RecordingMiniGame* game = games[size_t(int(c.runs) - 1)];
    EXPECT_FALSE(game->startGame);
    EXPECT_EQ(game->countdowns, 1);
    EXPECT_EQ(game->starts, 0);
    RunFor(3.9);
    EXPECT_TRUE(game->startGame);
    EXPECT_EQ(game->starts, 1);
    EXPECT_FALSE(game->startGameAtStart);  // the game's start hook runs just before play is released
    EXPECT_TRUE(gm()->inGamePanelRoundTwo->ActiveSelf());
    EXPECT_FALSE(gm()->matchmakingPanelRoundTwo->ActiveSelf());
    EXPECT_TRUE(AudioManager::instance()->IsPlaying("BackgroundMusic3"));
    for (RecordingMiniGame* other : games)
      if (other != game) {
        EXPECT_FALSE(other->startGame);
        EXPECT_EQ(other->countdowns + other->starts, 0);
      }
  }
}

TEST_F(GameSceneTest, ContinuePathsLeadToRewardChestOrReload) {
  LoadGame();
  RunFor(0.5);
  gm()->ContinueNewButton();
  EXPECT_TRUE(gm()->rewardPanel->ActiveSelf());
  ASSERT_TRUE(Tap("OpenButton"));
  RunFor(0.5 + 3.1);  // the gift opens; "no thanks" shows 3 s after the offer
  ASSERT_TRUE(Tap("RewardNoThanks"));  // declining the reward hands over to the power-up panel
  RunFor(0.1);
  EXPECT_FALSE(gm()->rewardPanel->ActiveSelf());
  EXPECT_TRUE(gm()->powerupPanel->ActiveSelf());
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1}"}), 1u);

  // With the key the chest panel opens, over nothing: the loading panel goes too.
  arena()->hasKey = true;
  gm()->loadingPanel->SetActive(true);
  ASSERT_TRUE(Tap("ContinueButton"));
  RunFor(0.1);
  EXPECT_TRUE(gm()->chestPanel->ActiveSelf());
  EXPECT_FALSE(gm()->powerupPanel->ActiveSelf());
  EXPECT_FALSE(gm()->loadingPanel->ActiveSelf());
  // The way out shows once the free key has opened a chest.
  EXPECT_FALSE(Tap("ChestPanelNoThanks"));
  ASSERT_TRUE(Tap("ChestButton"));
  ASSERT_TRUE(Tap("ChestPanelNoThanks"));
  RunFor(0.5);
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1}"}), 2u);
  EXPECT_FALSE(gm()->chestPanel->ActiveSelf());

  gm()->ContinueButton();  // no key: straight to a fresh match
  RunFor(0.1);
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1}"}), 3u);
  EXPECT_TRUE(gm()->startPanel->ActiveSelf());
}

}  // namespace
}  // namespace sb::game::test
