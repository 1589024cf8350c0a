// One round-one arena on a headless engine with the game director, its panels as plain traced
// objects, physics and navigation, its own profile store and trace capture. The coin toss is
// skipped: a test shows the player with the status it wants and starts play itself, and fighter
// contacts are injected the way the physics layer reports them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/arena/arena_scene.h"
#include "game/arena/arena_stage.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/audio_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/toss_coin.h"
#include "game/ui/in_game_panel.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

class ArenaTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  // Builds the scene with arena `shape` (0 island, 1 cross, 2 square).
  void Load(int shape = 0, uint64_t seed = 5) {
    SetLogToStderr(false);
    Prefs::Set(&prefs);
    Device::SetOffline(false);
    engine = std::make_unique<Engine>(seed);
    PhysicsWorld::Install(*engine);
    NavWorld::Install(*engine);
    Input::Install(*engine);
    engine->RegisterScene(1, "arena", [this, shape](Engine& e) { Build(e, shape); });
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

  void Build(Engine& e, int shape) { BuildArenaStage(e, shape, false); }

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
  LevelManager* lm() const { return gm() ? dynamic_cast<LevelManager*>(gm()->GetCurrentLevelManager()) : nullptr; }
  PlayerController* player() const { return lm() ? lm()->Player() : nullptr; }
  std::vector<PlayerController*> bots() const {
    std::vector<PlayerController*> out;
    for (const ObjRef& b : lm()->allBots)
      if (b)
        if (auto* pc = b->Get<PlayerController>()) out.push_back(pc);
    return out;
  }

  // The toss landed on the player's colour: the player shows, the field is set up, and after
  // the bots appear (3 s) play begins, as the director would start it (no bomb, no power-ups
  // unless asked).
  void StartRound(bool playerBombed, bool bringBomb = false) {
    TossCoinScript* t = gm()->GetTossCoinScript();
    ASSERT_NE(t, nullptr);
    t->landingClr = playerBombed ? TossCoinScript::Clr::red : TossCoinScript::Clr::blue;
    lm()->TossLanded(playerBombed);
    t->startGame = true;
    gm()->tapped = true;
    RunFor(3.2);
    gm()->gameStarted = true;
    gm()->PanelActive(gm()->inGamePanel.Get(), true);
    lm()->StartTime();
    if (bringBomb) lm()->BringBomb();
    Frame();
  }

  // A contact between two fighters, reported to both as the physics layer does.
  void Collide(PlayerController* a, PlayerController* b) {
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

  TestPrefs prefs;
  TraceCapture trace;
  std::unique_ptr<Engine> engine;
};

}  // namespace sb::game::test
