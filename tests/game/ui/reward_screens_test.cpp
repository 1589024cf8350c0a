// The reward scene drawn offscreen at phone size in the game scene: the closed gift, the offer
// after the lid came off, the offer with its "no thanks", and the claimed stamp each render a
// frame whose film shows the stage. With SB_SCREENSHOT_DIR set the frames are kept there as PNGs.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/services/game_application.h"
#include "game/ui/reward_scene_controller.h"
#include "tests/game/scenes/game_scene_fixture.h"
#include "tests/game/scenes/screen_support.h"

namespace sb::game::test {
namespace {

TEST_F(GameSceneTest, RewardSceneDrawsTheGiftTheOfferAndTheStamp) {
  std::string dir = ScreenshotDir("sb_reward_screens");
  Renderer renderer;
  std::string err;
  ASSERT_TRUE(InitPhoneRenderer(renderer, &err)) << err;
  InstallForDrawing(*engine, renderer);
  prefs.SetInt("Tutorial", 1);
  prefs.SetInt("Coins", 1250);
  GameApplication::Instance().Load();
  LoadGame();
  RunFor(1.0);
  gm()->ContinueNewButton();
  RunFor(0.6);
  auto* rsc = engine->FindComponent<RewardSceneController>();
  ASSERT_NE(rsc, nullptr);

  // The film is the middle of the panel: it must show more than the panel's backdrop there.
  auto shoot = [&](const std::string& name) {
    EXPECT_TRUE(renderer.SaveScreenshot(dir + "/" + name + ".png", &err)) << err;
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer.ReadPixels(170, 300, 200, 260, &px));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 7) colours.insert(uint32_t(px[i] >> 3) << 10 | uint32_t(px[i + 1] >> 3) << 5 | uint32_t(px[i + 2] >> 3));
    EXPECT_GT(colours.size(), 40u) << name;
  };
  shoot("reward_closed");
  ASSERT_TRUE(Tap("OpenButton"));
  RunFor(1.3);
  ASSERT_NE(rsc->Offered(), nullptr);
  shoot("reward_offer");
  RunFor(2.5);
  EXPECT_TRUE(rsc->noThanksBtn->ActiveInHierarchy());
  shoot("reward_no_thanks");
  ASSERT_TRUE(Tap("ClaimButton"));
  for (int i = 0; i < 60 * 20 && !rsc->Claimed(); ++i) Frame();  // the advert card plays to its end
  ASSERT_TRUE(rsc->Claimed());
  RunFor(0.4);
  shoot("reward_claimed");
  RunFor(1.0);
  EXPECT_TRUE(gm()->powerupPanel->ActiveSelf());
  EXPECT_FALSE(gm()->rewardPanel->ActiveSelf());
}

}  // namespace
}  // namespace sb::game::test
