// The chest panel: after a won match in whose round one the player picked up the arena's key,
// the player opens one chest for free and more chests with rewarded adverts.
//
//   ChestPanelController   on the panel. Every time it is shown: balances refreshed, the key
//                          shown, the get-key and no-thanks buttons hidden, every chest closed and
//                          clickable; then the get-key button is interactable exactly while a
//                          rewarded video is ready (re-checked every second until one is).
//   ChestPanelButtonScript on each chest (a button with an image, child of a row that is a child
//                          of the panel). A click opens the chest: its coin fly-in plays and the
//                          panel draws one of the chest's rewards (0: 50 coins, 1: 100 coins,
//                          others: a prize that pays nothing and is only shown).
//   ChestShake             a closed chest's look: a short wiggle now and then.
//
// One key opens one chest; opening it uses the key and locks the others. "Cash" sounds 0.3 s
// later. With chests left the player may watch an advert for another key ("GetKeyRVButton") or
// leave ("ChestPanelNoThanks"); with every chest open the panel leaves by itself 1 s later.
// Leaving asks the director to reload the game scene. Everything the panel asks of the director
// goes through ResultsHost.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class ChestPanelController final : public ComponentOf<ChestPanelController> {
 public:
  std::string chestLockImg = "chest_closed_color";  // sprite names
  std::string chestUnlockImg = "chest_open_color";
  std::string chestEmptyImg = "chest_empty_color";  // an opened chest that pays no coins
  std::vector<ObjRef> buttons;  // the chest images (each carries a ChestPanelButtonScript)
  ObjRef keyGO;
  ObjRef getKeyRVBtn, noThanksBtn;
  bool keyUsed = false;
  // The event the get-key advert reports when it pays.
  std::string getKeyEvent = "GetKeyRV";

  void OnEnable() override;

  // A chest asks to be opened with the key.
  void ChestButtonClicked(Object* buttonImg, const std::vector<ObjRef>& randomOptions);
  // The get-key button: a rewarded advert; when it pays, GetKeyRVButton and CheckRV.
  void GetKey();
  // Another key after the advert: the closed chests are clickable again.
  void GetKeyRVButton();
  // The get-key button is interactable exactly while a video is ready.
  void CheckRV();
  void NoThanksButton();

  bool AllOpened() const;
  // The reward index drawn by the last opening (-1: none yet, or nothing to draw from).
  int LastOption() const { return lastOption_; }

 private:
  void StartAdvertCheck();
  Task AdvertCheckCr();
  void PopPrize(Object* chest, Object* prize);

  TaskHandle advertCheck_;
  int lastOption_ = -1;
};

class ChestPanelButtonScript final : public ComponentOf<ChestPanelButtonScript> {
 public:
  bool isOpened = false;
  Ref<ChestPanelController> cpc;  // the panel: this chest's grandparent
  std::vector<ObjRef> rewards;    // 0: 50 coins, 1: 100 coins, others pay nothing

  void OnCreate() override;
  // The chest's click.
  void OnClick();
};

// A closed chest wiggles now and then (staggered by `phase`) and stops once it is opened or
// while it cannot be clicked.
class ChestShake final : public ComponentOf<ChestShake> {
 public:
  float angle = 7;      // degrees of the wiggle
  float every = 2.2f;   // seconds between wiggles
  float length = 0.45f; // seconds a wiggle lasts
  float phase = 0;      // seconds into the cycle at start

  void Update() override;

 private:
  float t_ = 0;
};

}  // namespace sb::game
