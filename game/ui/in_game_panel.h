// InGamePanelController: the in-game HUD of a round (inGamePanel for round one,
// inGamePanelRoundTwo for round two): the player's kill counter, round one's status banner
// ("Run Away!" when safe, "Balloon Given!" when bombed) with a flash of the status colour along
// the screen's edges, and the elimination notices.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace sb::game {

class InGamePanelController final : public ComponentOf<InGamePanelController> {
 public:
  int kills = 0;
  ObjRef killAmountText;
  bool resetKillsOnStart = true;
  bool roundTwo = false;
  Ref<InGamePanelController> previousInGamePanel;  // round one's panel, when kills carry over
  ObjRef statusText;
  ObjRef statusFlash;  // an image over the whole screen, glowing at its edges
  float flashSeconds = 0.7f;
  Color safeClr = Color::Hex(0x2f8cff);
  Color bombClr = Color::Hex(0xff3b3b);
  ObjRef eliminationTextPrefab;  // a template; copies are placed under the panel
  ObjRef topPlayerTxt, topPlayerPoints, timerTxt, respawningTxt, playerPointsTxt, respawningImageGO;

  void Start() override;
  void IncreaseKill();
  void SetStatusText(bool toSet);
  void BringElimination(const std::string& othersName);

 private:
  void ShowKills();
};

}  // namespace sb::game
