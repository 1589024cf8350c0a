// What the input and UI layers know belongs to one engine: a second engine made after the first
// starts clean and works, and nothing of the first (held pointers, a held script stick, queued
// events, a focused field, the frame's UI draw list) reaches it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace sb {
namespace {

struct Stage {
  Engine engine;
  Object* canvas = nullptr;
  int clicks = 0;
  Stage() {
    Ui::Install(engine);  // a fresh engine's screen is 540x960
    canvas = UiBuild::CanvasRoot(engine, "Canvas");
    Image* img = UiBuild::AddImage(canvas, "TapToPlayButton", Sprite{}, Color::White(), {0, 0}, {100, 100}, {200, 200});
    img->Obj().Add<Button>()->AddListener([this] { ++clicks; });
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  static void Pointer(InputEventKind k, Vec2 px) {
    InputEvent e;
    e.kind = k;
    e.position = px;
    InputQueue::Push(e);
  }
  // A click on the button (canvas 100..300 is window 50..150).
  void Click() {
    Pointer(InputEventKind::PointerDown, {100, 100});
    Frame();
    Pointer(InputEventKind::PointerUp, {100, 100});
    Frame();
  }
};

TEST(EngineState, TwoEnginesOneAfterTheOtherEachWorkFromAFreshStart) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first engine" : "second engine");
    auto s = std::make_unique<Stage>();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::ScriptJoystickHeld());
    EXPECT_TRUE(FrameUiDrawList().Commands().empty());
    s->Frame();
    EXPECT_FALSE(Input::PointerHeld()) << "an event queued for another engine arrived";

    s->Click();
    EXPECT_EQ(s->clicks, 1);
    std::string why;
    EXPECT_TRUE(Ui::Tap(s->engine, "TapToPlayButton", &why)) << why;
    EXPECT_EQ(s->clicks, 2);
    Ui::BuildDrawList();
    EXPECT_FALSE(FrameUiDrawList(s->engine).Commands().empty());

    // Left behind on purpose: a finger down, a held script stick and an event never read.
    Stage::Pointer(InputEventKind::PointerDown, {100, 100});
    s->Frame();
    Input::SetScriptJoystick(0, 1);
    Stage::Pointer(InputEventKind::PointerDown, {400, 800});
    EXPECT_TRUE(Input::PointerHeld());
    s.reset();
  }
}

// The sprite set, the click observer, the screen size and the reserved strip are one engine's
// too: a second engine loads its own sprites, hears no observer of the first and starts at the
// default screen with no strip.
TEST(EngineState, SpritesObserverAndScreenBelongToOneEngine) {
  uint32_t firstCoin = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first engine" : "second engine");
    std::vector<std::string> heard;
    auto s = std::make_unique<Stage>();
    Engine& e = s->engine;
    EXPECT_EQ(ScreenSize(e), kDefaultScreenSize);
    EXPECT_EQ(Canvas::ReservedBottom(e), 0.0f);
    const Sprite& coin = Sprites::Get("coin");
    ASSERT_TRUE(coin.texture);
    ASSERT_NE(Textures::Image(coin.texture), nullptr);
    if (round == 0) {
      firstCoin = coin.texture.id;
      Ui::SetClickObserver(e, [&](Button& b) { heard.push_back(b.Obj().Name()); });
    } else {
      EXPECT_NE(coin.texture.id, firstCoin);
      EXPECT_EQ(Textures::Image(TextureHandle{firstCoin, 1, 1}), nullptr) << "a texture of the first engine";
    }
    s->Click();
    EXPECT_EQ(s->clicks, 1);
    EXPECT_EQ(heard.size(), round == 0 ? 1u : 0u);
    // Left behind on purpose: another screen size and a reserved strip.
    SetScreenSize(e, {720, 1280});
    Canvas::SetReservedBottom(e, 90);
    s.reset();
  }
}

}  // namespace
}  // namespace sb
