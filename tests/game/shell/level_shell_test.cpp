// The level shell: how long it holds each state, which view each state shows, the level's
// events, and the paths out of PLAY and RESULT (win, skip for a video, next level, the end).
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/services/services.h"
#include "game/shell/level_shell.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

using State = Game::State;

// Runs the Game shell in a bare engine at 60 frames a second and follows it from SPLASH through
// LOADING, PLAY and RESULT to the next level or END. Build comes first in each test: it makes the
// application, publishes it and the tracker as global instances, and then wires up the shell's
// views, text and buttons. Time passes only through RunFor, and an advert closes only when the
// test calls End on the card. Results are read from the shell's state, the active views and the
// analytics lines in the trace.
struct LevelShellTest : ::testing::Test {
  // Members are destroyed in reverse order. The folder outlives the application and the tracker
  // that were handed it, the trace outlives the engine that writes to its sink, and the engine
  // goes before the application its shell used.
  MemoryStateFolder folder;
  test::ManualCard card;
  test::TraceCapture trace;
  std::unique_ptr<GameApplication> app;
  TrackingManager tracking{&folder};
  Engine engine{3, trace.sink};
  Game* shell = nullptr;

  // A shell over `levels` publisher levels; `load` says whether the services report loaded.
  void Build(int levels = 3, bool load = true, RewardedMode rewarded = RewardedMode::ready) {
    app = std::make_unique<GameApplication>(folder, AdvertSettings{rewarded, InterstitialMode::ready}, levels);
    app->SetAdvertCard(&card);
    // Both instances are set before the Game component is added, so the shell finds them from its
    // first moment.
    GameApplication::SetInstance(app.get());
    TrackingManager::SetInstance(&tracking);
    if (load) app->Load();
    Object* root = engine.Create("LevelShell");
    shell = root->Add<Game>();
    for (auto [field, name] : {std::pair{&shell->splashScene, "Splash"}, {&shell->playScene, "Play"},
                               {&shell->loadingScene, "Loading"}, {&shell->resultScene, "Result"},
                               {&shell->endScene, "End"}}) {
      Object* v = engine.Create(name, root);
      // Only the splash starts active, which matches the state the shell starts in.
      v->SetActive(std::string(name) == "Splash");
      *field = v;
    }
    shell->levelIndexText = engine.Create("LevelText", root);
    shell->levelIndexText->Add<Text>();
    shell->skipButton = engine.Create("SkipLevel", root);
    shell->skipButton->Add<Button>();
    shell->crossPromoButton = engine.Create("CrossPromo", root);
  }
  ~LevelShellTest() override {
    // The application and the tracker die with the fixture, so the global pointers are cleared to
    // keep the next test from reaching freed objects.
    GameApplication::SetInstance(nullptr);
    TrackingManager::SetInstance(nullptr);
  }
  void RunFor(double seconds) {
    // Rounding keeps a product that lands just under a whole number from losing a frame: 0.1 s is
    // 6 frames, 0.05 s is 3.
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) engine.Frame(1.0 / 60);
  }
  std::vector<std::string> ShownViews() {
    std::vector<std::string> out;
    for (Object* v : {shell->splashScene.Get(), shell->playScene.Get(), shell->loadingScene.Get(),
                      shell->resultScene.Get(), shell->endScene.Get()})
      if (v->ActiveSelf()) out.push_back(v->Name());
    return out;
  }
  std::string LevelText() { return shell->levelIndexText->Get<Text>()->GetText(); }
  size_t Event(const std::string& name, const std::string& value) {
    // The closing quote is part of each fragment, so "Level_1" does not also count "Level_10".
    return trace.Count({"\"ev\":\"analytics\"", "\"name\":\"" + name + "\"", "\"value\":\"" + value + "\""});
  }
  // From the splash to PLAY of the first level.
  void ToPlay() {
    // The extra 0.2 s, 12 frames, leaves room for the changes of state themselves. The ASSERT
    // below leaves only this helper when it fails; the calling test runs on.
    RunFor(Game::kSplashSeconds + Game::kLoadingSeconds + 0.2);
    ASSERT_EQ(shell->state, State::PLAY);
  }
};

TEST_F(LevelShellTest, HoldsTheSplashThreeSecondsThenLoadsForOneSecondThenPlays) {
  Build();
  // Checked 0.05 s before the limit and again 0.05 s after it, so a splash that ends early fails
  // as surely as one that ends late.
  RunFor(Game::kSplashSeconds - 0.05);
  EXPECT_EQ(shell->state, State::SPLASH) << "loaded at once, but the splash stays its three seconds";
  RunFor(0.1);
  EXPECT_EQ(shell->state, State::LOADING);
  EXPECT_TRUE(app->LevelStarted());
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Loading"});
  RunFor(Game::kLoadingSeconds - 0.05);
  EXPECT_EQ(shell->state, State::LOADING);
  RunFor(0.1);
  EXPECT_EQ(shell->state, State::PLAY);
  EXPECT_LT(shell->stateTime, 0.1f) << "the state time starts again with every change";
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Play"});
  EXPECT_EQ(LevelText(), "Level 1");
  // The event name counts levels from 0 but its value counts from 1.
  EXPECT_EQ(Event("level_attempts_0", "Level_1"), 1u);
}

TEST_F(LevelShellTest, ServicesThatNeverReportLoadedKeepTheSplashWaiting) {
  Build(3, /*load=*/false);
  RunFor(20);
  EXPECT_EQ(shell->state, State::SPLASH);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Splash"});
  app->Load();
  RunFor(0.1);
  EXPECT_EQ(shell->state, State::LOADING) << "the wait is over as soon as they load";
}

TEST_F(LevelShellTest, WithNoLevelLeftTheSplashGoesStraightToTheEnd) {
  // The file has to be there before Build, which loads the application. With one level in all and
  // that one already saved as won, nothing is left to play.
  folder.WriteText(GameApplication::kLevelFile, "level=1\nsaved=1\n");
  Build(1);
  RunFor(Game::kSplashSeconds + 0.1);
  EXPECT_EQ(shell->state, State::END);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"End"});
  EXPECT_FALSE(app->LevelStarted());
}

TEST_F(LevelShellTest, WinningSavesTheLevelAndNextLevelMovesOnAfterTheInterstitial) {
  Build();
  ToPlay();
  shell->NextLevel();
  EXPECT_EQ(card.presented, 0) << "next level only from the result";
  shell->WinLevel();
  EXPECT_EQ(shell->state, State::RESULT);
  EXPECT_TRUE(app->LevelSaved());
  EXPECT_EQ(Event("completed_level_0", "Level_1"), 1u);
  EXPECT_EQ(CrossPromo::Instance().Button(), shell->crossPromoButton.Get());
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Result"});
  shell->WinLevel();
  EXPECT_EQ(Event("completed_level_0", "Level_1"), 1u) << "a win only counts in PLAY";

  shell->NextLevel();
  // Stops the test here if no advert is up, since End below would have nothing to close.
  ASSERT_EQ(card.presented, 1);
  EXPECT_EQ(card.lastKind, AdvertKind::interstitial);
  EXPECT_EQ(shell->state, State::RESULT) << "not before the interstitial closes";
  card.End(true);
  EXPECT_EQ(shell->state, State::LOADING);
  RunFor(Game::kLoadingSeconds + 0.1);
  EXPECT_EQ(LevelText(), "Level 2");
  EXPECT_EQ(Event("level_attempts_1", "Level_2"), 1u);
}

TEST_F(LevelShellTest, TheLastLevelsNextLevelEndsTheShellAndDropsTheRewardedCallback) {
  Build(1);
  ToPlay();
  shell->WinLevel();
  shell->NextLevel();
  card.End(true);
  EXPECT_EQ(shell->state, State::END);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"End"});
  // Cleared by hand and then switched from never to ready: a callback still registered would set
  // the flag to true again.
  shell->hasRewardedAds = false;
  app->SetAdvertSettings({RewardedMode::never, InterstitialMode::ready});
  app->SetAdvertSettings({RewardedMode::ready, InterstitialMode::ready});
  EXPECT_FALSE(shell->hasRewardedAds) << "the readiness callback was unregistered";
  RunFor(5);
  EXPECT_EQ(shell->state, State::END) << "nothing leaves the end";
}

TEST_F(LevelShellTest, SkippingPaysForTheWinWithAWatchedVideoOnly) {
  struct Case {
    RewardedMode mode;
    bool watched;
    State after;
    bool skipInteractable;
  } cases[] = {
      {RewardedMode::ready, true, State::RESULT, true},
      {RewardedMode::ready, false, State::PLAY, true},
      {RewardedMode::never, true, State::PLAY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode) * 10 + c.watched);
    // The old shell goes before Build replaces the application it was working with. On the first
    // pass there is none yet.
    if (shell) engine.DestroyImmediate(&shell->Obj());
    Build(3, true, c.mode);
    ToPlay();
    EXPECT_EQ(shell->hasRewardedAds, c.mode == RewardedMode::ready);
    EXPECT_EQ(shell->skipButton->Get<Button>()->interactable, c.skipInteractable);
    shell->SkipLevel();
    // The card reports a watched video even in the never case, and the shell must still stay in
    // PLAY.
    card.End(c.watched);
    EXPECT_EQ(shell->state, c.after);
  }
}

TEST_F(LevelShellTest, TheRewardedReadyCallbackRefreshesTheSkipButton) {
  Build(3, true, RewardedMode::never);
  ToPlay();
  ASSERT_FALSE(shell->skipButton->Get<Button>()->interactable);
  // No frame runs between this change and the checks, so the button has to be refreshed inside the
  // callback and not on the next update.
  app->SetAdvertSettings({RewardedMode::ready, InterstitialMode::ready});
  EXPECT_TRUE(shell->hasRewardedAds);
  EXPECT_TRUE(shell->skipButton->Get<Button>()->interactable);
}

TEST_F(LevelShellTest, ResetPlaysTheLevelAgainAndSettingTheSameStateChangesNothing) {
  Build();
  ToPlay();
  RunFor(2);
  // Setting the state it is already in must return early. Otherwise the time would start from 0
  // again and a second attempt would be sent for the same play.
  shell->SetState(State::PLAY);
  EXPECT_GT(shell->stateTime, 1.9f) << "an unchanged state keeps its time";
  EXPECT_EQ(Event("level_attempts_0", "Level_1"), 1u);
  shell->ResetLevel();
  EXPECT_EQ(shell->state, State::LOADING);
  RunFor(Game::kLoadingSeconds + 0.1);
  EXPECT_EQ(Event("level_attempts_0", "Level_1"), 2u) << "a reset is another attempt";
}

}  // namespace
}  // namespace sb::game
