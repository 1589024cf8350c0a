// One tutorial scene on the stage fixture (physics, navigation and input installed, its own
// profile store and trace capture), with shaped avatars. The game scene is a stand-in that
// only counts its loads; scene 2 builds the tutorial again (a restart). Contacts and falls are
// injected the way the physics layer reports them.
#pragma once

#include "engine/ui/ui.h"
#include "game/scenes/scenes.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/stage_fixture.h"

namespace sb::game::test {

class TutorialTest : public StageFixture {
 protected:
  void SetUp() override {
    auto build = [](Engine& e) { BuildTutorialScene(e, {false}); };
    LoadStage(build, 5);
    engine->RegisterScene(kTutorialScene, "tutorial", build);
    engine->RegisterScene(kGameScene, "game", [](Engine& e) { e.Create("GameStandIn"); });
    engine->onSceneLoaded = [this](int i) { gameLoads += i == kGameScene; };
  }

  // Runs until `done` (or `limit` seconds of run time pass); false when it never came.
  template <class F>
  bool RunUntil(F done, double limit = 30) {
    double until = Now() + limit;
    while (!done()) {
      if (Now() >= until) return false;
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

  LogCapture quiet;
  int gameLoads = 0;
};

}  // namespace sb::game::test
