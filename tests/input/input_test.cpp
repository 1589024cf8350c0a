// Input state from the event queue: pointers and touches, keys, controllers, the virtual stick
// and its script hooks, focus.
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace sb {
namespace {

// Drives Input through its public queue: tests push events, run a frame so that Input takes them
// in, then read the result from Input's static calls. State lasts by kind: press, release, back
// and text belong to one frame, while held pointers, keys and sticks carry on until something ends
// them. The script joystick, its release and ConsumeBack show at once, with no frame between.
// Input is reached statically, so the fixture ties it to its own engine for the length of one
// test. The last test needs no engine, as it checks the offset-to-stick arithmetic alone.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::Install(engine); }
  // This body runs before the engine member is destroyed, so Input lets go while the fixture's
  // engine still exists.
  ~InputTest() override { Input::Uninstall(); }
  void Frame() { engine.Frame(1.0 / 60.0); }
  static void Push(InputEventKind kind, int id = 0, Vec2 pos = {}) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = pos;
    InputQueue::Push(e);
  }
  static void PushKey(Key k, bool down) {
    InputEvent e;
    e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
    e.key = k;
    InputQueue::Push(e);
  }
  static void PushAxis(int axis, float v) {
    InputEvent e;
    e.kind = InputEventKind::ControllerAxis;
    e.axis = axis;
    e.value = v;
    InputQueue::Push(e);
  }
  Engine engine;
};

TEST_F(InputTest, PrimaryPointerPressHoldMoveRelease) {
  Push(InputEventKind::PointerDown, 0, {100, 200});
  Frame();
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));

  // Two moves in one frame: (100, 200) to (110, 190) to (130, 180) gives (10, -10) + (20, -10) =
  // (30, -20).
  Push(InputEventKind::PointerMove, 0, {110, 190});
  Push(InputEventKind::PointerMove, 0, {130, 180});
  Frame();
  EXPECT_FALSE(Input::PointerPressed());  // only the frame it went down
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerDelta(), Vec2(30, -20));  // summed over the frame

  // With no move events the delta falls back to zero, even though the pointer is still held.
  Frame();
  EXPECT_EQ(Input::PointerDelta(), Vec2(0, 0));

  Push(InputEventKind::PointerUp, 0, {130, 180});
  Frame();
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), Vec2(130, 180));  // kept after release
  Frame();
  EXPECT_FALSE(Input::PointerReleased());
  EXPECT_TRUE(Input::Pointers().empty());
}

// Both edges must come from the events themselves; comparing the held state before and after the
// frame would miss the tap, since it is up both times.
TEST_F(InputTest, TapWithinOneFrameIsBothPressedAndReleased) {
  Push(InputEventKind::PointerDown, 0, {5, 5});
  Push(InputEventKind::PointerUp, 0, {5, 5});
  Frame();
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, TouchesKeepTheirIdsAndTheScreenStaysHeldWhileAnyFingerIsDown) {
  Push(InputEventKind::PointerDown, 1, {10, 10});
  Frame();
  Push(InputEventKind::PointerDown, 2, {300, 400});
  Frame();
  EXPECT_EQ(Input::PrimaryPointerId(), 1);
  ASSERT_NE(Input::FindPointer(2), nullptr);
  EXPECT_TRUE(Input::FindPointer(2)->pressedThisFrame);
  EXPECT_FALSE(Input::PointerPressed());  // the second finger is not a new primary press

  // Lifting the first finger hands the primary role to finger 2, so the reported position jumps to
  // that finger without the hold being broken.
  Push(InputEventKind::PointerUp, 1, {10, 10});
  Frame();
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PrimaryPointerId(), 2);
  EXPECT_EQ(Input::PointerPosition(), Vec2(300, 400));
  Push(InputEventKind::PointerUp, 2, {300, 400});
  Frame();
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, KeysDriveTheVirtualStickAndHoldTheScreen) {
  struct Case {
    std::vector<Key> keys;
    Vec2 stick;
  };
  // One over the square root of two: W and D together give (1, 1) scaled to length 1, so diagonals
  // are no faster than straight runs.
  const float d = 0.70710678f;
  const Case cases[] = {
      {{Key::W}, {0, 1}},      {{Key::Up}, {0, 1}},       {{Key::S}, {0, -1}},
      {{Key::A}, {-1, 0}},     {{Key::Right}, {1, 0}},    {{Key::W, Key::D}, {d, d}},
      {{Key::A, Key::D}, {0, 0}},  // opposite keys cancel
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) PushKey(k, true);
    Frame();
    Vec2 v = Input::VirtualStick();
    // A single key reads exactly along its axis.
    EXPECT_NEAR(v.x, c.stick.x, 1e-6f);
    EXPECT_NEAR(v.y, c.stick.y, 1e-6f);
    bool moving = c.stick.x != 0 || c.stick.y != 0;
    // The hold follows the resulting stick, not the keys: A and D are both down but cancel to (0,
    // 0), so the screen is not held.
    EXPECT_EQ(Input::ScreenHeld(), moving);
    EXPECT_FALSE(Input::PointerHeld());
    // Key state carries over between cases, so a key left down here would bend the next case's
    // stick.
    for (Key k : c.keys) PushKey(k, false);
    Frame();
    EXPECT_FALSE(Input::ScreenHeld());
  }
}

TEST_F(InputTest, EscIsBackForOneFrameAndCanBeConsumed) {
  PushKey(Key::Escape, true);
  Frame();
  EXPECT_TRUE(Input::BackPressed());
  EXPECT_TRUE(Input::KeyHeld(Key::Escape));
  Input::ConsumeBack();
  EXPECT_FALSE(Input::BackPressed());
  Frame();
  EXPECT_FALSE(Input::BackPressed());  // held is not pressed again
  // Built by hand because PushKey has no way to set the repeat flag.
  InputEvent rep;
  rep.kind = InputEventKind::KeyDown;
  rep.key = Key::Escape;
  rep.repeat = true;
  InputQueue::Push(rep);
  Frame();
  EXPECT_FALSE(Input::BackPressed());  // key repeat is not another back
}

TEST_F(InputTest, ControllerStickHasADeadZoneAndPointsUpForNegativeY) {
  InputEvent add;
  add.kind = InputEventKind::ControllerAdded;
  InputQueue::Push(add);
  PushAxis(0, 0.1f);
  PushAxis(1, -0.1f);
  Frame();
  EXPECT_EQ(Input::ControllerCount(), 1);
  EXPECT_FALSE(Input::VirtualStickActive());  // resting noise
  // x returns to 0 so that the push is purely vertical and the stick's x can be compared exactly.
  PushAxis(0, 0);
  PushAxis(1, -1);  // pushed up
  Frame();
  EXPECT_EQ(Input::VirtualStick().x, 0.0f);
  EXPECT_NEAR(Input::VirtualStick().y, 1.0f, 1e-5f);
  EXPECT_TRUE(Input::ScreenHeld());

  InputEvent a;
  a.kind = InputEventKind::ControllerButton;
  a.button = 0;
  a.down = true;
  InputQueue::Push(a);
  Frame();
  EXPECT_TRUE(Input::ConfirmPressed());
  EXPECT_FALSE(Input::PausePressed());
  // The event is reused with down still true and button 0 was never let go, so the confirm check
  // below also shows that a held button is not a new press.
  a.button = 2;  // Start
  InputQueue::Push(a);
  Frame();
  EXPECT_TRUE(Input::PausePressed());
  EXPECT_FALSE(Input::ConfirmPressed());
  Frame();
  EXPECT_FALSE(Input::PausePressed());  // one frame only

  InputEvent rm;
  rm.kind = InputEventKind::ControllerRemoved;
  InputQueue::Push(rm);
  Frame();
  EXPECT_FALSE(Input::VirtualStickActive());  // an unplugged pad does not keep steering
}

TEST_F(InputTest, ScriptJoystickHoldsUntilReleasedAndWinsOverKeys) {
  Input::SetScriptJoystick(0.0f, 1.0f);
  PushKey(Key::A, true);
  Frame();
  // A second frame without another call shows that the script's value outlasts the frame it was
  // set in.
  Frame();
  EXPECT_TRUE(Input::ScreenHeld());
  EXPECT_EQ(Input::VirtualStick(), Vec2(0, 1));
  EXPECT_TRUE(Input::DeviceStickActive());  // the person's key is seen under the script
  // Each axis is clamped by itself, so (3, -2) becomes (1, -1), which is longer than 1, unlike the
  // key diagonals.
  Input::SetScriptJoystick(3.0f, -2.0f);
  EXPECT_EQ(Input::VirtualStick(), Vec2(1, -1));  // clamped per axis
  Input::ReleaseScriptJoystick();
  EXPECT_EQ(Input::VirtualStick().x, -1.0f);  // the key again
  EXPECT_NEAR(Input::VirtualStick().y, 0.0f, 2e-3f);
  PushKey(Key::A, false);
  Frame();
  EXPECT_FALSE(Input::ScreenHeld());
  EXPECT_FALSE(Input::DeviceStickActive());
}

struct FocusProbe : ComponentOf<FocusProbe> {
  std::vector<bool> seen;
  void OnFocus(bool f) override { seen.push_back(f); }
};

TEST_F(InputTest, FocusEventsReachComponentsAndLetGoOfHeldInput) {
  auto* probe = engine.Create("probe")->Add<FocusProbe>();
  PushKey(Key::W, true);
  Push(InputEventKind::PointerDown, 0, {1, 1});
  Frame();
  // No up events are pushed for W or the pointer; losing focus alone has to release them.
  Push(InputEventKind::FocusLost);
  Frame();
  EXPECT_FALSE(Input::HasFocus());
  EXPECT_FALSE(Input::ScreenHeld());  // nothing stays stuck down while away
  EXPECT_TRUE(Input::PointerReleased());
  Push(InputEventKind::FocusLost);  // a repeat is not a second transition
  Push(InputEventKind::FocusGained);
  Frame();
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
}

// Order matters to a text field: "ab", Backspace, "c" leaves "ac", while handling all text before
// the keys would leave "ab".
TEST_F(InputTest, TextAndKeysAreKeptInArrivalOrder) {
  InputEvent t;
  t.kind = InputEventKind::TextInput;
  t.text = "ab";
  InputQueue::Push(t);
  PushKey(Key::Backspace, true);
  t.text = "c";
  InputQueue::Push(t);
  Frame();
  const auto& ev = Input::TextEvents();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_TRUE(ev[0].isText);
  EXPECT_EQ(ev[1].key, Key::Backspace);
  EXPECT_EQ(ev[2].text, "c");
  Frame();
  EXPECT_TRUE(Input::TextEvents().empty());
}

TEST_F(InputTest, ReinstallingOnANewEngineMovesTheHook) {
  {
    // This engine is destroyed with Input still installed on it and a pointer still down.
    Engine other;
    Input::Install(other);
    Push(InputEventKind::PointerDown, 0, {1, 1});
    other.Frame(1.0 / 60);
    EXPECT_TRUE(Input::PointerHeld());
  }
  Engine third;  // may reuse the old address: must still get a hook
  Input::Install(third);
  // Checked before any frame has run, so Install itself must have dropped the old pointer.
  EXPECT_FALSE(Input::PointerHeld());
  Push(InputEventKind::PointerDown, 0, {1, 1});
  third.Frame(1.0 / 60);
  EXPECT_TRUE(Input::PointerPressed());
}

TEST(StickFromOffset, ClampsToTheRimAndKeepsCentredAxesExactlyZero) {
  struct Case {
    Vec2 offset;
    float radius;
    Vec2 want;
  };
  // (300, 400) has length 500, beyond the rim, so only its direction (0.6, 0.8) is kept. A radius
  // of 0 gives a centred stick instead of a division by zero.
  const Case cases[] = {
      {{0, 0}, 100, {0, 0}},      {{0, 50}, 100, {0, 0.5f}},   {{-25, 0}, 100, {-0.25f, 0}},
      {{300, 0}, 100, {1, 0}},    {{300, 400}, 100, {0.6f, 0.8f}},  {{10, 10}, 0, {0, 0}},
      {{-0.0f, 30}, 100, {0, 0.3f}},
  };
  for (const Case& c : cases) {
    Vec2 v = StickFromOffset(c.offset, c.radius);
    EXPECT_NEAR(v.x, c.want.x, 1e-5f);
    EXPECT_NEAR(v.y, c.want.y, 1e-5f);
    // The tolerance above would let a tiny drift through, and negative zero compares equal to
    // zero, hence the exact check and the sign check.
    if (c.want.x == 0) {
      EXPECT_EQ(v.x, 0.0f);
      EXPECT_FALSE(std::signbit(v.x));
    }
    if (c.want.y == 0) { EXPECT_EQ(v.y, 0.0f); }
  }
}

}  // namespace
}  // namespace sb
