// The league games panel, opened from the main menu: every entry of the game unlock list as a
// scrolling column of cards. Unlocked cards carry a check mark, the card being filled shows the
// unlock fill with a rewarded "+50%" button (CLAIM NOW once it is half full), and the cards after
// it are locked. Entries that are no game yet say so ("COMING SOON") in every state, so a player
// never reads one as a game to play.
//
// Each showing places card 0 at the top at once and then scrolls smoothly to the card being
// filled (Space does the same on a keyboard). The extra button plays a rewarded video: under half
// full the fill grows by half, otherwise the game unlocks at once; each unlock, the last one too,
// shows the game-unlocked popup and updates the menu's counter. With no video ready a short
// notice says so and nothing else happens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb {
class ScrollView;
}

namespace sb::game {

class GameUnlockedPopupController;

// One card.
class LeagueGamesPalletScript final : public ComponentOf<LeagueGamesPalletScript> {
 public:
  ObjRef fillImage, lockGO, percentTxt, gameName, checkImage, GetExtraButton, unlockRVTxt;
  ObjRef comingSoonGO;  // the "COMING SOON" tag of an entry that is no game yet
  bool comingSoon = false;

  void SetUnlocked();
  void SetLocked();
  void SetInProgress(float fill);
  // The fill and its percentage only (the fill animation's frames).
  void ShowFill(float fill);
  float Fill() const { return fill_; }

 private:
  float fill_ = 0;
};

// "12%": the integer part of fill x 100.
std::string CardPercent(float fill);
// The in-progress card's button caption: "CLAIM\nNOW" from half full, "+50%\nEXTRA" below.
std::string ExtraCaption(float fill);

class LeagueGamesPanelController final : public ComponentOf<LeagueGamesPanelController> {
 public:
  std::vector<Ref<LeagueGamesPalletScript>> pallets;  // one a list entry, in its order
  float imageFillingSpeed = 1;  // fill units a second
  ObjRef crossPromo;
  ObjRef adNotReadyPrefab;  // template of the notice that no video is ready
  bool checkPrefab = false;  // the extra button always shows that notice
  Ref<ScrollView> scrollRect;
  ObjRef contentPanel;
  float scrollSpeed = 10;  // share of the way to the target covered a second
  Ref<GameUnlockedPopupController> unlockedPopupGO;
  ObjRef leagueIntTxt;  // the main menu's counter of unlocked games
  float cardPitch = 300;  // canvas units from one card's top to the next

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void GetExtraAmountRV();
  bool AllUnlocked(int range) const { return size_t(range) + 1 == pallets.size(); }
  // Lays the cards out from the profile.
  void LayCards();
  void UnlockNext();
  // The scroll offset that puts card `index` at the top of the view (held to the content).
  float OffsetOfCard(int index) const;
  bool Scrolling() const { return scrollTask_.Running(); }
  bool Filling() const { return fillTask_.Running(); }

 private:
  int Range() const;
  void ScrollToCurrent();
  Task ScrollCr(int card);
  Task FillCr(float amount);
  Task CrossPromoCr();

  TaskHandle scrollTask_, fillTask_;
};

}  // namespace sb::game
