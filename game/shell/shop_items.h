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

#include "engine/core/math.h"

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

}  // namespace sb::game
