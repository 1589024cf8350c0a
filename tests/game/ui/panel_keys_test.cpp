// Keys and controller buttons in the real game scene, pressed through the input queue as the
// window reports them: back closes the topmost card (and asks to quit on the main menu), a pad's
// A presses the screen's main button, and a round pauses and resumes in either round.
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/minigames/registry.h"
#include "game/ui/pause_menu.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game::test {
namespace {

class KeysTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    prefs.SetInt("Tutorial", 1);  // the menu itself; the first-time slides have their own case
    SetScreenSize({540, 960});
    Ui::Install(*engine);
  }
  void TearDown() override {
    Ui::Uninstall();
    GameSceneTest::TearDown();
  }

  // A key pressed and let go within one frame, then that frame.
  void PressKey(Key k) {
    for (bool down : {true, false}) {
      InputEvent e;
      e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
      e.key = k;
      InputQueue::Push(e);
    }
    Frame();
  }
  // A controller button: 0 A, 1 B, 2 Start.
  void PressPad(int button) {
    for (bool down : {true, false}) {
      InputEvent e;
      e.kind = InputEventKind::ControllerButton;
      e.button = button;
      e.down = down;
      InputQueue::Push(e);
    }
    Frame();
  }
  void Focus(bool on) {
    InputEvent e;
    e.kind = on ? InputEventKind::FocusGained : InputEventKind::FocusLost;
    InputQueue::Push(e);
    Frame();
  }

  // The first object of that name, shown or hidden.
  Object* Named(const std::string& name) const {
    for (Object* r : engine->Roots()) {
      if (r->Name() == name) return r;
      if (Object* o = r->FindDeep(name)) return o;
    }
    return nullptr;
  }
  bool PauseButtonShows() const {
    for (const ObjRef& b : pause()->pauseButtons)
      if (b && b->ActiveInHierarchy()) return true;
    return false;
  }
  bool Shows(const std::string& name) const {
    Object* o = Named(name);
    return o && o->ActiveInHierarchy();
  }
  PauseMenu* pause() const { return gm() ? gm()->Obj().Get<PauseMenu>() : nullptr; }
  float TimeScale() const { return engine->TimeScale(); }

  void Menu() {
    LoadGame();
    RunFor(1.0);
  }
  // Round one under way, the player safe.
  void StartRoundOne() {
    Menu();
    ASSERT_TRUE(Tap("TapToPlayButton"));
    RunFor(1.0);
    LandCoin("BlueFace");
    while (!gm()->gameStarted && Now() < 20) Frame();
    RunFor(1.0);
    ASSERT_TRUE(pause()->RoundLive());
  }
  // A second-round game under way (the wheel's pick, straight from the menu).
  void StartRoundTwo(GameType game) {
    Menu();
    gm()->tapped = true;
    gm()->StartFallDisplay();
    gm()->BeginRoundSelection();
    gm()->StartRoundTwo(game);
    RunFor(8.0);
    ASSERT_EQ(gm()->currentGame, game);
    ASSERT_TRUE(pause()->RoundLive());
  }
};

TEST_F(KeysTest, BackClosesTheTopmostCardOfTheMenuWithEscOrThePadsB) {
  struct Case {
    const char* opener;  // the menu button that opens it (empty: the director shows it)
    const char* panel;
    bool pad;
  };
  const Case cases[] = {
      {"SettingsButtonClick", "settingsPanelGO", false}, {"ShopButtonClick", "shopPanel", true},
      {"LeaderboardButton", "leaderboardPanel", false},  {"LeagueGamesButtonClick", "leagueGamesPanel", true},
      {"", "rateUsPanel", false},                        {"", "snapIncentive", true},
  };
  Menu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    if (*c.opener) ASSERT_TRUE(Tap(c.opener));
    else Named(c.panel)->SetActive(true);
    Frame();
    ASSERT_TRUE(Shows(c.panel));
    if (c.pad) PressPad(1);
    else PressKey(Key::Escape);
    EXPECT_FALSE(Shows(c.panel));
    EXPECT_TRUE(Shows("startPanel"));
    EXPECT_FALSE(Shows("quitPanel"));  // it closed the card; it did not ask to quit as well
  }
  // Two cards: back closes the upper one only.
  ASSERT_TRUE(Tap("LeaderboardButton"));
  ASSERT_TRUE(Tap("SettingsButtonClick"));
  Frame();
  PressKey(Key::Escape);
  EXPECT_FALSE(Shows("settingsPanelGO"));
  EXPECT_TRUE(Shows("leaderboardPanel"));
}

TEST_F(KeysTest, BackOnTheMainMenuAsksToQuitAndQuittingEndsTheRun) {
  Menu();
  PressKey(Key::Escape);
  ASSERT_TRUE(Shows("quitPanel"));
  PressKey(Key::Escape);  // back again: stay
  EXPECT_FALSE(Shows("quitPanel"));
  EXPECT_FALSE(Input::QuitRequested());
  PressPad(1);
  ASSERT_TRUE(Shows("quitPanel"));
  PressPad(0);  // A: the card's main button, Quit
  Frame();
  EXPECT_TRUE(Input::QuitRequested());
  EXPECT_FALSE(gm()->PlayPressed());  // the PLAY under the card was not pressed
}

TEST_F(KeysTest, ThePadsAPressesTheMainButtonButNotWhileANameIsTyped) {
  Menu();
  // Typing a name: Space and Enter belong to the field.
  auto* field = gm()->nameField->Get<InputField>();
  ASSERT_NE(field, nullptr);
  field->Focus();
  Frame();
  PressKey(Key::Space);
  PressKey(Key::Enter);  // ends the edit
  Frame();
  EXPECT_FALSE(field->Focused());
  EXPECT_FALSE(gm()->PlayPressed());
  // A card over the menu: A does not reach PLAY under it.
  ASSERT_TRUE(Tap("ShopButtonClick"));
  PressPad(0);
  EXPECT_FALSE(gm()->PlayPressed());
  PressKey(Key::Escape);
  PressPad(0);
  EXPECT_TRUE(gm()->PlayPressed());
}

// The first-time slides cover the menu: A steps through them, and reaches PLAY once they go.
TEST_F(KeysTest, ThePadsAStepsThroughTheFirstTimeSlidesBeforePlay) {
  prefs.SetInt("Tutorial", 0);
  Menu();
  ASSERT_TRUE(gm()->tutorialPanel->ActiveSelf());
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    PressPad(0);
    EXPECT_FALSE(gm()->PlayPressed());
  }
  EXPECT_FALSE(gm()->tutorialPanel->ActiveSelf()) << "NEXT, NEXT, START";
  EXPECT_EQ(prefs.GetInt("Tutorial", 0), 1);
  PressPad(0);
  EXPECT_TRUE(gm()->PlayPressed());
}

TEST_F(KeysTest, TheResultScreensMainButtonsTakeThePadsA) {
  Menu();
  gm()->levelFailedPanel->SetActive(true);
  Frame();
  PressPad(0);
  Frame();
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1"}), 2u) << "RETRY reloaded the game scene";
}

// Pausing stops the round's time; the focus rule leaves a paused round alone; resuming goes on.
// Round one and every second-round game that is built.
TEST_F(KeysTest, PauseStopsEveryRoundAndAnAbsenceWhilePausedIsNoLoss) {
  std::vector<GameType> rounds = {GameType::none};
  for (const RoundTwoGame& g : RoundTwoGames())
    if (g.build) rounds.push_back(g.type);
  ASSERT_GE(rounds.size(), 2u);
  for (GameType game : rounds) {
    int round = game == GameType::none ? 1 : 2;
    SCOPED_TRACE(int(game));
    if (round == 1) StartRoundOne();
    else StartRoundTwo(game);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PauseButtonShows());
    int secondsBefore = arena()->SecondsLeft();
    PressKey(Key::Escape);
    ASSERT_TRUE(Shows("pausePanel"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(PauseButtonShows());
    // Ten seconds away from the application, paused: no loss, no catch-up, still paused.
    Focus(false);
    RunFor(10.0);
    Focus(true);
    RunFor(1.0);
    EXPECT_FALSE(Shows("levelFailedPanel"));
    EXPECT_EQ(TimeScale(), 0.0f);
    if (round == 1) {
      EXPECT_EQ(arena()->SecondsLeft(), secondsBefore);
    }
    // Start resumes (Esc and Resume do the same); the round's time runs at its old pace.
    PressPad(2);
    EXPECT_FALSE(Shows("pausePanel"));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(PauseButtonShows());
    if (round == 1) {
      RunFor(2.05);
      EXPECT_EQ(arena()->SecondsLeft(), secondsBefore - 2);
    }
    // The pad's Start pauses too, and A resumes.
    PressPad(2);
    EXPECT_TRUE(Shows("pausePanel"));
    PressPad(0);
    EXPECT_FALSE(Shows("pausePanel"));
  }
}

TEST_F(KeysTest, SettingsOpenOverThePauseAndBackReturnsToIt) {
  StartRoundOne();
  ASSERT_TRUE(Tap("PauseButton"));
  ASSERT_TRUE(Tap("SettingsButtonClick"));
  Frame();
  ASSERT_TRUE(Shows("settingsPanelGO"));
  PressKey(Key::Escape);
  EXPECT_FALSE(Shows("settingsPanelGO"));
  EXPECT_TRUE(Shows("pausePanel"));
  EXPECT_EQ(TimeScale(), 0.0f);
  PressKey(Key::Escape);
  EXPECT_FALSE(Shows("pausePanel"));
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(KeysTest, MainMenuFromThePauseReloadsTheGameAtTheMenu) {
  StartRoundOne();
  ASSERT_TRUE(Tap("PauseButton"));
  ASSERT_TRUE(Tap("MainMenuButton"));
  RunFor(1.0);
  EXPECT_EQ(Count({"\"ev\":\"scene\"", "\"index\":1"}), 2u);
  EXPECT_TRUE(Shows("startPanel"));
  EXPECT_FALSE(Shows("pausePanel"));
  EXPECT_FALSE(gm()->gameStarted);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(gm()->roundPaused);
}

TEST_F(KeysTest, ThereIsNoPauseOutsideARound) {
  Menu();
  EXPECT_FALSE(PauseButtonShows());
  PressPad(2);
  EXPECT_FALSE(Shows("pausePanel"));
  StartRoundOne();
  // The round is decided: the pause button goes with it.
  arena()->LevelCompleted();
  Frame();
  EXPECT_FALSE(PauseButtonShows());
  PressKey(Key::Escape);
  EXPECT_FALSE(Shows("pausePanel"));
}

// Every button press clicks, pointer, key or script alike; the sound switch silences it.
TEST_F(KeysTest, EveryButtonPressClicks) {
  Menu();
  auto clicks = [&] { return Count({"\"name\":\"Click\"", "\"op\":\"play\""}); };
  ASSERT_TRUE(Tap("ShopButtonClick"));
  Frame();
  EXPECT_EQ(clicks(), 1u);
  PressKey(Key::Escape);  // the shop's Back
  Frame();
  EXPECT_EQ(clicks(), 2u);
  // Sound effects off: the switch's own click is the last one heard.
  ASSERT_TRUE(Tap("SettingsButtonClick"));
  ASSERT_TRUE(Tap("SFXButtonClick"));
  Frame();
  size_t heard = clicks();
  ASSERT_TRUE(Tap("CrossButton"));
  Frame();
  EXPECT_EQ(clicks(), heard);
}

}  // namespace
}  // namespace sb::game::test
