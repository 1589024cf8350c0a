// The just-survive stage: the director, its fighters and the balloon in play.
#pragma once

#include <vector>

#include "game/minigames/survive/survive.h"
#include "tests/game/minigames/round_two_fixture.h"

namespace sb::game::test {

class JustSurviveTest : public RoundTwoFixture<LevelManagerRoundSeven, PlayerControllerRoundSeven> {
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
    FreezeBots();
  }

  LevelManagerRoundSeven* lm() const override { return StageJustSurvive(); }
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
