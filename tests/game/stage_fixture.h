// A stage of the game (round one's arena or a mini-game with stand-in panels) on a headless engine
// at a fixed frame time: physics, navigation, input, its own profile store, a settable monotonic
// clock and trace capture. Contacts are injected the way the physics layer reports them. Round
// one's fixture and the mini-games' derive from it and say how to build their stage.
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

class StageFixture : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  // Loads scene 1 built by `build` with `seed`.
  void LoadStage(const std::function<void(Engine&)>& build, uint64_t seed) {
    engine = std::make_unique<Engine>(seed, trace.sink);
    Log::Of(*engine).SetToStderr(false);
    Prefs::Set(*engine, &prefs);
    Device::SetMonotonicSource([this] { return clock; });
    PhysicsWorld::Install(*engine);
    NavWorld::Install(*engine);
    Input::Install(*engine);
    engine->RegisterScene(1, "stage", build);
    engine->LoadScene(1);
    Frame();
  }

  // Everything the stage set (input, device clock, prefs, log) goes with its engine.
  void TearDown() override { engine.reset(); }

  void Frame() {
    engine->Frame(kDt);
    Trace::Of(*engine).SetClock(engine->GetTime().frame, engine->GetTime().unscaledTime);
  }
  void RunFor(double seconds) {
    double until = engine->GetTime().unscaledTime + seconds - 1e-9;
    while (engine->GetTime().unscaledTime < until) Frame();
  }
  double Now() const { return engine->GetTime().unscaledTime; }

  GameManager* gm() const { return GameManager::Instance(); }

  // Both sides of a contact between two fighters, as the physics step reports it.
  template <class Fighter>
  void Collide(Fighter* a, Fighter* b) {
    Collision ca;
    ca.other = b->GetObject();
    Collision cb;
    cb.other = a->GetObject();
    Engine::DispatchCollisionEnter(a->GetObject(), ca);
    Engine::DispatchCollisionEnter(b->GetObject(), cb);
  }

  size_t Count(Needles needles) const { return trace.Count(needles); }
  // Run seconds of the first trace line holding every needle.
  std::optional<double> TimeOf(Needles needles) const { return trace.TimeOf(needles); }

  double clock = 1000;  // what the monotonic clock reads (an absence moves it on)
  // Declared before the engine: its teardown still writes into them.
  TestPrefs prefs;
  TraceCapture trace;
  std::unique_ptr<Engine> engine;
};

}  // namespace sb::game::test
