// MatchmakingPanelRoundTwo: the second-round matchmaking panel, shown when the wheel has chosen.
//
// Every time it shows: a tip for the chosen mini-game (drawn from all but the last tip of that
// game's list; an empty list logs once and leaves the text), a turning spinner, the chosen
// mini-game's root shown behind it and the round-one arena hidden; 2.5 s later it is `loaded`,
// the spinner gives way to the countdown text and the director's round-two countdown runs,
// which starts the mini-game 4 s later. The countdown text then counts 3, 2, 1, GO!.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"

namespace sb::game {

// The tips of one mini-game.
struct Tips {
  std::vector<std::string> tipsRoundTwo;
};

class MatchmakingPanelRoundTwo final : public ComponentOf<MatchmakingPanelRoundTwo, MatchmakingPanelBase> {
 public:
  ObjRef loadingImg;
  float loadingRotSpeed = 150;
  float loadWait = 2.5f;
  std::vector<Tips> roundTwoTips;  // six lists in GameType order, punch-all first
  ObjRef countdownNumber;          // a child of countdownGO: 3, 2, 1, GO!

  void OnEnable() override;
  void Update() override;
  const std::string& ShownTip() const { return shownTip_; }

 private:
  Task WaitCr();
  Task CountdownCr();
  std::string shownTip_;
  bool handedOver_ = false;
};

// The default tips of the six mini-games.
std::vector<Tips> DefaultRoundTwoTips();

}  // namespace sb::game
