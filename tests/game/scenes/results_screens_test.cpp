// The result screens drawn offscreen at phone size in the game scene: the level-complete panel,
// the elimination show while it runs and at its end, the wheel spinning and at its pop, the
// second-round matchmaking panel, the round-two result with its unlock fill, and the level-failed
// panel each render a frame with their panels in it. With SB_SCREENSHOT_DIR set the frames are
// kept there as PNGs.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/ui/game_selection_panel.h"
#include "tests/game/scenes/results_game_scene.h"
#include "tests/game/scenes/screen_support.h"

namespace sb::game::test {
namespace {

TEST_F(ResultsGameScene, ScreensDrawTheirPanels) {
  std::string dir = ScreenshotDir("sb_result_screens");
  Renderer renderer;
  std::string err;
  ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
  InstallForDrawing(*engine, renderer);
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
  ForceWin();
  RunFor(2.3);
  shoot("level_complete");
  RunFor(4.0 + 1.3);
  shoot("elimination_show");
  RunFor(3.0);
  shoot("elimination_show_end");
  RunFor(2.0);
  shoot("round_selection_wheel");
  auto* wheel = gm()->roundSelectionPanel->Get<GameSelectionPanelController>();
  ASSERT_NE(wheel, nullptr);
  for (int i = 0; i < 60 * 12 && !wheel->Settled(); ++i) Frame();
  RunFor(0.25);
  shoot("round_selection_pop");
  for (int i = 0; i < 60 * 4 && !gm()->matchmakingPanelRoundTwo->ActiveSelf(); ++i) Frame();
  RunFor(1.0);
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
