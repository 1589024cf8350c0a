// The engine clock: scaled and unscaled frame time, the per-frame hitch clamp, the frame count,
// and the fixed physics step with its sub-step cap.
#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

using Clock = CoreTest;

TEST_F(Clock, FrameTimeFollowsTheScaleAndIsClampedPerFrame) {
  struct Case {
    float scale;
    double realDt;
    float dt, unscaledDt;
  };
  const Case cases[] = {
      {1.0f, 1.0 / 60, 1.0f / 60, 1.0f / 60},
      {0.5f, 1.0 / 60, 0.5f / 60, 1.0f / 60},
      {0.0f, 1.0 / 60, 0.0f, 1.0f / 60},
      {2.0f, 1.0 / 30, 2.0f / 30, 1.0f / 30},
      {1.0f, 0.5, 0.1f, 0.1f},     // a hitch is clamped to 0.1 s
      {0.2f, 0.5, 0.02f, 0.1f},
      {1.0f, -1.0, 0.0f, 0.0f},    // a clock going backwards moves nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " real " << c.realDt);
    Engine e(1);
    e.SetTimeScale(c.scale);
    for (int i = 0; i < 10; ++i) e.Frame(c.realDt);
    const Time& t = e.GetTime();
    EXPECT_NEAR(t.deltaTime, c.dt, 1e-6);
    EXPECT_NEAR(t.unscaledDeltaTime, c.unscaledDt, 1e-6);
    EXPECT_NEAR(t.time, 10 * c.dt, 1e-5);
    EXPECT_NEAR(t.unscaledTime, 10 * c.unscaledDt, 1e-5);
    EXPECT_EQ(t.frame, 10u);
    EXPECT_FLOAT_EQ(e.TimeScale(), c.scale);
  }
}

TEST_F(Clock, TimeScaleChangesAreTracedAndNeverNegative) {
  trace.CaptureToMemory(true);
  engine.SetTimeScale(0.2f);
  engine.SetTimeScale(0.2f);  // unchanged: no line
  engine.SetTimeScale(-3);
  EXPECT_EQ(engine.TimeScale(), 0.0f);
  EXPECT_EQ(trace.Captured(),
            "{\"f\":0,\"t\":0.0000,\"ev\":\"timescale\",\"value\":0.2}\n"
            "{\"f\":0,\"t\":0.0000,\"ev\":\"timescale\",\"value\":0}\n");
}

class StepCounter : public ComponentOf<StepCounter> {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

TEST_F(Clock, FixedStepsFollowGameTimeWithACap) {
  struct Case {
    const char* name;
    float scale;
    double realDt;
    int frames;
    int stepsPerFrame;  // exact per frame when >= 0
    int totalSteps;
  };
  const Case cases[] = {
      {"60 fps", 1, 1.0 / 60, 60, 1, 60},
      {"30 fps", 1, 1.0 / 30, 30, 2, 60},
      {"10x at 60 fps", 10, 1.0 / 60, 60, 10, 600},
      {"0.1x at 60 fps", 0.1f, 1.0 / 60, 60, -1, 6},
      {"paused", 0, 1.0 / 60, 60, 0, 0},
      {"hitches of 0.5 s", 1, 0.5, 10, 6, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e(1);
    e.SetTimeScale(c.scale);
    StepCounter* s = e.Create("body")->Add<StepCounter>();
    int hooks = 0;
    e.AddHook(Phase::Physics, [&](float) { ++hooks; });
    e.Frame(c.realDt);  // the first frame starts the component; its step runs after Start
    int last = s->steps;
    for (int i = 1; i < c.frames; ++i) {
      e.Frame(c.realDt);
      if (c.stepsPerFrame >= 0) {
        EXPECT_EQ(s->steps - last, c.stepsPerFrame) << "frame " << i;
      }
      last = s->steps;
    }
    EXPECT_EQ(s->steps, c.totalSteps);
    EXPECT_EQ(hooks, c.totalSteps);
    EXPECT_NEAR(e.GetTime().time, c.totalSteps / 60.0, 1.0 / 60) << "physics keeps pace with game time";
  }
}

TEST_F(Clock, BacklogBeyondTheCapIsDropped) {
  StepCounter* s = engine.Create("body")->Add<StepCounter>();
  engine.SetTimeScale(20);  // 2 s of game time a clamped frame: more than the cap
  engine.Frame(0.1);
  EXPECT_EQ(s->steps, engine.GetTime().maxSubsteps);
  engine.SetTimeScale(1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(s->steps, engine.GetTime().maxSubsteps + 1) << "no burst of catch-up steps";
}

}  // namespace
}  // namespace sb::test
