// The stick table both rounds' fighters are steered through: straight sticks (one arrow key, a
// d-pad, a straight drag) turn the player exactly as diagonals do; a stick inside the dead zone,
// or none at all, keeps the heading; the fighter runs ahead all along.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"

namespace sb::game::test {

struct SteeringCase {
  const char* what;
  bool hold;
  float h, v;
  bool turns;
  float yaw;  // the heading the stick asks for (when it turns)
};

inline const SteeringCase kSteeringCases[] = {
    {"right", true, 1, 0, true, 90},
    {"left", true, -1, 0, true, 270},
    {"up", true, 0, 1, true, 0},
    {"down", true, 0, -1, true, 180},
    {"half way right", true, 0.5f, 0, true, 90},
    {"up and right", true, 0.7071f, 0.7071f, true, 45},
    {"down and left", true, -0.6f, -0.6f, true, 225},
    {"inside the dead zone", true, 0.05f, 0, false, 0},
    {"let go", false, 0, 0, false, 0},
};

// Walks the table on a round's fighter. `setUp()` loads a fresh round with play on and nothing in
// the player's way and returns the player's object; `run(seconds)` runs frames; `tearDown()`
// ends the round. Each case starts the player in the middle, 120 degrees away from the stick's way.
template <class SetUp, class Run, class TearDown>
void ExpectSteeringTable(SetUp&& setUp, Run&& run, TearDown&& tearDown) {
  for (const SteeringCase& c : kSteeringCases) {
    Object* p = setUp();
    ASSERT_NE(p, nullptr);
    p->SetPosition({0, 0.05f, 0});
    float start = c.yaw + 120.0f;
    p->SetEuler({0, start, 0});
    Vec3 from = p->Position();
    if (c.hold) Input::SetScriptJoystick(c.h, c.v);
    run(0.5);
    float yaw = p->Euler().y;
    if (c.turns) EXPECT_NEAR(DeltaAngle(yaw, c.yaw), 0, 3) << c.what;
    else EXPECT_NEAR(DeltaAngle(yaw, start), 0, 0.01f) << c.what << ": the heading is kept";
    EXPECT_GT(Distance(p->Position(), from), 2.0f) << c.what << ": always running ahead";
    Input::ReleaseScriptJoystick();
    tearDown();
  }
}

}  // namespace sb::game::test
