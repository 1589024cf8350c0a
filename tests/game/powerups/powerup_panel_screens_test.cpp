// The power-up unlock panel drawn offscreen at phone size in the game scene, with the live 3D
// models its stages film: after a first win (bar at half), the unlocked pop-up after the second
// win, and the last locked power-up with "more coming soon". The models must show in the cards:
// hiding them changes the picture where they stand. With SB_SCREENSHOT_DIR set the frames are
// kept there as PNGs.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/powerups/powerup_panel.h"
#include "game/services/services.h"
#include "tests/game/scenes/game_scene_fixture.h"
#include "tests/game/scenes/screen_support.h"

namespace sb::game::test {
namespace {

class PowerupPanelScreens : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    dir = ScreenshotDir("sb_powerup_panel");
    std::string err;
    ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
    InstallForDrawing(*engine, renderer);
    prefs.SetInt("Tutorial", 1);
  }

  // The game scene at the menu, then the panel as the director shows it after a won match.
  PowerupPanelController* ShowPanel() {
    if (!GameApplication::Instance().IsLoaded()) GameApplication::Instance().Load();  // adverts ready
    LoadGame();
    RunFor(1.0);
    gm()->PanelActive(gm()->startPanel.Get(), false);
    gm()->toAnimate = true;
    gm()->ShowPowerupPanel();
    RunFor(1.2);
    return gm()->powerupPanel->Get<PowerupPanelController>();
  }

  std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> px;
    EXPECT_TRUE(renderer.ReadPixels(0, 0, 540, 960, &px));
    return px;
  }
  void Shoot(const std::string& name) {
    std::string err;
    EXPECT_TRUE(renderer.SaveScreenshot(dir + "/" + name + ".png", &err)) << err;
  }
  // Pixels of the window rect (x0,y0)-(x1,y1) (top-left origin) that differ between two frames.
  static size_t Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) {
    size_t n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // ReadPixels rows may run bottom to top; the regions checked are tested both ways.
        size_t i = (size_t(y) * 540 + size_t(x)) * 4;
        int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        n += d > 40;
      }
    return n;
  }
  size_t ChangedEitherWay(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) {
    return std::max(Changed(a, b, x0, y0, x1, y1), Changed(a, b, x0, 960 - y1, x1, 960 - y0));
  }
  // The picture with the models, then without them: how much of `rect` they cover.
  size_t ModelPixels(Object* stage, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> with = Pixels();
    Object* models = stage->Child(1);
    models->SetActive(false);
    Frame();
    std::vector<uint8_t> without = Pixels();
    models->SetActive(true);
    Frame();
    return ChangedEitherWay(with, without, x0, y0, x1, y1);
  }

  Renderer renderer;
  std::string dir;
};

TEST_F(PowerupPanelScreens, TheCardsShowTheirModels) {
  PowerupPanelController* ppc = ShowPanel();
  ASSERT_NE(ppc, nullptr);
  EXPECT_FLOAT_EQ(ppc->BarFill(), 0.5f);
  Shoot("powerup_panel");
  EXPECT_TRUE(ppc->videoImageTop->ActiveSelf());
  // The first card's model window (canvas 240..840 x 460..900 at half scale) and the second
  // card's (canvas 24..314 x 1340..1630).
  EXPECT_GT(ModelPixels(ppc->renderTextureGOOne.Get(), 120, 230, 420, 450), 3000u);
  EXPECT_GT(ModelPixels(ppc->renderTextureGOTwo.Get(), 12, 670, 157, 815), 800u);
}

TEST_F(PowerupPanelScreens, TheUnlockedPopupShowsTheNewPowerup) {
  prefs.SetFloat("PreviousUnlockProgress", 0.5f);
  PowerupPanelController* ppc = ShowPanel();
  ASSERT_NE(ppc, nullptr);
  ASSERT_TRUE(ppc->topUnlockPanel->ActiveSelf());
  Shoot("powerup_panel_unlocked");
  EXPECT_GT(ModelPixels(ppc->renderTextureGOOne.Get(), 120, 250, 420, 520), 3000u);
}

TEST_F(PowerupPanelScreens, TheLastPowerupShowsMoreComingSoon) {
  for (const char* k : {"Speed Up", "Mega Punch", "Boxing Glove", "High Jump", "Size Up"}) prefs.SetInt(k, 1);
  PowerupPanelController* ppc = ShowPanel();
  ASSERT_NE(ppc, nullptr);
  EXPECT_TRUE(ppc->moreComingSoonImage->ActiveSelf());
  Shoot("powerup_panel_last");
  EXPECT_GT(ModelPixels(ppc->renderTextureGOOne.Get(), 120, 230, 420, 450), 3000u);
}

}  // namespace
}  // namespace sb::game::test
