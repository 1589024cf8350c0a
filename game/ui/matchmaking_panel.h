// MatchmakingPanelScript: the round-one matchmaking panel between the coin toss and round one.
//
// Every time it shows: a gameplay tip (drawn from all but the last tip of the list, so with one
// or two tips the first is always shown), a turning spinner, and 2.5 s later `loaded`. Then the
// spinner gives way to the countdown text and the director's MatchmakingCountdown runs
// ("Countdown", 0.17 s, the swap to the countdown look). The countdown text counts 3, 2, 1 in
// the seconds after that, then "GO!".
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"

namespace sb::game {

class MatchmakingPanelScript final : public ComponentOf<MatchmakingPanelScript, MatchmakingPanelBase> {
 public:
  std::vector<std::string> tips;
  ObjRef loadingImg;  // the spinner
  float loadingRotSpeed = 150;  // degrees per second
  float loadWait = 2.5f;
  // The number the countdown look shows (a child of countdownGO), 3 .. 1 then "GO!".
  ObjRef countdownNumber;
  // Round two's panel hands over to the director's round-two countdown instead.
  bool roundTwo = false;

  void OnEnable() override;
  void Update() override;

  // The tip shown this time.
  const std::string& ShownTip() const { return shownTip_; }

 private:
  Task LoadCr();
  Task CountdownCr();
  std::string shownTip_;
  bool handedOver_ = false;
};

}  // namespace sb::game
