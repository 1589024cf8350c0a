// The end of a match pressed the way a player presses it: real pointer taps at the middle of each
// button on a 540x960 screen, through the UI's own hit test. A decorative picture, a model film or
// a light laid over a button would swallow the tap here, where a press by name would not notice.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/ui/chest_panel.h"
#include "game/ui/reward_scene_controller.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game::test {
namespace {

class RewardRoadTaps : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    SetScreenSize({540, 960});
    Ui::Install(*engine);
    prefs.SetInt("Tutorial", 1);
  }
  void TearDown() override {
    Ui::Uninstall();
    GameSceneTest::TearDown();
  }

  static Object* ShownNamed(Object* o, const std::string& name) {
    if (!o->ActiveSelf()) return nullptr;
    if (o->Name() == name) return o;
    for (Object* c : o->Children())
      if (Object* f = ShownNamed(c, name)) return f;
    return nullptr;
  }
  Object* Shown(const std::string& name) {
    for (Object* r : engine->Roots())
      if (Object* f = ShownNamed(r, name)) return f;
    return nullptr;
  }

  // A finger down and up again on the middle of the shown button named `name`.
  void TapOn(const std::string& name) {
    Object* b = Shown(name);
    ASSERT_NE(b, nullptr) << name << " is not on screen";
    auto* rt = b->Get<RectTransform>();
    ASSERT_NE(rt, nullptr);
    Vec2 at = rt->WindowRect().Center();
    for (InputEventKind k : {InputEventKind::PointerDown, InputEventKind::PointerUp}) {
      InputEvent e;
      e.kind = k;
      e.position = at;
      InputQueue::Push(e);
      Frame();
    }
  }
};

TEST_F(RewardRoadTaps, GiftPowerupPanelAndChestAnswerTaps) {
  LoadGame();
  RunFor(1.0);
  arena()->hasKey = true;
  gm()->ContinueNewButton();
  RunFor(0.5);
  auto* gift = engine->FindComponent<RewardSceneController>();
  ASSERT_NE(gift, nullptr);

  TapOn("OpenButton");
  RunFor(1.5);
  EXPECT_NE(gift->Offered(), nullptr) << "the gift opened and shows its item";
  RunFor(3.0);
  TapOn("RewardNoThanks");
  RunFor(0.2);
  EXPECT_TRUE(gm()->powerupPanel->ActiveSelf());

  TapOn("ContinueButton");
  RunFor(0.2);
  ASSERT_TRUE(gm()->chestPanel->ActiveSelf());

  auto* chests = engine->FindComponent<ChestPanelController>();
  ASSERT_NE(chests, nullptr);
  TapOn("ChestButton");
  RunFor(0.5);
  EXPECT_TRUE(chests->keyUsed) << "the tapped chest took the key";
  int loads = 0;
  engine->onSceneLoaded = [&loads](int) { ++loads; };
  TapOn("ChestPanelNoThanks");
  RunFor(0.2);
  EXPECT_EQ(loads, 1) << "no thanks leaves for the next match";
}

}  // namespace
}  // namespace sb::game::test
