// GameUnlockedPopupController: the small popup shown when an entry of the game unlock list was
// just unlocked, on the league games panel and after the result panels' unlocks alike. An entry
// that is no game yet is announced as coming soon, never as a game to play. Its claim button
// hides it and,
// when the unlock came from an advert on the level-complete panel, continues the match 0.5 s
// later.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameUnlockedPopupController final : public ComponentOf<GameUnlockedPopupController> {
 public:
  bool isLeagueGamesPanel = false;
  ObjRef displayImage, gameNameText;
  ObjRef titleText, noteText;  // "UNLOCKED!" or "COMING SOON!", and a line under the name
  ObjRef toSetInactiveOnClaim;
  bool continueAfterClaim = false;

  void OnEnable() override { SetUp(); }
  void SetUp();
  void ClaimButton();
};

}  // namespace sb::game
