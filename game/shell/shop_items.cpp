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
    item.dance = r.comingSoon ? std::string() : DanceForItem(id);
    items.push_back(std::move(item));
    ++id;
  }
  return items;
}

}  // namespace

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

}  // namespace sb::game
