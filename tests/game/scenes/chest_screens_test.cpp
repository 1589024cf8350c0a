// The chest panel drawn offscreen at phone size: closed chests with the key, coins flying out of
// an opened chest to the balance badge, and the opened chest with its prize and the two buttons.
// With SB_SCREENSHOT_DIR set the frames are kept there as PNGs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/scenes/chest_scene.h"
#include "game/ui/chest_panel.h"
#include "tests/game/ui/results_fixture.h"
#include "tests/game/scenes/screen_support.h"

namespace sb::game::test {
namespace {

TEST(ChestScreens, ThePanelDrawsClosedFlyingAndOpened) {
  std::string dir = ScreenshotDir("sb_chest_screens");
  ResultsScene s;
  Renderer renderer;
  std::string err;
  ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
  Ui::Install(s.engine);
  renderer.Install(s.engine);
  ObjRef coins;
  Object* panel = BuildChestPanel(s.engine, s.canvas, &coins);
  coins->Get<Text>()->SetText("1250");
  s.host.PanelActive(panel, true);
  // Samples of the frame: enough of it differs from its first pixel (something was drawn), and
  // the pixel at `at` (window pixels) for a colour check.
  auto shoot = [&](const std::string& name) {
    EXPECT_TRUE(renderer.SaveScreenshot(dir + "/" + name + ".png", &err)) << err;
    std::vector<uint8_t> px;
    EXPECT_TRUE(renderer.ReadPixels(0, 0, 540, 960, &px));
    size_t differing = 0;
    for (size_t i = 4; i + 2 < px.size(); i += 4 * 97)
      differing += px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
    EXPECT_GT(differing, 200u) << name;
    return px;
  };
  s.Run(1.0);
  auto closed = shoot("chest_panel");
  // The middle chest's centre is wooden (warm: more red than blue).
  auto pixel = [](const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(size_t(y) * 540 + size_t(x)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto wood = pixel(closed, 270, 625);
  EXPECT_GT(wood[0], wood[2] + 40) << "a chest is drawn in the middle";
  auto* cpc = panel->Get<ChestPanelController>();
  ASSERT_TRUE(cpc->buttons[1]->Get<Button>()->Click());
  s.Run(0.55);
  shoot("chest_coins_flying");
  s.Run(1.0);
  shoot("chest_opened");
}

}  // namespace
}  // namespace sb::game::test
