// The just-survive stage: the director, its fighters and the balloon in play.
#pragma once

#include <vector>

#include "game/minigames/survive/survive.h"
#include "tests/game/minigames/stage_fixture.h"

namespace sb::game::test {

class JustSurviveTest : public StageTest {
 protected:
  void Load(JustSurviveStageOptions options = {}, uint64_t seed = 7) {
    LoadStage([options](Engine& e) { BuildJustSurviveStage(e, options); }, seed);
  }
  // Shows the arena, lets the bots arrive and starts play; with `holdStill` every fighter stands
  // where it is.
  void Start(bool holdStill = true) {
    StartStageJustSurvive(*engine, kDt);
    if (!holdStill) return;
    if (player()) player()->moveSpeed = 0;
    for (auto* b : bots()) {
      b->moveSpeed = 0;
      if (b->nav) b->nav->speed = 0;
    }
  }

  LevelManagerRoundSeven* lm() const { return StageJustSurvive(); }
  PlayerControllerRoundSeven* player() const { return lm() ? lm()->Player() : nullptr; }
  std::vector<PlayerControllerRoundSeven*> bots() const {
    std::vector<PlayerControllerRoundSeven*> out;
    for (const ObjRef& b : lm()->allBots)
      if (b)
        if (auto* pc = b->Get<PlayerControllerRoundSeven>()) out.push_back(pc);
    return out;
  }
  // The balloons in play (not popped).
  std::vector<BalloonControllerRoundSeven*> Balloons() const {
    std::vector<BalloonControllerRoundSeven*> out;
    for (Object* c : lm()->Obj().Parent()->Children())
      if (auto* b = c->Get<BalloonControllerRoundSeven>(); b && !b->Popped() && !c->IsDestroying()) out.push_back(b);
    return out;
  }
  BalloonControllerRoundSeven* Balloon() const {
    auto b = Balloons();
    return b.empty() ? nullptr : b.front();
  }
  void FallIn(PlayerControllerRoundSeven* f) { StageTest::FallIn(f->GetObject()); }
  void DropBotsTo(size_t left) {
    while (bots().size() > left) {
      FallIn(bots().front());
      Frame();
    }
  }
  // The balloon touches `f` by its trigger (and, with `both`, by collision in the same step).
  void Touch(BalloonControllerRoundSeven* b, PlayerControllerRoundSeven* f, bool both = false) {
    Engine::DispatchTriggerEnter(b->GetObject(), f->GetObject());
    if (both) {
      Collision c;
      c.other = f->GetObject();
      Engine::DispatchCollisionEnter(b->GetObject(), c);
    }
  }
};

}  // namespace sb::game::test
