// The main menu's season and league badges: every time the menu shows, the season number (the
// publisher level minus 1), the league's name, how far the points are into its range, and the
// stored name in the name field.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class StartPanelBadges final : public ComponentOf<StartPanelBadges> {
 public:
  ObjRef seasonText, leagueText, leagueFill;
  ObjRef nameField;  // shows the stored name (empty for none: the placeholder shows)
  float leagueFillWidth = 760;  // canvas units of a full bar

  void OnEnable() override;
  // Share of the current league's range the points have reached (1 in the top league).
  float LeagueProgress() const { return progress_; }

 private:
  float progress_ = 0;
};

}  // namespace sb::game
