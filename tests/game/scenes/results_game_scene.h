// The game scene fixture for the result screens: a match run into round one with the player's
// kills set, where the arena director would end it.
#pragma once

#include <string>

#include "game/arena/player_controller.h"
#include "game/ui/in_game_panel.h"
#include "game/ui/result_rules.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game::test {

class ResultsGameScene : public GameSceneTest {
 protected:
  // Menu, toss and matchmaking into a running round one, with `kills` on the in-game panel.
  void IntoRoundOne(int kills) {
    prefs.SetInt("Tutorial", 1);
    LoadGame();
    RunFor(1.0);
    ASSERT_TRUE(Tap("TapToPlayButton"));
    RunFor(1.0);
    LandCoin("BlueFace");
    RunFor(9.5);
    ASSERT_TRUE(gm()->gameStarted);
    gm()->inGamePanel->GetInChildren<InGamePanelController>(true)->kills = kills;
  }
  // Round one ends now with the player safe: the arena director decides the win and shows the
  // level-complete panel a second later.
  void ForceWin() {
    LevelManager* lm = arena();
    ASSERT_NE(lm, nullptr);
    ASSERT_NE(lm->Player(), nullptr);
    lm->Player()->SetThisBomber(false);
    lm->LevelCompleted();
    ASSERT_TRUE(lm->playerWon);
  }
  // The player is out now; the level-failed panel shows as the fighter would show it.
  void ForceLoss() {
    LevelManager* lm = arena();
    ASSERT_NE(lm, nullptr);
    lm->PlayerLost("test");
    gm()->PanelActive(gm()->levelFailedPanel.Get(), true);
  }
  double LineTime(const std::string& line) const { return std::stod(line.substr(line.find("\"t\":") + 4)); }
};

}  // namespace sb::game::test
