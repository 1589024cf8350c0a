/*
 * Builds the dance list once and applies the shop's rules to a profile, with a missing item or a
 * refused purchase coming back as null or an outcome. A press goes through PressShopItem, which
 * looks the item up and hands it to BuyShopItem or SelectShopItem. Both store the dance that
 * DanceForItem gives, and SelectedShopItem reads it back through ItemForDance to find the
 * highlight. Row position is the id everywhere, including in stored ownership, so reordering the
 * rows changes what players own.
 */
#include "game/shell/shop_items.h"

#include "game/shell/economy.h"

namespace sb::game {
namespace {

std::vector<ShopItem> MakeItems() {
  struct Row {
    const char* name;
    int32_t cost;
    bool comingSoon;
    uint32_t color;
  };
  // The dances' own moves decide their names (see the avatar clips): "Won" raises the roof,
  // "Won0" points disco-style, "Won1" is the robot, "Won2" the chicken, "Won3" a spin and hop,
  // "Won4" the floss.
  static const Row kRows[] = {
      {"Raise the Roof", 0, false, 0x36b5ff},
      {"Disco", 500, false, 0xff4f9a},
      {"Robot", 750, false, 0x8e5cff},
      {"Chicken", 1000, false, 0xff9f1c},
      {"Spin Hop", 1500, false, 0x3ccf4e},
      {"Floss", 2000, false, 0xffd23f},
      {"Moonwalk", 2500, true, 0x6c7a89},
  };
  std::vector<ShopItem> items;
  int32_t id = 0;
  for (const Row& r : kRows) {
    ShopItem item;
    item.id = id;
    item.name = r.name;
    item.cost = r.cost;
    item.comingSoon = r.comingSoon;
    item.color = Color::Hex(r.color);
    // The dance follows from the id, not the row's name: Robot is the third row, so it has id 2
    // and grants "Won1".
    item.dance = r.comingSoon ? std::string() : DanceForItem(id);
    items.push_back(std::move(item));
    ++id;
  }
  return items;
}

}  // namespace

// Built on first use and never changed afterwards, so pointers from FindShopItem stay valid while
// the program runs.
const std::vector<ShopItem>& ShopItems() {
  static const std::vector<ShopItem> items = MakeItems();
  return items;
}

const ShopItem* FindShopItem(int32_t id) {
  const auto& items = ShopItems();
  if (id < 0 || size_t(id) >= items.size()) return nullptr;
  return &items[size_t(id)];
}

std::vector<int32_t> RewardSceneItemIds() { return {1, 2, 3, 4, 5, 5}; }

bool ShopItemBuyable(const Profile& profile, SkinType kind, const ShopItem& item) {
  return item.id != 0 && !item.comingSoon && !profile.IsItemOwned(kind, item.id);
}

// Ownership is tested before coins, so an owned item is selected without a second charge, even
// with no coins left. Having exactly the price is enough: 500 coins buy Disco and leave 0, while
// 499 give TooDear. The charge is the `cost` argument, not the listed price.
ShopOutcome BuyShopItem(Economy& economy, SkinType kind, int32_t id, int32_t cost) {
  const ShopItem* item = FindShopItem(id);
  if (kind != SkinType::hats || !item || item->comingSoon || cost < 0) return ShopOutcome::NotForSale;
  Profile& profile = economy.GetProfile();
  if (profile.IsItemOwned(kind, id)) return SelectShopItem(economy, kind, id);
  if (economy.GetCoins() < cost) return ShopOutcome::TooDear;
  profile.Store().WriteTogether([&] {
    economy.DecreaseTotalCoinsBy(cost);
    profile.SetItemOwned(kind, id);
    profile.SetDanceSaved(DanceForItem(id));
  });
  return ShopOutcome::Bought;
}

ShopOutcome SelectShopItem(Economy& economy, SkinType kind, int32_t id) {
  const ShopItem* item = FindShopItem(id);
  Profile& profile = economy.GetProfile();
  if (kind != SkinType::hats || !item || item->comingSoon || !profile.IsItemOwned(kind, id))
    return ShopOutcome::NotForSale;
  profile.SetDanceSaved(DanceForItem(id));
  return ShopOutcome::Selected;
}

ShopOutcome PressShopItem(Economy& economy, int32_t id) {
  const ShopItem* item = FindShopItem(id);
  if (!item || item->comingSoon) return ShopOutcome::NotForSale;
  if (ShopItemBuyable(economy.GetProfile(), SkinType::hats, *item))
    return BuyShopItem(economy, SkinType::hats, id, item->cost);
  return SelectShopItem(economy, SkinType::hats, id);
}

int32_t SelectedShopItem(const Profile& profile) {
  // A stored dance that maps to no listed item highlights item 0.
  int32_t id = ItemForDance(profile.GetDanceSaved());
  return FindShopItem(id) ? id : 0;
}

int32_t CheapestCandidateItem(const Profile& profile) {
  const auto& items = ShopItems();
  // With seven rows, i runs from 1 to 5, leaving out the free first and unsold last items. Prices
  // rise with the id, so the first unowned item is also the cheapest: owning 1 and 2 gives 3, at
  // 1000 coins.
  for (size_t i = 1; i + 1 < items.size(); ++i)
    if (!profile.IsItemOwned(SkinType::hats, items[i].id)) return items[i].id;
  return 1;
}

bool ShopBadgeShows(Economy& economy) {
  const ShopItem* item = FindShopItem(CheapestCandidateItem(economy.GetProfile()));
  return item && economy.GetCoins() >= item->cost;
}

}  // namespace sb::game
