// The shop's items: the victory dances in id order, shared by the shop, the reward scene and the
// menus' "new item" badges so every screen agrees on ids, names, prices and looks.
//
// An item's id is its place in the list (0 first). Item 0 is the default dance "Won": free and
// always owned. Item n grants the dance "Won" + (n - 1) (DanceForItem). The last item is not sold
// yet (coming soon) and grants nothing. Ownership lives in the profile under "hats" + id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

struct ShopItem {
  int32_t id = 0;
  std::string name;       // shown on the item button and the reward scene
  int32_t cost = 0;       // coins
  bool comingSoon = false;
  Color color;            // the item's tile and ribbon colour
  std::string dance;      // the stored dance it grants ("" for a coming-soon item)
};

// Every item, in id order.
const std::vector<ShopItem>& ShopItems();
// The item with that id, or null when there is none.
const ShopItem* FindShopItem(int32_t id);
// The reward scene's list of offers, in order: the dance items 1..5 as the candidates and, last,
// dance item 5 again (what is offered once every candidate is owned).
std::vector<int32_t> RewardSceneItemIds();

class Economy;
class Profile;

// ---- the shop's rules over the profile (what the shop's buttons and badges apply) ----

// What a press on an item did.
enum class ShopOutcome {
  Bought,     // charged, stored as owned and selected, in one step
  Selected,   // already owned: selected
  TooDear,    // the coins do not cover the price: nothing changed
  NotForSale  // coming soon, unknown, or an item kind the shop does not sell: nothing changed
};

// True when the item is sold and not owned yet (item 0 is always owned; a coming-soon item is
// never buyable).
bool ShopItemBuyable(const Profile& profile, SkinType kind, const ShopItem& item);
// Buys `id` for `cost` coins when the coins cover it: charge, ownership ("hats" + id) and the
// selected dance are written as one step of the store, so a kill half way keeps neither the charge
// nor the item. Item 0 is never charged or stored. Only hats are sold.
ShopOutcome BuyShopItem(Economy& economy, SkinType kind, int32_t id, int32_t cost);
// Selects an owned item: stores its dance as "DanceSaved".
ShopOutcome SelectShopItem(Economy& economy, SkinType kind, int32_t id);
// A press on item `id`: buys a buyable one (when affordable), selects an owned one.
ShopOutcome PressShopItem(Economy& economy, int32_t id);
// The item the shop highlights for the stored dance ("Won" -> 0, "Won" + N -> N + 1).
int32_t SelectedShopItem(const Profile& profile);
// The item the "new" badges watch: the first of items 1 .. count - 2 not owned yet, else item 1.
int32_t CheapestCandidateItem(const Profile& profile);
// The "new" badge shows when the coins reach that item's cost.
bool ShopBadgeShows(Economy& economy);

}  // namespace sb::game
