// A game scene on a headless engine at a fixed frame time, with its own profile store, trace
// capture and the publisher services in memory. Contacts of the coin toss are injected the way
// the physics layer reports them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/platform/platform.h"
#include "game/scenes/kit.h"
#include "game/scenes/scenes.h"
#include "game/shell/game_manager.h"
#include "game/arena/level_manager.h"
#include "game/shell/toss_coin.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

class GameSceneTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  void SetUp() override {
    engine = std::make_unique<Engine>(3, trace.sink);
    Log::Of(*engine).SetToStderr(false);
    Prefs::Set(*engine, &prefs);
    RegisterGameScenes(*engine, GameStartOptions{});
  }
  void TearDown() override {
    engine.reset();
    ShutdownGameServices();
  }

  void LoadGame() { engine->LoadScene(kGameScene); }
  void Frame() {
    engine->Frame(kDt);
    Trace::Of(*engine).SetClock(engine->GetTime().frame, engine->GetTime().unscaledTime);
  }
  void RunFor(double seconds) {
    double until = engine->GetTime().unscaledTime + seconds - 1e-9;
    while (engine->GetTime().unscaledTime < until) Frame();
  }
  // Runs `fn` in the input phase of the next frame (where taps happen), then that frame.
  void InFrame(std::function<void()> fn) {
    int id = engine->AddHook(Phase::Input, [fn](float) { fn(); });
    Frame();
    engine->RemoveHook(id);
  }
  double Now() const { return engine->GetTime().unscaledTime; }
  bool Tap(const std::string& name) { return kit::Press(*engine, name); }

  GameManager* gm() const { return GameManager::Instance(); }
  LevelManager* arena() const { return gm() ? dynamic_cast<LevelManager*>(gm()->GetCurrentLevelManager()) : nullptr; }
  TossCoinScript* toss() const { return gm() ? gm()->GetTossCoinScript() : nullptr; }

  // The coin comes down with `face` ("RedFace" or "BlueFace") up: it hits the toss ground, and
  // the face's volume keeps touching the ground until the verdict, as it does while the coin
  // lies on its other side. Returns the run time of the landing.
  double LandCoin(const std::string& face) {
    TossCoinScript* t = toss();
    Object* ground = gm() ? gm()->TossGO()->FindDeep("TossGround") : nullptr;
    EXPECT_NE(t, nullptr);
    EXPECT_NE(ground, nullptr);
    if (!t || !ground) return Now();
    Object* f = t->Obj().FindDeep(face);
    Collision c;
    c.other = ground;
    Engine::DispatchCollisionEnter(t->GetObject(), c);
    double landed = Now();
    Engine::DispatchTriggerEnter(f, ground);
    while (!t->OutcomeFixed() && Now() - landed < 1.0) InFrame([&] { Engine::DispatchTriggerStay(f, ground); });
    return landed;
  }

  // Run seconds of the first trace line holding every needle.
  std::optional<double> TimeOf(Needles needles) const { return trace.TimeOf(needles); }
  size_t Count(Needles needles) const { return trace.Count(needles); }

  // Declared before the engine: its teardown still writes into them.
  TestPrefs prefs;
  TraceCapture trace;
  std::unique_ptr<Engine> engine;
};

}  // namespace sb::game::test
