// One round-one arena on its stage (tests/game/stage_fixture.h): the game director with its panels
// as plain traced objects. The coin toss is skipped: a test shows the player with the status it
// wants and starts play itself.
#pragma once

#include <string>
#include <vector>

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
#include "tests/game/stage_fixture.h"

namespace sb::game::test {

class ArenaTest : public StageFixture {
 protected:
  // Builds the scene with arena `shape` (0 island, 1 cross, 2 square).
  void Load(int shape = 0, uint64_t seed = 5) {
    LoadStage([shape](Engine& e) { BuildArenaStage(e, shape, false); }, seed);
  }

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
};

}  // namespace sb::game::test
