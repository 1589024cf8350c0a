// Drag to spin (the lobby stand): the scaled single-finger and held-pointer steps, both on a
// touch screen, nothing on the frame a pointer goes down or over a button, and the flick of the
// unscaled form.
#include "game/fighters/dressing.h"
#include "tests/ui/ui_fixture.h"

namespace sb::game {
namespace {

class RotateOnDragTest : public UiTest {
 protected:
  RotateOnDragTest() {
    stand = engine.Create("Stand");
    drag = stand->Add<RotateOnDrag>();
    drag->rotateWithSpeed = true;
    Frame();
  }
  // Degrees turned about the up axis since `from` (-180..180).
  float Turned(float from) const { return DeltaAngle(from, stand->LocalEuler().y); }
  float Yaw() const { return stand->LocalEuler().y; }
  Object* stand = nullptr;
  RotateOnDrag* drag = nullptr;
};

TEST_F(RotateOnDragTest, ScaledStepsTurnByMinusTheMovementTimesFrameTimeAndSpeed) {
  const float step = 1.0f / 60.0f * drag->speedFactor;  // degrees a pixel this frame
  struct Case {
    const char* name;
    int pointer;     // 0 the mouse, 1 a finger (also the primary pointer)
    float expected;  // pixels of movement counted
  };
  for (Case c : {Case{"mouse", 0, 30}, Case{"finger: both steps", 1, 60}}) {
    Down({100, 500}, c.pointer);
    Frame();
    float yaw = Yaw();
    MoveTo({130, 500}, c.pointer);
    Frame();
    EXPECT_NEAR(Turned(yaw), -c.expected * step, 0.01f) << c.name;
    yaw = Yaw();
    Frame();
    EXPECT_NEAR(Turned(yaw), 0, 1e-4f) << c.name << ": still, no turn";
    Up({130, 500}, c.pointer);
    Frame();
  }
}

TEST_F(RotateOnDragTest, APressFarFromTheLastDragAndADragOverAButtonTurnNothing) {
  Down({100, 500});
  MoveTo({120, 500});
  Frame();
  Up({120, 500}, 0);
  Frame();
  float yaw = Yaw();
  Down({400, 500}, 1);  // a finger somewhere else
  Frame();
  EXPECT_NEAR(Turned(yaw), 0, 1e-4f);
  Up({400, 500}, 1);
  Frame();
  int clicks = 0;
  ButtonAt(canvas, "Play", {0, 0}, {1080, 400}, &clicks);  // the top fifth of the window
  Frame();
  Down({100, 50});
  Frame();
  MoveTo({200, 50});
  Frame();
  EXPECT_NEAR(Turned(yaw), 0, 1e-4f);
}

TEST_F(RotateOnDragTest, TheUnscaledFormTurnsByThePixelAndAFlickDiesDown) {
  drag->rotateWithSpeed = false;
  Down({100, 500});
  Frame();
  float yaw = Yaw();
  MoveTo({110, 500});
  Frame();
  EXPECT_NEAR(Turned(yaw), -10 * drag->degreesPerPixel, 0.01f);
  Up({110, 500});
  yaw = Yaw();
  Frame();
  EXPECT_LT(Turned(yaw), 0) << "the flick spins on";
  for (int i = 0; i < 120; ++i) Frame();
  yaw = Yaw();
  Frame();
  EXPECT_NEAR(Turned(yaw), 0, 1e-4f) << "and stops";
}

}  // namespace
}  // namespace sb::game
