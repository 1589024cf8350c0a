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
    SetScreenSize({540, 960});
    Ui::Install(engine);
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

}  // namespace
}  // namespace sb
