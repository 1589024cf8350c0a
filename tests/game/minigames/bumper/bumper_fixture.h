// The bumper stage on a headless engine (see round_two_fixture.h).
#pragma once

#include "game/minigames/bumper/bumper.h"
#include "tests/game/minigames/round_two_fixture.h"

namespace sb::game::test {

class BumperTest : public RoundTwoFixture<LevelManagerRoundFour, PlayerControllerRoundFour> {
 protected:
  void Load(BumperOptions options = {.useModels = false}, uint64_t seed = 7) {
    LoadStage([options](Engine& e) { BuildBumperStage(e, options); }, seed);
  }
  LevelManagerRoundFour* lm() const override { return StageBumper(); }

  // Shows the arena, lets the bots arrive and starts play. With `holdPlayer` the player's car
  // stands still (it would otherwise drive straight off the rink within a few seconds).
  void Start(bool holdPlayer = true) {
    StartStageBumper(*engine, kDt);
    if (holdPlayer && player()) player()->moveSpeed = 0;
  }
  // Puts `f` at (x, z) on the rink facing `yaw`.
  void Place(PlayerControllerRoundFour* f, float x, float z, float yaw) {
    f->Obj().SetPosition({x, 0.05f, z});
    f->Obj().SetEuler({0, yaw, 0});
  }
};

}  // namespace sb::game::test
