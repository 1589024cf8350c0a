// The shop of victory dances: ShopController on the shop panel and one ShopItemButtonScript per
// item button, plus ShopNewBadge, the "new" badge of an opener's shop button.
//
// The items are the dances of the shop's item list (shop_items.h): item 0 the free "Won", item n
// "Won" + (n - 1), the last one coming soon. A press on a buyable item buys it when the coins
// cover its price (one profile step: charge, ownership, selection) and a press on an owned item
// selects it; either way the item is highlighted, the showcase figure dances it and the lobby
// avatar on the arena's stand switches to it (the dance of every later win follows "DanceSaved").
// The shop returns to whichever panel opened it (Open): the main menu or the round-two
// level-complete panel.
//
// Item button layout (built by the scene): the button's first child is its tile; the tile's child
// 1 is the price tag (an image whose child 0 is the cash icon and child 1 the price text), its
// child 2 the caption, its child 3 the tick. Item buttons are handed their shop when built.
//
// The showcase is a figure on an off-screen model stage filmed into the panel: the stock avatar,
// or the player's own downloaded avatar once it is loaded (avatar-linked profiles), turning slowly
// in front of a rotating light.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

class ShopItemButtonScript;

class ShopController final : public ComponentOf<ShopController> {
 public:
  ObjRef shopButtonGO;                    // the opener's shop button, shown again at close
  std::vector<Ref<ShopItemButtonScript>> hats;  // the item buttons, id order
  ObjRef lastPanelActive;                 // the panel shown again when the shop closes
  std::string lastHat = "LastHat";        // the profile key of the reward scene's last item
  // Item looks: tile sprite and tint when highlighted or not.
  std::string itemUnactiveSprite = "panel_small", itemActiveSprite = "panel_small";
  Color itemUnactiveColor = Color::Hex(0x3a2f8f), itemActiveColor = Color::Hex(0xff9f1c);
  // Price tag colours: tag, cash icon and price text, affordable or not.
  Color availableColor = Color::Hex(0x3ccf4e), unavailableColor = Color::Hex(0x6c6c80);
  Color cashAvailableColor = Color::White(), cashUnavailableColor = Color::Hex(0xb0b0c0);
  Color textAavailableColor = Color::White(), textUnavailableColor = Color::Hex(0xff6b6b);
  // ---- showcase ----
  ObjRef skinShowcaseChar;   // the stock figure on the stage
  ObjRef Bitmoji;            // holder of the player's downloaded avatar model
  Ref<Animator> anm;         // the showcase figure's animator
  ControllerPtr controller;  // given to an avatar copy
  std::string playingAnim;   // the dance the showcase plays now
  bool bitmojiLoadedPerSession = false;
  ObjRef explosionFx;        // burst replayed on every change
  ObjRef radialGO;           // the light behind the showcase
  float radialSpeed = -50;   // degrees per second about the view axis
  ObjRef turntable;          // the figure's stand, turning at turnSpeed
  float turnSpeed = 35;
  // ---- adverts ----
  ObjRef getCoinsRV;         // rewarded-coins button (carries the coin fly-in)
  bool adsCrBool = false;

  // Shows the shop over `opener` (hidden until the shop closes); `openerShopButton` is hidden
  // meanwhile. The shop's set-up runs as it shows.
  void Open(Object* opener, Object* openerShopButton);
  // Highlights, price tags and the rewarded-coins button from the profile.
  void SetUp();
  void PurchaseItem(SkinType itemType, int cost, int id);
  void SelectItem(SkinType itemType, int id);
  bool ValidateCost(int amount);
  // The rewarded-coins button: a rewarded video, then GiveCoinsRV on success.
  void GetCoinsShopRV();
  void GiveCoinsRV();
  void ShopCrossButton();
  // Highlights item `id` (hats only), replays the burst and changes the dance.
  void SetSprite(SkinType itemType, int id);
  // The item highlighted now (-1 before the first set-up).
  int Highlighted() const { return highlighted_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ChangeDance();
  void UpdateRVButton();
  void RefreshItems();
  Task ReplaceBitmojiCr();
  Ref<Object> hiddenCamera_;  // the arena camera the shop hid, shown again at close
  int highlighted_ = -1;
};

class ShopItemButtonScript final : public ComponentOf<ShopItemButtonScript> {
 public:
  Ref<ShopController> shopController;
  SkinType type = SkinType::hats;
  int id = 0;
  int cost = 0;
  ObjRef costText, tickImage, priceTag, caption;
  bool comingSoon = false;

  void ItemButtonClick();
  // True when the item can be bought (not item 0, not coming soon, not owned). Also writes the
  // caption: empty for item 0, "Coming\nSoon" for an item not sold yet.
  bool Validate();
  void Available();   // buyable: price tag shown
  void Purchased();   // owned: price tag hidden
  // Price tag colours by whether the coins cover the cost.
  void RefreshPurchaseBtn();
  void SelectThis(SkinType skinType, int ID);

  void Start() override;
};

// The "new" badge on a shop button: shown while the coins reach the cheapest item not owned yet
// (and the shop is on). Checked as the button shows and every frame after, so a payment or a
// purchase updates it at once.
class ShopNewBadge final : public ComponentOf<ShopNewBadge> {
 public:
  ObjRef badge;
  void OnEnable() override { Check(); }
  void Update() override { Check(); }
  void Check();
};

}  // namespace sb::game
