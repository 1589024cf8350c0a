// The jump-up stage: the director, its fighters and tiles by name.
#pragma once

#include <vector>

#include "game/minigames/jumpup/jumpup.h"
#include "tests/game/minigames/round_two_fixture.h"

namespace sb::game::test {

class JumpUpTest : public RoundTwoFixture<LevelManagerRoundSix, PlayerControllerRoundSix> {
 protected:
  void Load(JumpUpStageOptions options = {}, uint64_t seed = 7) {
    LoadStage([options](Engine& e) { BuildJumpUpStage(e, options); }, seed);
  }
  // Shows the arena, lets the bots arrive and starts play; with `holdStill` every fighter stands
  // where it is (they would otherwise run off the tiers within seconds).
  void Start(bool holdStill = true) {
    StartStageJumpUp(*engine, kDt);
    if (!holdStill) return;
    if (player()) player()->moveSpeed = 0;
    FreezeBots();
  }

  LevelManagerRoundSix* lm() const override { return StageJumpUp(); }
  // The tiles of tier `tier`.
  std::vector<GroundPieceRoundSix*> Tiles(int tier) const {
    std::vector<GroundPieceRoundSix*> out;
    for (Object* t : lm()->groundPieces[size_t(tier)]->Children())
      if (auto* g = t->Get<GroundPieceRoundSix>()) out.push_back(g);
    return out;
  }
  GroundPieceRoundSix* Tile(int tier, bool canFall) const {
    for (auto* t : Tiles(tier))
      if (t->canFall == canFall) return t;
    return nullptr;
  }
  void Touch(PlayerControllerRoundSix* f, GroundPieceRoundSix* tile) {
    Collision c;
    c.other = tile->GetObject();
    Engine::DispatchCollisionEnter(f->GetObject(), c);
  }
};

}  // namespace sb::game::test
