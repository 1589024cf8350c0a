// The game scene drawn offscreen at phone size: the main menu over the arena, settings, the coin
// toss, the matchmaking wait and the round-one countdown each render a frame with the 3D scene and the UI in it. With
// SB_SCREENSHOT_DIR set the frames are kept there as PNGs (the docs keep a set).
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/scenes/scenes.h"
#include "game/shell/game_manager.h"
#include "game/shell/toss_coin.h"
#include "tests/game/scenes/screen_support.h"
#include "tests/game/test_support.h"

namespace sb::game::test {
namespace {

TEST(GameScreens, MenuTossAndCountdownDrawTheArenaAndTheirPanels) {
  LogCapture quiet;
  TestPrefs prefs;
  prefs.SetInt("Tutorial", 1);
  prefs.SetInt("Coins", 1250);
  prefs.SetInt("Points", 140);
  prefs.SetString("NameField", "Alex");
  std::string dir = ScreenshotDir("sb_game_screens");
  {
    Engine engine(7);
    Prefs::Set(engine, &prefs);
    quiet.Attach(engine);
    Renderer renderer;
    std::string err;
    ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
    InstallForDrawing(engine, renderer);
    RegisterGameScenes(engine, GameStartOptions{});
    engine.LoadScene(kGameScene);

    auto shoot = [&](const std::string& name) {
      std::string path = dir + "/" + name + ".png";
      EXPECT_TRUE(renderer.SaveScreenshot(path, &err)) << err;
      std::vector<uint8_t> px;
      ASSERT_TRUE(renderer.ReadPixels(0, 0, 540, 960, &px));
      // Not one flat colour: the sky, the arena and the panels are all there.
      size_t differing = 0;
      for (size_t i = 4; i < px.size(); i += 4 * 97)
        differing += px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
      EXPECT_GT(differing, 200u) << name;
    };
    auto run = [&](double seconds) {
      double until = engine.GetTime().unscaledTime + seconds;
      while (engine.GetTime().unscaledTime < until) engine.Frame(1.0 / 60.0);
    };
    run(1.0);
    shoot("main_menu");
    std::string reason;
    ASSERT_TRUE(Ui::Tap(engine, "SettingsButtonClick", &reason)) << reason;
    run(0.3);
    shoot("settings");
    ASSERT_TRUE(Ui::Tap(engine, "CrossButton", &reason)) << reason;
    run(0.2);
    ASSERT_TRUE(Ui::Tap(engine, "TapToPlayButton", &reason)) << reason;
    run(0.7);
    shoot("coin_toss");
    TossCoinScript* toss = GameManager::Instance()->GetTossCoinScript();
    while (!toss->startGame && engine.GetTime().unscaledTime < 12) engine.Frame(1.0 / 60.0);
    run(1.0);
    shoot("matchmaking");
    run(2.2);
    shoot("countdown");
    renderer.Uninstall();
    ShutdownGameServices();
  }
  if (!std::getenv("SB_SCREENSHOT_DIR")) std::filesystem::remove_all(dir);
}

// A profile that has not done the tutorial sees the "How to play" slides over the menu, and the
// tutorial scene draws its island with the start card.
TEST(GameScreens, TheFirstTimeSlidesAndTheTutorialsStartDraw) {
  LogCapture quiet;
  TestPrefs prefs;
  std::string dir = ScreenshotDir("sb_tutorial_screens");
  {
    Engine engine(7);
    Prefs::Set(engine, &prefs);
    quiet.Attach(engine);
    Renderer renderer;
    std::string err;
    ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
    InstallForDrawing(engine, renderer);
    RegisterGameScenes(engine, GameStartOptions{});
    for (auto [scene, name] : {std::pair{kGameScene, "first_time_slides"}, {kTutorialScene, "tutorial_start_card"}}) {
      engine.LoadScene(scene);
      double until = engine.GetTime().unscaledTime + 1.0;
      while (engine.GetTime().unscaledTime < until) engine.Frame(1.0 / 60.0);
      EXPECT_TRUE(renderer.SaveScreenshot(dir + "/" + name + ".png", &err)) << err;
      std::vector<uint8_t> px;
      ASSERT_TRUE(renderer.ReadPixels(0, 0, 540, 960, &px));
      // The card's dark navy lies over the lower middle of the screen in both.
      size_t card = 0, n = 0;
      for (int y = 660; y < 760; y += 10)
        for (int x = 120; x < 420; x += 10, ++n) {
          size_t i = (size_t(y) * 540 + size_t(x)) * 4;
          card += px[i] < 80 && px[i + 1] < 80 && px[i + 2] > 60 && px[i + 2] < 160;
        }
      EXPECT_GT(card, n / 2) << name << ": the card on " << card << " of " << n << " samples";
    }
    renderer.Uninstall();
    ShutdownGameServices();
  }
  if (!std::getenv("SB_SCREENSHOT_DIR")) std::filesystem::remove_all(dir);
}

// The first frame the game draws is the splash (the window shows with that frame).
TEST(GameScreens, TheFirstFrameIsTheSplash) {
  LogCapture quiet;
  TestPrefs prefs;
  prefs.SetInt("Tutorial", 1);
  {
    Engine engine(3);
    Prefs::Set(engine, &prefs);
    quiet.Attach(engine);
    Renderer renderer;
    std::string err;
    ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
    InstallForDrawing(engine, renderer);
    RegisterGameScenes(engine, GameStartOptions{});
    engine.LoadScene(kBootScene);
    engine.Frame(1.0 / 60.0);
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer.ReadPixels(0, 0, 540, 960, &px));
    size_t splash = 0, n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 101, ++n)
      splash += std::abs(px[i] - 0x2a) < 8 && std::abs(px[i + 1] - 0xa9) < 8 && std::abs(px[i + 2] - 0xf5) < 8;
    EXPECT_GT(splash, n * 8 / 10) << "the splash's blue on " << splash << " of " << n << " samples";
    renderer.Uninstall();
    ShutdownGameServices();
  }
}

// The toss as the player sees it: the coin at rest shows the deciding colour on its upper face,
// under the text that names it.
TEST(GameScreens, CoinAtRestShowsTheDecidingColourUnderItsVerdict) {
  LogCapture quiet;
  TestPrefs prefs;
  prefs.SetInt("Tutorial", 1);
  std::string dir = ScreenshotDir("sb_toss_screens");
  for (bool red : {true, false}) {
    SCOPED_TRACE(red ? "red" : "blue");
    Engine engine(5);
    Prefs::Set(engine, &prefs);
    quiet.Attach(engine);
    Renderer renderer;
    std::string err;
    ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
    InstallForDrawing(engine, renderer);
    RegisterGameScenes(engine, GameStartOptions{});
    engine.LoadScene(kGameScene);
    auto run = [&](double seconds) {
      double until = engine.GetTime().unscaledTime + seconds;
      while (engine.GetTime().unscaledTime < until) engine.Frame(1.0 / 60.0);
    };
    run(1.0);
    TossCoinScript* toss = GameManager::Instance()->GetTossCoinScript();
    toss->redChances = red ? 1.0f : 0.0f;  // this throw's list; the throw itself is the real one
    std::string reason;
    ASSERT_TRUE(Ui::Tap(engine, "TapToPlayButton", &reason)) << reason;
    while (!toss->OutcomeFixed() && engine.GetTime().unscaledTime < 6) engine.Frame(1.0 / 60.0);
    ASSERT_TRUE(toss->OutcomeFixed());
    run(0.3);
    EXPECT_TRUE(renderer.SaveScreenshot(dir + (red ? "/coin_toss_red.png" : "/coin_toss_blue.png"), &err)) << err;
    EXPECT_EQ(toss->bombedText->ActiveSelf(), red);
    EXPECT_EQ(toss->safeText->ActiveSelf(), !red);
    // The middle of the coin's upper face (a little above its centre, clear of the player's tag).
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    Vec2 px;
    float depth = 0;
    ASSERT_TRUE(cam->WorldToScreen(toss->Obj().Position() + Vec3{0, 0.08f, -0.4f}, {540, 960}, &px, &depth));
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(renderer.ReadPixels(int(px.x) - 4, int(px.y) - 4, 9, 9, &rgba));
    double r = 0, b = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      r += rgba[i];
      b += rgba[i + 2];
    }
    r /= 81;
    b /= 81;
    if (red) EXPECT_GT(r, b + 60) << "r " << r << " b " << b;
    else EXPECT_GT(b, r + 60) << "r " << r << " b " << b;
    renderer.Uninstall();
    ShutdownGameServices();
  }
  if (!std::getenv("SB_SCREENSHOT_DIR")) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sb::game::test
