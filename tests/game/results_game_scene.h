// The game scene fixture for the result screens: a match run into round one with the player's
// kills set, where the arena director would end it.
#pragma once

#include <string>

#include "game/ui/in_game_panel.h"
#include "game/ui/result_rules.h"
#include "tests/game/game_scene_fixture.h"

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
  double LineTime(const std::string& line) const { return std::stod(line.substr(line.find("\"t\":") + 4)); }
};

}  // namespace sb::game::test
