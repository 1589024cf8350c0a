// A mini-game on its stage (tests/game/stage_fixture.h), with what every mini-game's tests ask of
// its director and fighters: the player, the bots, freezing them, falls into the water. A game's
// fixture derives from it with its director and fighter types and says how to build and find its
// stage.
#pragma once

#include <vector>

#include "tests/game/stage_fixture.h"

namespace sb::game::test {

template <class Director, class Fighter>
class RoundTwoFixture : public StageFixture {
 protected:
  virtual Director* lm() const = 0;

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
  bool Shown(const ObjRef& panel) const { return panel && panel->ActiveSelf(); }
};

}  // namespace sb::game::test
