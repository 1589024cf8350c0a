// A mini-game on its stage, on a headless engine: physics, navigation, input, its own profile
// store, a settable monotonic clock and trace capture. Contacts and water entries are injected
// the way the physics layer reports them. A game's fixture derives from it with its director and
// fighter types and says how to build and find its stage.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "game/shell/game_manager.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

template <class Director, class Fighter>
class RoundTwoFixture : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  // Loads scene 1 built by `build` with `seed`.
  void LoadStage(const std::function<void(Engine&)>& build, uint64_t seed) {
    SetLogToStderr(false);
    Prefs::Set(&prefs);
    Device::SetOffline(false);
    Device::SetMonotonicSource([this] { return clock; });
    engine = std::make_unique<Engine>(seed);
    PhysicsWorld::Install(*engine);
    NavWorld::Install(*engine);
    Input::Install(*engine);
    engine->RegisterScene(1, "stage", build);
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

  virtual Director* lm() const = 0;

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
  Fighter* player() const { return lm() && lm()->playerObj ? lm()->playerObj->template Get<Fighter>() : nullptr; }
  std::vector<Fighter*> bots() const {
    std::vector<Fighter*> out;
    for (const ObjRef& b : lm()->allBots)
      if (b)
        if (auto* pc = b->template Get<Fighter>()) out.push_back(pc);
    return out;
  }
  // The bots stand where they are (speeds 0).
  void FreezeBots() {
    for (auto* b : bots()) {
      b->moveSpeed = 0;
      if (b->nav) b->nav->speed = 0;
    }
  }
  Object* Ocean() const { return engine->FindWithTag("OceanBed"); }
  void FallIn(Fighter* f) { Engine::DispatchTriggerEnter(f->GetObject(), Ocean()); }
  // Bots fall in (by the water) until `left` remain.
  void DropBotsTo(size_t left) {
    while (bots().size() > left) {
      FallIn(bots().front());
      Frame();
    }
  }
  // Both sides of a contact, as the physics step reports it.
  void Collide(Fighter* a, Fighter* b) {
    Collision ca;
    ca.other = b->GetObject();
    Collision cb;
    cb.other = a->GetObject();
    Engine::DispatchCollisionEnter(a->GetObject(), ca);
    Engine::DispatchCollisionEnter(b->GetObject(), cb);
  }
  bool Shown(const ObjRef& panel) const { return panel && panel->ActiveSelf(); }

  size_t Count(Needles needles) const { return trace.Count(needles); }
  // Run seconds of the first trace line holding every needle.
  std::optional<double> TimeOf(Needles needles) const { return trace.TimeOf(needles); }

  double clock = 1000;
  TestPrefs prefs;
  TraceCapture trace;
  std::unique_ptr<Engine> engine;
};

}  // namespace sb::game::test
