// One tutorial scene on a headless engine (physics, navigation and input installed, shaped
// avatars), its own profile store and trace capture. The game scene is a stand-in that only
// counts its loads. Contacts and falls are injected the way the physics layer reports them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/scenes/scenes.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

class TutorialTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  void SetUp() override {
    Prefs::Set(&prefs);
    engine = std::make_unique<Engine>(5);
    PhysicsWorld::Install(*engine);
    NavWorld::Install(*engine);
    Input::Install(*engine);
    engine->RegisterScene(kTutorialScene, "tutorial", [](Engine& e) { BuildTutorialScene(e, {false}); });
    engine->RegisterScene(kGameScene, "game", [](Engine& e) { e.Create("GameStandIn"); });
    engine->onSceneLoaded = [this](int i) { gameLoads += i == kGameScene; };
    engine->LoadScene(kTutorialScene);
    Frame();
  }
  void TearDown() override {
    Input::ReleaseScriptJoystick();
    engine.reset();
    Prefs::Set(nullptr);
  }

  void Frame() {
    engine->Frame(kDt);
    Trace::SetClock(engine->GetTime().frame, engine->GetTime().unscaledTime);
  }
  void RunFor(double seconds) {
    double until = engine->GetTime().unscaledTime + seconds - 1e-9;
    while (engine->GetTime().unscaledTime < until) Frame();
  }
  // Runs until `done` (or `limit` seconds of run time pass); false when it never came.
  template <class F>
  bool RunUntil(F done, double limit = 30) {
    double until = engine->GetTime().unscaledTime + limit;
    while (!done()) {
      if (engine->GetTime().unscaledTime >= until) return false;
      Frame();
    }
    return true;
  }

  TutorialManager* tm() const { return TutorialManager::Instance(); }
  // The first tap: a finger going down (and up again) on the screen.
  void Tap() {
    for (auto kind : {InputEventKind::PointerDown, InputEventKind::PointerUp}) {
      InputEvent e;
      e.kind = kind;
      e.pointerId = 1;
      e.position = {270, 480};
      InputQueue::Push(e);
      Frame();
    }
  }
  std::vector<Object*> PunchBots() const { return tm()->botsParentOne->Children(); }
  Object* SafePunchBot() const {
    for (Object* b : PunchBots())
      if (!b->Get<TutorialAI>()->bombedRuntime) return b;
    return nullptr;
  }
  std::vector<Object*> BombedPunchBots() const {
    std::vector<Object*> out;
    for (Object* b : PunchBots())
      if (b->Get<TutorialAI>()->bombedRuntime) out.push_back(b);
    return out;
  }
  std::vector<Object*> BombBots() const {
    std::vector<Object*> out;
    for (TutorialAI* ai : engine->FindComponents<TutorialAI>(true))
      if (ai->isRoundTwo && !ai->isDead) out.push_back(ai->GetObject());
    return out;
  }
  // `fighter` runs into `bot` (the contact the physics layer reports).
  void Touch(Object* fighter, Object* bot) {
    Collision c;
    c.other = bot;
    Engine::DispatchCollisionEnter(fighter, c);
  }
  // `bot` drops into the water.
  void Fall(Object* bot) { Engine::DispatchTriggerEnter(bot, engine->FindWithTag("OceanBed")); }
  std::string Killed() const { return tm()->killedText->Get<Text>()->GetText(); }
  // Through the countdown into the bomb phase.
  void ToBombPhase() {
    Tap();
    Touch(tm()->playerOne.Get(), SafePunchBot());
    ASSERT_TRUE(RunUntil([&] { return tm()->secondTutorialStarted; }, 10));
    Frame();
  }

  TestPrefs prefs;
  TraceCapture trace;
  LogCapture quiet;
  std::unique_ptr<Engine> engine;
  int gameLoads = 0;
};

}  // namespace sb::game::test
