// A mini-game's stage on a headless engine: physics, navigation, input, its own profile store, a
// settable monotonic clock and trace capture. Contacts and water entries are injected the way
// the physics layer reports them. A game's fixture derives from it and names its own pieces.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "game/shell/game_manager.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

class StageTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  void LoadStage(std::function<void(Engine&)> build, uint64_t seed = 7) {
    SetLogToStderr(false);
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
  double Now() const { return engine->GetTime().unscaledTime; }

  GameManager* gm() const { return GameManager::Instance(); }
  Object* Ocean() const { return engine->FindWithTag("OceanBed"); }
  void FallIn(Object* fighter) { Engine::DispatchTriggerEnter(fighter, Ocean()); }
  bool Shown(const ObjRef& panel) const { return panel && panel->ActiveSelf(); }

  size_t Count(Needles needles) const { return trace.Count(needles); }
  std::optional<double> TimeOf(Needles needles) const { return trace.TimeOf(needles); }

  double clock = 1000;
  TestPrefs prefs;
  TraceCapture trace;
  std::unique_ptr<Engine> engine;
};

}  // namespace sb::game::test
