// The result screens in the real game scene: a won round one (the win forced where the arena
// director would show its panel) pays by rank, counts down to the elimination show, the show
// hands over to the wheel and the wheel starts punch-all behind the second-round matchmaking
// panel; a lost round pays its kill coins once and retry keeps them. With SB_SCREENSHOT_DIR set
// the screens test keeps its frames there as PNGs.
#include <cstdlib>
#include <filesystem>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/ui/in_game_panel.h"
#include "game/ui/lc_panel.h"
#include "tests/game/game_scene_fixture.h"

namespace sb::game::test {
namespace {

class ResultsGameScene : public GameSceneTest {
 protected:
  // Menu, toss and matchmaking into a running round one, with `kills` on the in-game panel.
  void IntoRoundOne(int kills) {
    prefs.SetInt("Tutorial", 1);
    LoadGame();
    RunFor(1.0);
    ASSERT_TRUE(Tap("TapToPlayButton"));
    RunFor(1.0);
    LandCoin("BlueFace");
    RunFor(9.5);
    ASSERT_TRUE(gm()->gameStarted);
    gm()->inGamePanel->GetInChildren<InGamePanelController>(true)->kills = kills;
  }
  double LineTime(const std::string& line) const { return std::stod(line.substr(line.find("\"t\":") + 4)); }
};

TEST_F(ResultsGameScene, WonRoundOneRunsTheShowAndTheWheelIntoPunchAll) {
  IntoRoundOne(5);
  int coinsBefore = prefs.GetInt("Coins", 0);
  InFrame([&] {
    gm()->PanelActive(gm()->inGamePanel.Get(), false);
    gm()->PanelActive(gm()->levelCompletePanel.Get(), true);
  });
  double shown = Now();
  RunFor(30);
  // Five kills: first place, 100 coins and 10 points.
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 100);
  EXPECT_EQ(prefs.GetInt("Points", 0), 10);
  auto counts = trace.Lines("\"obj\":\"nextRoundStartText\"");
  ASSERT_EQ(counts.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(counts[size_t(i)].find(results::Num("Round 2 Starts In: ", 4 - i)), std::string::npos);
    EXPECT_NEAR(LineTime(counts[size_t(i)]) - shown, double(i), 0.05);
  }
  auto show = TimeOf({"\"obj\":\"fallwickGO\"", "\"on\":true"});
  ASSERT_TRUE(show.has_value());
  EXPECT_NEAR(*show - shown, 5.0, 0.05);
  auto eliminated = trace.Lines("\"obj\":\"eliminatedText\"");
  ASSERT_FALSE(eliminated.empty());
  const std::string& last = eliminated.back();
  int n = std::stoi(last.substr(last.find("\"text\":\"") + 8));
  EXPECT_GE(n, 19);
  EXPECT_LE(n, 23);
  auto wheel = TimeOf({"\"obj\":\"roundSelectionPanel\"", "\"on\":true"});
  ASSERT_TRUE(wheel.has_value());
  EXPECT_NEAR(*wheel - LineTime(last), 2.5, 0.1);
  auto mm = TimeOf({"\"obj\":\"matchmakingPanelRoundTwo\"", "\"on\":true"});
  ASSERT_TRUE(mm.has_value());
  EXPECT_GT(*mm - *wheel, 8.9);
  EXPECT_TRUE(TimeOf({"\"obj\":\"roundTwo_punchall\"", "\"on\":true"}).has_value());
  EXPECT_EQ(gm()->currentGame, GameType::punchall);
  size_t flicks = 0;
  for (const std::string& l : trace.Lines("\"ev\":\"vibrate\",\"ms\":15"))
    if (LineTime(l) > *wheel && LineTime(l) < *mm) ++flicks;
  EXPECT_TRUE(flicks == 21 || flicks == 22) << flicks;
  EXPECT_FALSE(gm()->fallwickGO->ActiveSelf());
}

TEST_F(ResultsGameScene, LostRoundPaysKillCoinsOnceAndRetryKeepsThem) {
  IntoRoundOne(3);
  int coinsBefore = prefs.GetInt("Coins", 0);
  InFrame([&] { gm()->PanelActive(gm()->levelFailedPanel.Get(), true); });
  RunFor(0.5);
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 30);
  gm()->PanelActive(gm()->levelFailedPanel.Get(), false);
  gm()->PanelActive(gm()->levelFailedPanel.Get(), true);
  RunFor(1.5);
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 30);
  EXPECT_NEAR(prefs.GetFloat("LastFillGames", 0), 0.1f, 1e-4f);
  ASSERT_TRUE(Tap("RetryButton"));
  RunFor(1.0);
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 30);
  ASSERT_NE(gm(), nullptr);
  EXPECT_TRUE(gm()->startPanel->ActiveSelf());
}

TEST_F(ResultsGameScene, ScreensDrawTheirPanels) {
  const char* keep = std::getenv("SB_SCREENSHOT_DIR");
  std::string dir = keep ? keep : (std::filesystem::temp_directory_path() / "sb_result_screens").string();
  std::filesystem::create_directories(dir);
  Renderer renderer;
  RenderConfig cfg;
  cfg.width = 540;
  cfg.height = 960;
  cfg.offscreen = true;
  std::string err;
  ASSERT_TRUE(renderer.Init(cfg, &err)) << err;
  SetScreenSize({540, 960});
  PhysicsWorld::Install(*engine);
  NavWorld::Install(*engine);
  Ui::Install(*engine);
  renderer.Install(*engine);
  prefs.SetInt("Coins", 1250);
  prefs.SetInt("Points", 140);
  prefs.SetString("NameField", "Alex");
  prefs.SetString("LastLeague", "ruby");
  prefs.SetFloat("LastFillGames", 0.5f);
  IntoRoundOne(3);
  auto shoot = [&](const std::string& name) {
    EXPECT_TRUE(renderer.SaveScreenshot(dir + "/" + name + ".png", &err)) << err;
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer.ReadPixels(0, 0, 540, 960, &px));
    size_t differing = 0;
    for (size_t i = 4; i < px.size(); i += 4 * 97)
      differing += px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
    EXPECT_GT(differing, 200u) << name;
  };
  InFrame([&] {
    gm()->PanelActive(gm()->inGamePanel.Get(), false);
    gm()->PanelActive(gm()->levelCompletePanel.Get(), true);
  });
  RunFor(1.3);
  shoot("level_complete");
  RunFor(4.0 + 1.3);
  shoot("elimination_show");
  RunFor(3.0);
  shoot("elimination_show_end");
  RunFor(2.0);
  shoot("round_selection_wheel");
  RunFor(6.5);
  shoot("round_selection_pop");
  RunFor(2.2);
  shoot("matchmaking_round_two");
  // Round two won: the round-two panel and, after continue, the unlock fill.
  gm()->PanelActive(gm()->matchmakingPanelRoundTwo.Get(), false);
  gm()->PanelActive(gm()->levelCompletePanelRoundTwo.Get(), true);
  RunFor(1.0);
  shoot("level_complete_round_two");
  ASSERT_TRUE(Tap("ContinueButton"));
  RunFor(1.0);
  shoot("unlock_fill");
  gm()->PanelActive(gm()->levelCompletePanelRoundTwo.Get(), false);
  gm()->PanelActive(gm()->levelFailedPanel.Get(), true);
  RunFor(1.2);
  shoot("level_failed");
}

}  // namespace
}  // namespace sb::game::test
