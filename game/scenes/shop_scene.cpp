#include "game/scenes/shop_scene.h"

#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/scenes/kit.h"
#include "game/scenes/reward_panel_scene.h"
#include "game/shell/game_manager.h"
#include "game/shell/shop_items.h"
#include "game/ui/coins_reward.h"
#include "game/ui/palette.h"
#include "game/ui/shop.h"

namespace sb::game {
namespace {

using namespace look;
using kit::ButtonObj;
using kit::Label;
using kit::Picture;

const Color kBackdrop = Color::Hex(0x1b1147);
// Where the showcase film sits (canvas units, from the top) and the stage's texture size.
const Vec2 kFilmPos{0, 270};
const Vec2 kFilmSize{740, 740};
constexpr int kTex = 512;
// The item grid: rows of four square tiles under the showcase, a shorter last row centred.
constexpr int kColumns = 4;
constexpr float kTile = 240, kGap = 20, kGridTop = 1040;

// The showcase figure: a copy of the stock avatar on a turning stand, animated by the fighters'
// controller so the dances' triggers ("Won", "Won0" ..) start them from any state.
void BuildShowcase(Engine& e, ShopController* shop, Object* models, Object* stockAvatar, Object* holder) {
  Object* base = Create("Pedestal", models);
  base->SetLocalPosition({0, -1.25f, 0});
  kit::Disc(base, "Base", {0, 0, 0}, 1.0f, 0.22f, Color::Hex(0x5b3fd1));
  kit::Disc(base, "Rim", {0, 0.12f, 0}, 0.9f, 0.05f, kGold);
  Object* stand = Create("Turntable", models);
  stand->SetLocalPosition({0, -1.1f, 0});
  shop->turntable = stand;
  Object* figure = stockAvatar ? e.CloneUnder(stockAvatar, stand, true) : fighters::BuildShapedAvatar(e, stand, 1);
  figure->SetActive(true);
  figure->SetLocalEuler({0, 180, 0});
  if (auto* parts = figure->Get<AvatarComponents>()) {
    // A dancer carries no bomb and throws no punch.
    if (Object* bomb = parts->bombGO.Get()) bomb->SetActive(false);
    if (Object* mega = parts->megaPunchParticlesGO.Get()) mega->SetActive(false);
  }
  shop->skinShowcaseChar = figure;
  shop->controller = fighters::FighterController(stockAvatar ? &fighters::ClipsOf(stockAvatar) : nullptr);
  if (auto* anim = figure->GetInChildren<Animator>(true)) {
    anim->SetController(shop->controller);
    anim->keepStateOnDisable = false;
    shop->anm = Ref<Animator>(anim);
  }
  shop->Bitmoji = holder;
  // The burst replayed on every change of dance.
  Object* burst = Create("Burst", models);
  burst->SetLocalPosition({0, -0.2f, -0.4f});
  auto* ps = burst->Add<ParticleSystem>();
  ParticlePresets::Confetti(*ps);
  ps->burst = 40;
  ps->loop = false;
  ps->speedMin = 3;
  ps->speedMax = 5;
  ps->sizeStart = ps->sizeEnd = 0.08f;
  ps->endAction = ParticleEnd::None;
  shop->explosionFx = burst;
}

// One item tile: the button (named after what it calls, with the item's id) whose first child
// is the tile; the tile holds the name, the price tag (cash icon, price), the caption and the tick.
ShopItemButtonScript* ItemButton(Object* grid, ShopController* shop, const ShopItem& item, Vec2 pos) {
  Object* b = ButtonObj(grid, "ItemButtonClick" + std::to_string(item.id), "", Color{1, 1, 1, 0.001f}, kTopLeft, pos,
                        {kTile, kTile}, nullptr);
  auto* script = b->Add<ShopItemButtonScript>();
  script->shopController = Ref<ShopController>(shop);
  script->type = SkinType::hats;
  script->id = item.id;
  script->cost = item.cost;
  script->comingSoon = item.comingSoon;
  Ref<ShopItemButtonScript> ref(script);
  b->Get<Button>()->AddListener([ref] {
    if (ref) ref->ItemButtonClick();
  });
  Object* tile = Picture(b, "Tile", shop->itemUnactiveSprite, shop->itemUnactiveColor, kCenter, {0, 0}, {kTile, kTile});
  // child 0: the dance's badge and name
  Object* face = Picture(tile, "Face", "circle", item.color, kTop, {0, 14}, {92, 92});
  Picture(face, "Note", item.comingSoon ? "lock" : "star", Color::White(), kCenter, {0, 0}, {64, 64});
  // child 1: the price tag
  Object* tag = Picture(tile, "PriceTag", "pill", shop->availableColor, kBottom, {0, -12}, {200, 58});
  Picture(tag, "Cash", "coin", shop->cashAvailableColor, kLeft, {10, 0}, {50, 50});
  script->costText = Label(tag, "Price", std::to_string(item.cost), 38, kCenter, {20, 0}, {140, 56});
  script->priceTag = tag;
  // child 2: the caption ("Coming\nSoon" for an item not sold yet)
  script->caption = Label(tile, "Caption", "", 34, kBottom, {0, -10}, {kTile - 24, 70}, kGold);
  // child 3: the tick of the selected item
  Object* tick = Picture(tile, "Tick", "circle", kGreen, kTopRight, {-14, 14}, {70, 70});
  Picture(tick, "Check", "check", Color::White(), kCenter, {0, 0}, {48, 48});
  tick->SetActive(false);
  script->tickImage = tick;
  // The dance's name under its badge (after the parts the shop reads by position).
  Label(tile, "Name", item.name, 36, kTop, {0, 112}, {kTile - 16, 46});
  // The hierarchy the shop reads: the face must come first under the tile.
  face->SetAsFirstSibling();
  return script;
}

}  // namespace

ShopPanel BuildShopPanel(Engine& e, Object* canvas, GameManager& gm, Object* stockAvatar) {
  ShopPanel out;
  Object* p = kit::Panel(canvas, "shopPanel", kBackdrop);
  out.panel = p;
  auto* shop = p->Add<ShopController>();
  out.controller = shop;

  // ---- the showcase stage ----
  Object* stage = kit::ModelStage(e, "ShopShowcase", {-1000, 20, 0}, kTex, kTex, 5.2f, 34.0f);
  if (Object* cam = stage->Child(0)) cam->SetLocalPosition({0, 0.1f, 0});
  BuildShowcase(e, shop, stage->Child(1), stockAvatar, gm.BitmojiGO.Get());
  out.stage = stage;

  // ---- title, balance and close ----
  Object* coins = Picture(p, "CoinsBadge", "pill", Color{0, 0, 0, 0.35f}, kTopLeft, {40, 60}, {380, 110});
  Picture(coins, "CoinIcon", "coin", kGold, {0, 0.5f}, {10, 0}, {100, 100});
  gm.coinsTexts.push_back(Label(coins, "CoinsText", "0", 60, {0.6f, 0.5f}, {0, 0}, {240, 100}, Color::White()));
  Label(p, "Title", "DANCES", 96, kTop, {0, 170}, {600, 110}, kGold);
  Ref<ShopController> ref(shop);
  ButtonObj(p, "ShopCrossButton", "X", kPink, kTopRight, {-40, 50}, {130, 130}, [ref] {
    if (ref) ref->ShopCrossButton();
  });

  // ---- the showcase film, with its light ----
  EnsureRewardRaysSprite();
  // Both centred on the film (the light turns about its own centre).
  const Vec2 filmCentre{0, kFilmPos.y + kFilmSize.y / 2 - 960};
  shop->radialGO = Picture(p, "RadialLight", "reward_rays", Color{1.0f, 0.86f, 0.4f, 0.4f}, kCenter, filmCentre,
                           {1060, 1060});
  Picture(p, "Glow", "glow", Color{1.0f, 0.92f, 0.6f, 0.45f}, kCenter, filmCentre, {700, 600});
  kit::StagePicture(p, "ShowcaseStage", stage, kTop, kFilmPos, kFilmSize);

  // ---- the items ----
  const auto& items = ShopItems();
  const int rows = int((items.size() + kColumns - 1) / kColumns);
  Object* grid = UiBuild::Node(p, "Items", kTop, {0, kGridTop},
                               {kColumns * kTile + (kColumns - 1) * kGap, rows * kTile + (rows - 1) * kGap});
  for (size_t i = 0; i < items.size(); ++i) {
    int col = int(i % kColumns), row = int(i / kColumns);
    int inRow = std::min(kColumns, int(items.size()) - row * kColumns);
    float indent = float(kColumns - inRow) * (kTile + kGap) / 2;
    Vec2 pos{indent + col * (kTile + kGap), row * (kTile + kGap)};
    shop->hats.push_back(Ref<ShopItemButtonScript>(ItemButton(grid, shop, items[i], pos)));
  }

  // ---- rewarded coins ----
  Object* rv = ButtonObj(p, "GetCoinsShopRV", "", kOrange, kBottom, {0, -70}, {560, 150}, [ref] {
    if (ref) ref->GetCoinsShopRV();
  });
  Picture(rv, "Video", "video", Color::White(), kLeft, {30, 0}, {90, 90});
  Picture(rv, "Coin", "coin", kGold, kCenter, {-55, 0}, {80, 80});
  Label(rv, "Amount", "+300", 70, kCenter, {105, 0}, {260, 120});
  auto* fly = rv->Add<CoinsReward>();
  fly->destinaion = coins->Child(0);
  fly->amount = 12;
  fly->xYOffset = 160;
  shop->getCoinsRV = rv;

  kit::LinkStage(p, stage);
  return out;
}

}  // namespace sb::game
