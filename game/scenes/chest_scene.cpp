// The chest panel's scene data. Palette as the result screens: a deep violet backdrop, gold for
// rewards, an orange advert button and a pink way out; big outlined texts.
#include "game/scenes/chest_scene.h"

#include <functional>

#include "engine/ui/ui.h"
#include "game/scenes/kit.h"
#include "game/ui/fit_panel.h"
#include "game/ui/chest_panel.h"
#include "game/ui/coins_reward.h"
#include "game/ui/ui_effects.h"
#include "game/ui/palette.h"

namespace sb::game {
namespace {

using namespace look;

using kit::Label;
using kit::Picture;

const Color kBackdrop{0.08f, 0.04f, 0.24f, 1.0f};
const Color kBadge{0, 0, 0, 0.35f};


constexpr float kChestSize = 310;
constexpr float kChestSpacing = 345;

// Keeps turning (the rays behind the key and the prizes), on real time.
void Spin(Object* o, float secondsPerTurn) {
  Tweens::RotateBy(o, {0, 0, 360}, secondsPerTurn).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).SetUnscaled();
}

Object* Rays(Object* parent, Color c, float size, float secondsPerTurn) {
  Object* r = Picture(parent, "Rays", "rays", c, kCenter, {0, 0}, {size, size});
  Spin(r, secondsPerTurn);
  return r;
}

// A pile of coins: `count` coin pictures stacked in rows, widest at the bottom.
void CoinPile(Object* parent, int count) {
  static const Vec2 k50[] = {{-52, 26}, {52, 26}, {0, -18}};
  static const Vec2 k100[] = {{-86, 34}, {0, 34}, {86, 34}, {-43, -14}, {43, -14}, {0, -60}};
  const Vec2* at = count <= 3 ? k50 : k100;
  int n = count <= 3 ? 3 : 6;
  for (int i = 0; i < n; ++i) Picture(parent, "Coin", "coin_color", Color::White(), kCenter, at[i], {120, 120});
}

// One prize bursting out of a chest: rays (for a prize worth having), the picture, and its caption
// under the chest; hidden until it is drawn.
Object* Prize(Object* chest, const std::string& name, const std::string& caption, Color captionColor,
              const std::function<void(Object*)>& picture, bool rays = true) {
  Object* p = UiBuild::Node(chest, name, kCenter, {0, -205}, {260, 220});
  if (rays) Rays(p, Color{1, 0.85f, 0.35f, 0.75f}, 480, 9);
  picture(p);
  Label(p, "Amount", caption, 74, kCenter, {0, 405}, {330, 100}, captionColor);
  p->SetActive(false);
  return p;
}

Object* Chest(Object* row, ChestPanelController* cpc, Object* coinTemplate, Object* coinDestination, Object* panel,
              int index) {
  Vec2 pos{(float(index) - 1) * kChestSpacing, 0};
  Image* img = UiBuild::AddImage(row, "ChestButton", Sprites::Get(cpc->chestLockImg), Color::White(), kCenter, pos,
                                 {kChestSize, kChestSize});
  img->preserveAspect = true;
  Object* chest = img->GetObject();
  auto* button = chest->Add<Button>();
  button->disabledTint = Color{0.66f, 0.64f, 0.78f, 1};  // a locked chest dims; an opened one stays bright
  button->hoverScale = 1.06f;
  auto* script = chest->Add<ChestPanelButtonScript>();
  script->rewards.push_back(Prize(chest, "Coins50", "+50", kGold, [](Object* p) { CoinPile(p, 3); }));
  script->rewards.push_back(Prize(chest, "Coins100", "+100", kGold, [](Object* p) { CoinPile(p, 6); }));
  // The third chest pays nothing: it says so (a puff of dust) rather than promise a prize.
  script->rewards.push_back(Prize(
      chest, "Empty", "EMPTY!", Color::Hex(0xc9c3e6),
      [](Object* p) { Picture(p, "DustPuff", "glow", Color{0.85f, 0.82f, 0.95f, 0.8f}, kCenter, {0, 30}, {220, 150}); },
      false));
  Ref<ChestPanelButtonScript> ref(script);
  button->AddListener([ref] {
    if (ChestPanelButtonScript* s = ref.Get()) s->OnClick();
  });
  // The coins that burst out when it opens fly to the balance badge.
  auto* fly = chest->Add<CoinsReward>();
  fly->rewardPrefab = coinTemplate;
  fly->destinaion = coinDestination;
  fly->parent = panel;
  fly->amount = 12;
  fly->xYOffset = 150;
  auto* shake = chest->Add<ChestShake>();
  shake->phase = float(index) * 0.7f;
  cpc->buttons.push_back(chest);
  return chest;
}

}  // namespace

Object* BuildChestPanel(Engine& e, Object* canvas, ObjRef* coinsText) {
  Object* p = kit::Panel(canvas, "chestPanel", kBackdrop);
  p->Add<FitReferenceHeight>();  // the chests stay clear of the buttons above the banner too
  auto* cpc = p->Add<ChestPanelController>();

  // The coin a fly-in copies.
  Object* coin = e.CreateTemplate("ChestCoinTemplate");
  auto* crt = coin->Add<RectTransform>();
  crt->Place(kCenter, {0, 0}, {96, 96});
  auto* cimg = coin->Add<Image>();
  cimg->SetSprite(Sprites::Get("coin_color"));
  cimg->raycastTarget = false;

  // A lighter sky at the top and a soft light behind the chests.
  Object* sky = UiBuild::Stretch(p, "Sky", 0);
  auto* skyImg = sky->Add<Image>();
  skyImg->SetSprite(Sprites::Get("gradient"));
  skyImg->color = Color{0.42f, 0.24f, 0.86f, 0.55f};
  skyImg->raycastTarget = false;
  Picture(p, "Light", "glow", Color{0.55f, 0.35f, 1.0f, 0.45f}, kCenter, {0, 230}, {1300, 1000});

  // The balance, where the coins land.
  Object* badge = Picture(p, "CoinsBadge", "pill", kBadge, kTopLeft, {40, 60}, {380, 110});
  badge->Get<Image>()->borderScale = 2;
  Object* coinIcon = Picture(badge, "CoinIcon", "coin_color", Color::White(), {0, 0.5f}, {6, 0}, {108, 108});
  Object* balance = Label(badge, "CoinsText", "0", 60, {0.6f, 0.5f}, {0, 0}, {240, 100}, Color::White());
  if (coinsText) *coinsText = balance;

  // Title and the line under it.
  Object* title = Label(p, "Title", "OPEN A CHEST!", 124, kTop, {0, 250}, {1020, 180}, kGold);
  auto* pulse = title->Add<UIScale>();
  pulse->callOnStart = true;
  pulse->distance = 0.025f;
  pulse->speed = 2.6f;
  Label(p, "Line", "Use your key to open one chest", 54, kTop, {0, 430}, {960, 90}, Color::White());

  // The key: a gold key over turning rays, breathing gently, and the hint under the chests. Both
  // show exactly while a key is there to use.
  Object* keyGroup = UiBuild::Stretch(p, "KeyGroup", 0);
  Object* key = UiBuild::Node(keyGroup, "Key", kTop, {0, 560}, {300, 300});
  Rays(key, Color{1, 0.82f, 0.3f, 0.8f}, 440, 12);
  Picture(key, "Glow", "glow", Color{1, 0.9f, 0.4f, 0.55f}, kCenter, {0, 0}, {300, 300});
  Object* keyPicture = Picture(key, "KeyPicture", "key_color", Color::White(), kCenter, {0, 0}, {230, 230});
  auto* bob = keyPicture->Add<UIScale>();
  bob->callOnStart = true;
  bob->distance = 0.06f;
  bob->speed = 3.4f;
  Object* hint = Label(keyGroup, "TapHint", "TAP A CHEST!", 80, kBottom, {0, -260}, {900, 130}, Color::White());
  auto* hintPulse = hint->Add<UIScale>();
  hintPulse->callOnStart = true;
  hintPulse->distance = 0.05f;
  hintPulse->speed = 4.0f;
  cpc->keyGO = keyGroup;

  // Three chests on a soft stage.
  Picture(p, "Stage", "pill", Color{1, 1, 1, 0.08f}, kCenter, {0, 430}, {1040, 120})->Get<Image>()->borderScale = 2;
  Object* row = UiBuild::Node(p, "Chests", kCenter, {0, 290}, {1040, 420});
  for (int i = 0; i < 3; ++i) Chest(row, cpc, coin, coinIcon, p, i);

  // Another key for an advert, or leave.
  Ref<ChestPanelController> ref(cpc);
  Object* getKey = kit::ButtonObj(p, "GetKeyRVButton", "", kOrange, kBottom, {0, -220}, {720, 190}, [ref] {
    if (ChestPanelController* c = ref.Get()) c->GetKey();
  });
  getKey->Get<Image>()->borderScale = 2;
  Picture(getKey, "Video", "video", Color::White(), {0, 0.5f}, {44, -6}, {96, 96});
  Label(getKey, "Label", "GET KEY", 74, kCenter, {30, -8}, {380, 120}, Color::White());
  Picture(getKey, "KeyIcon", "key_color", Color::White(), {1, 0.5f}, {-40, -6}, {110, 110});
  cpc->getKeyRVBtn = getKey;
  Object* noThanks = kit::ButtonObj(p, "ChestPanelNoThanks", "NO THANKS", kPink, kBottom, {0, -50}, {520, 150}, [ref] {
    if (ChestPanelController* c = ref.Get()) c->NoThanksButton();
  });
  noThanks->Get<Image>()->borderScale = 2;
  cpc->noThanksBtn = noThanks;
  return p;
}

}  // namespace sb::game
