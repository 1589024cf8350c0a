// The punch-all stage on a headless engine (see tests/game/minigames/round_two_fixture.h): the game
// director with stand-in panels, physics, navigation, input, its own profile store, a settable
// monotonic clock and trace capture; contacts and water entries injected the way the physics
// layer reports them.
#pragma once

#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/ground_shrink.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/minigames/punchall/punchall_stage.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "tests/game/minigames/round_two_fixture.h"

namespace sb::game::test {

class PunchAllTest : public RoundTwoFixture<LevelManagerRoundTwo, PlayerControllerRoundTwo> {
 protected:
  // `build` builds the stage (the match stage adds round one's arena).
  using StageBuilder = void (*)(Engine&, PunchAllStageOptions);
  void Load(PunchAllStageOptions options = {}, uint64_t seed = 7, StageBuilder build = nullptr) {
    LoadStage(
        [options, build](Engine& e) {
          if (build) build(e, options);
          else BuildPunchAllStage(e, options);
        },
        seed);
  }
  LevelManagerRoundTwo* lm() const override { return StagePunchAll(); }

  // Shows the arena, lets the bots arrive and starts play (first pickup, first bomb, startGame).
  // With `holdPlayer` the player's fighter stands still (it would otherwise run straight off the
  // platform within a few seconds, as a player who never steers does).
  void Start(bool holdPlayer = true) {
    StartStagePunchAll(*engine, kDt);
    if (holdPlayer && player()) player()->moveSpeed = 0;
  }
};

}  // namespace sb::game::test
