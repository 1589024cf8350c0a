// A mini-game stage on a headless engine: physics, navigation, input, a store of its own, a
// settable monotonic clock and trace capture. A mini-game's fixture derives from it and loads
// its stage builder; contacts and water entries are injected the way the physics layer reports
// them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

class MiniGameStageTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  void LoadStage(std::function<void(Engine&)> build, uint64_t seed) {
    SetLogToStderr(false);
    Trace::ClearCaptured();  // a case table loads one stage after another
    Prefs::Set(&prefs);
    Device::SetOffline(false);
    Device::SetMonotonicSource([this] { return clock; });
    engine = std::make_unique<Engine>(seed);
    PhysicsWorld::Install(*engine);
    NavWorld::Install(*engine);
    Input::Install(*engine);
    engine->RegisterScene(1, "stage", std::move(build));
    engine->LoadScene(1);
    Frame();
  }

  void TearDown() override {
    Input::ReleaseScriptJoystick();
    engine.reset();
    Input::Uninstall();
    Device::SetMonotonicSource(nullptr);
    Prefs::Set(nullptr);
    SetLogToStderr(true);
  }

  void Frame() {
    engine->Frame(kDt);
    Trace::SetClock(engine->GetTime().frame, engine->GetTime().unscaledTime);
  }
  void RunFor(double seconds) {
    double until = engine->GetTime().unscaledTime + seconds - 1e-9;
    while (engine->GetTime().unscaledTime < until) Frame();
  }
  // Game seconds pass (frames until the scaled clock has moved on by `seconds`).
  void RunGameFor(double seconds) {
    double until = engine->GetTime().time + seconds - 1e-9;
    while (engine->GetTime().time < until) Frame();
  }
  double Now() const { return engine->GetTime().unscaledTime; }

  Object* Ocean() const { return engine->FindWithTag("OceanBed"); }
  void Touch(Object* a, Object* b) {
    Engine::DispatchTriggerEnter(a, b);
    Engine::DispatchTriggerEnter(b, a);
  }
  bool Shown(const ObjRef& panel) const { return panel && panel->ActiveSelf(); }

  size_t Count(Needles needles) const { return trace.Count(needles); }
  std::optional<double> TimeOf(Needles needles) const { return trace.TimeOf(needles); }

  double clock = 1000;
  TestPrefs prefs;
  TraceCapture trace;
  std::unique_ptr<Engine> engine;
};

}  // namespace sb::game::test
