// The punch-all stage on a headless engine: the game director with stand-in panels, physics,
// navigation, input, its own profile store, a settable monotonic clock and trace capture.
// Contacts and water entries are injected the way the physics layer reports them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/ground_shrink.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/minigames/punchall/punchall_stage.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "game/shell/game_manager.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

class PunchAllTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  // `build` builds the stage (the match stage adds round one's arena).
  using StageBuilder = void (*)(Engine&, PunchAllStageOptions);
  void Load(PunchAllStageOptions options = {}, uint64_t seed = 7, StageBuilder build = nullptr) {
    SetLogToStderr(false);
    Prefs::Set(&prefs);
    Device::SetOffline(false);
    Device::SetMonotonicSource([this] { return clock; });
    engine = std::make_unique<Engine>(seed);
    PhysicsWorld::Install(*engine);
    NavWorld::Install(*engine);
    Input::Install(*engine);
    engine->RegisterScene(1, "punchall", [options, build](Engine& e) {
      if (build) build(e, options);
      else BuildPunchAllStage(e, options);
    });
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

  // Shows the arena, lets the bots arrive and starts play (first pickup, first bomb, startGame).
  // With `holdPlayer` the player's fighter stands still (it would otherwise run straight off the
  // platform within a few seconds, as a player who never steers does).
  void Start(bool holdPlayer = true) {
    StartStagePunchAll(*engine, kDt);
    if (holdPlayer && player()) player()->moveSpeed = 0;
  }

  // The bots stand where they are (speeds 0), so nothing runs into the bombs by chance.
  void FreezeBots() {
    for (auto* b : bots()) {
      b->moveSpeed = 0;
      if (b->nav) b->nav->speed = 0;
    }
  }

  GameManager* gm() const { return GameManager::Instance(); }
  LevelManagerRoundTwo* lm() const { return StagePunchAll(); }
  PlayerControllerRoundTwo* player() const { return lm() ? lm()->Player() : nullptr; }
  std::vector<PlayerControllerRoundTwo*> bots() const {
    std::vector<PlayerControllerRoundTwo*> out;
    for (const ObjRef& b : lm()->allBots)
      if (b)
        if (auto* pc = b->Get<PlayerControllerRoundTwo>()) out.push_back(pc);
    return out;
  }
  Object* Ocean() const { return engine->FindWithTag("OceanBed"); }
  void FallIn(PlayerControllerRoundTwo* f) { Engine::DispatchTriggerEnter(f->GetObject(), Ocean()); }
  // Bots fall in (by the water) until `left` remain.
  void DropBotsTo(size_t left) {
    while (bots().size() > left) {
      FallIn(bots().front());
      Frame();
    }
  }
  void Collide(PlayerControllerRoundTwo* a, PlayerControllerRoundTwo* b) {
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
