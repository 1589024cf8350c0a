// The window event pump: SDL events pushed into SDL's own queue come out as sb::InputEvents,
// with the mouse as pointer 0, fingers as pointers 1+, synthetic touch-mouse events dropped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <iterator>

#include "engine/render/render.h"

namespace sb {
namespace {

// Checks how window events become engine input. The fixture starts an offscreen renderer of 200 by
// 400; each test fills SDL_Event structs by hand, pushes them into SDL's queue, has PumpEvents
// translate them, then drains InputQueue and compares what comes out, in order. Both queues are
// shared by the whole process, so setup empties them before each test.
class RenderEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderConfig cfg;
    cfg.offscreen = true;
    cfg.width = 200;
    cfg.height = 400;
    std::string err;
    ASSERT_TRUE(renderer.Init(cfg, &err)) << err;
    // Starting up can queue window events of its own. They are pumped and thrown away here, or the
    // exact counts asserted below could be off.
    renderer.PumpEvents();
    InputQueue::Drain([](const InputEvent&) {});
  }
  std::vector<InputEvent> Pump() {
    renderer.PumpEvents();
    std::vector<InputEvent> out;
    InputQueue::Drain([&](const InputEvent& e) { out.push_back(e); });
    return out;
  }
  // SDL_PushEvent copies the event it is pointed to, so callers may change or reuse their struct
  // afterwards.
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  // x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  Engine engine{1};
  Renderer renderer;
};

TEST_F(RenderEvents, MouseIsPointerZeroAndTouchMouseIsDropped) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 30;
  down.button.y = 40;
  Push(down);
  SDL_Event synthetic = down;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  Push(synthetic);
  // Copied from the real press, not the synthetic one, so only its button can be the reason it is
  // dropped.
  SDL_Event right = down;
  right.button.button = SDL_BUTTON_RIGHT;
  Push(right);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 35;
  move.motion.y = 38;
  move.motion.xrel = 5;
  move.motion.yrel = -2;
  Push(move);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  Push(up);
  auto ev = Pump();
  // Five events went in; the touch-made press and the right press leave nothing behind.
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, InputEventKind::PointerDown);
  EXPECT_EQ(ev[0].pointerId, 0);
  EXPECT_EQ(ev[0].position, Vec2(30, 40));
  EXPECT_EQ(ev[1].kind, InputEventKind::PointerMove);
  EXPECT_EQ(ev[1].delta, Vec2(5, -2));
  EXPECT_EQ(ev[2].kind, InputEventKind::PointerUp);
}

TEST_F(RenderEvents, FingersGetTheLowestFreePointerIds) {
  Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
  // Finger 77 lifts while 99 is still down, which frees id 1 but not 2, so the next finger must
  // get 1 and not 3.
  Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 55, 0.9f, 0.9f));
  Push(Finger(SDL_FINGERMOTION, 12345, 0.9f, 0.9f));  // never went down: ignored
  auto ev = Pump();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].pointerId, 1);
  // 0.5 of the 200 width and 0.25 of the 400 height both come to 100.
  EXPECT_EQ(ev[0].position, Vec2(100, 100));  // normalised finger position to window pixels
  EXPECT_EQ(ev[1].pointerId, 2);
  EXPECT_EQ(ev[2].kind, InputEventKind::PointerUp);
  EXPECT_EQ(ev[2].pointerId, 1);
  EXPECT_EQ(ev[3].pointerId, 1);  // reused after the first finger lifted
}

TEST_F(RenderEvents, KeysTextControllersWindowAndQuit) {
  struct KeyCase { SDL_Scancode sc; Key key; };
  // Keypad Enter must fold into the plain Enter key, and F5 must still arrive, as Other.
  const KeyCase keys[] = {{SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_SPACE, Key::Space},
                          {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
                          {SDL_SCANCODE_F5, Key::Other}};
  for (const KeyCase& k : keys) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = k.sc;
    e.key.repeat = 1;
    Push(e);
  }
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "h\xc3\xa9");
  Push(text);
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // The lowest 16-bit value has to give exactly -1: dividing by 32768 does, while 32767 without a
  // clamp would give about -1.00003 and fail.
  axis.caxis.value = -32768;
  Push(axis);
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Push(button);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  renderer.PumpEvents();
  std::vector<InputEvent> ev;
  InputQueue::Drain([&](const InputEvent& e) { ev.push_back(e); });
  // Six keys and five other events make 11; the checks below rely on them keeping the order they
  // were pushed in.
  ASSERT_EQ(ev.size(), std::size(keys) + 5);
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(ev[i].kind, InputEventKind::KeyDown);
    EXPECT_EQ(ev[i].key, keys[i].key) << i;
    EXPECT_TRUE(ev[i].repeat);
  }
  size_t n = std::size(keys);
  EXPECT_EQ(ev[n].kind, InputEventKind::TextInput);
  EXPECT_EQ(ev[n].text, "h\xc3\xa9");
  EXPECT_EQ(ev[n + 1].kind, InputEventKind::ControllerAxis);
  // SDL's own numbering comes through unchanged: the left stick's Y axis is 1 and, below, button A
  // is 0.
  EXPECT_EQ(ev[n + 1].axis, 1);
  EXPECT_FLOAT_EQ(ev[n + 1].value, -1.0f);
  EXPECT_EQ(ev[n + 2].kind, InputEventKind::ControllerButton);
  EXPECT_EQ(ev[n + 2].button, 0);
  EXPECT_TRUE(ev[n + 2].down);
  EXPECT_EQ(ev[n + 3].kind, InputEventKind::FocusLost);
  EXPECT_EQ(ev[n + 4].kind, InputEventKind::Quit);
  // No second quit was pushed, so this answer has to come from state the renderer kept.
  EXPECT_FALSE(renderer.PumpEvents());  // stays asked to close
}

}  // namespace
}  // namespace sb
