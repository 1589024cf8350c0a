// GameUnlockedPopupController: the small popup shown when an entry of the game unlock list was
// just unlocked. On the league games panel it shows the entry just unlocked; elsewhere it keeps
// its scene content (the result panels fill it before showing). Its claim button hides it and,
// when the unlock came from an advert on the level-complete panel, continues the match 0.5 s
// later.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameUnlockedPopupController final : public ComponentOf<GameUnlockedPopupController> {
 public:
  bool isLeagueGamesPanel = false;
  ObjRef displayImage, gameNameText;
  ObjRef toSetInactiveOnClaim;
  bool continueAfterClaim = false;

  void OnEnable() override { SetUp(); }
  void SetUp();
  void ClaimButton();
};

}  // namespace sb::game
