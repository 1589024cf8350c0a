/*
 * Sells dances for coins, lets the player select an owned one and previews it on a showcase
 * figure. A press on an item asks Validate: an item for sale goes to PurchaseItem, another to
 * SelectItem, and on success both repaint the tiles through SetSprite, which ends in ChangeDance.
 * Coins and ownership live in the Economy of the current ResultsHost, not in the buttons, so price
 * tags must be refreshed after the balance changes. Open and ShopCrossButton belong together: the
 * second brings back the shop button, camera and panel that the first put away.
 */
#include "game/ui/shop.h"

#include <algorithm>

#include "engine/ui/ui.h"
#include "game/services/tracking_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/shop_items.h"
#include "game/ui/coins_reward.h"
#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {
namespace {
using namespace results;

constexpr const char* kWho = "shop";

// Null while no host is registered, so callers have to test the result.
Economy* Econ() {
  ResultsHost* host = ResultsHost::Current();
  return host ? &host->GetEconomy() : nullptr;
}

// The round-one arena's director (its lobby stand and camera), when there is one.
RoundOneDirector* ArenaDirector() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GetCurrentLevelManager() : nullptr;
}

// The tile under an item button.
Object* Tile(Object* button) { return button ? button->Child(0) : nullptr; }
}  // namespace

// ---- ShopController ----

void ShopController::Open(Object* opener, Object* openerShopButton) {
  ResultsHost* host = HostFor(kWho);
  if (!host) return;
  lastPanelActive = opener;
  shopButtonGO = openerShopButton;
  SetActive(openerShopButton, false);
  host->PanelActive(&Obj(), true);  // the set-up runs as the shop shows
  // Nothing of the arena shows behind the shop: its camera rests until the shop closes.
  if (RoundOneDirector* lm = ArenaDirector(); lm && lm->levelCam && lm->levelCam->ActiveSelf()) {
    // Remembered only if it was on, so closing the shop does not switch on a camera that was
    // already resting.
    hiddenCamera_ = lm->levelCam;
    lm->levelCam->SetActive(false);
  }
  // The opener is hidden after the shop is up. A shop named as its own opener is left alone, or it
  // would hide itself here.
  if (opener && opener != &Obj()) host->PanelActive(opener, false);
}

void ShopController::OnEnable() {
  adsCrBool = true;
  SetUp();
}

void ShopController::OnDisable() {
  // Forgetting the dance makes ChangeDance trigger it again at the next opening; otherwise an
  // unchanged dance would be skipped as already playing.
  playingAnim.clear();
  adsCrBool = false;
}

void ShopController::SetUp() {
  Economy* econ = Econ();
  if (!econ) return;
  if (!bitmojiLoadedPerSession && econ->GetProfile().IsAvatarLinked() && Obj().ActiveInHierarchy())
    StartTask(ReplaceBitmojiCr());
  // The reward scene's last item first, then the selected dance: the second one stays.
  SetSprite(SkinType::hats, econ->GetProfile().Store().GetInt(lastHat, 0));
  SetSprite(SkinType::hats, SelectedShopItem(econ->GetProfile()));
  RefreshItems();
  UpdateRVButton();
}

void ShopController::RefreshItems() {
  for (const auto& ref : hats) {
    ShopItemButtonScript* item = ref.Get();
    if (!item) continue;
    // Validate is true only for items on sale, so coming-soon items also take the Purchased look,
    // without a price tag.
    if (item->Validate()) item->Available();
    else item->Purchased();
  }
}

bool ShopController::ValidateCost(int amount) {
  Economy* econ = Econ();
  // Widened to 64 bits before subtracting, so the difference cannot overflow an int. 100 coins pay
  // for a cost of 100 (0 left); a cost of 101 gives -1 and fails.
  return econ && int64_t(econ->GetCoins()) - amount >= 0;
}

void ShopController::PurchaseItem(SkinType itemType, int cost, int id) {
  ResultsHost* host = HostFor(kWho);
  if (!host) return;
  // The outcome of BuyShopItem decides: unless it is Bought, tiles, balance texts and price tags
  // stay as they were.
  if (itemType == SkinType::hats && BuyShopItem(host->GetEconomy(), itemType, id, cost) == ShopOutcome::Bought) {
    host->RefreshBalanceTexts();
    SetSprite(itemType, id);
    for (const auto& ref : hats)
      if (ShopItemButtonScript* item = ref.Get(); item && item->id == id) item->Purchased();
    if (id != 0) host->PlaySound("Buy");
    // Every other price tag may have become unaffordable.
    for (const auto& ref : hats)
      if (ShopItemButtonScript* item = ref.Get()) item->RefreshPurchaseBtn();
  }
  UpdateRVButton();
}

void ShopController::SelectItem(SkinType itemType, int id) {
  ResultsHost* host = HostFor(kWho);
  if (!host) return;
  if (itemType == SkinType::hats) {
    host->RefreshBalanceTexts();
    if (SelectShopItem(host->GetEconomy(), itemType, id) == ShopOutcome::Selected) SetSprite(itemType, id);
  }
  UpdateRVButton();
}

void ShopController::SetSprite(SkinType itemType, int id) {
  if (itemType != SkinType::hats) return;
  for (const auto& ref : hats) {
    ShopItemButtonScript* item = ref.Get();
    if (!item) continue;
    bool chosen = item->id == id;
    Object* tile = Tile(&item->Obj());
    results::SetSprite(tile, chosen ? itemActiveSprite : itemUnactiveSprite);
    SetColor(tile, chosen ? itemActiveColor : itemUnactiveColor);
    SetActive(item->tickImage.Get(), chosen);
    // Set only when a button carries the id. For an id without a button all tiles are unmarked,
    // yet highlighted_ keeps its earlier value.
    if (chosen) highlighted_ = id;
  }
  if (Object* fx = explosionFx.Get()) {
    // Going through off makes the effect object activate anew even if it is still on from the
    // previous choice.
    fx->SetActive(false);
    fx->SetActive(true);
  }
  ChangeDance();
}

void ShopController::ChangeDance() {
  Economy* econ = Econ();
  if (!econ) return;
  // The dance comes from the economy, not from the id given to SetSprite, so a new choice has to
  // be stored before SetSprite runs.
  std::string dance = econ->GetCurrentDanceAnimation();
  if (dance == playingAnim) return;
  playingAnim = dance;
  if (Animator* a = anm.Get()) {
    // Clears triggers still pending from earlier choices, so that only the newest dance can start.
    for (std::string_view d : kDanceNames) a->ResetTrigger(d);
    a->SetTrigger(dance);
  }
  if (RoundOneDirector* lm = ArenaDirector()) lm->UpdateDance();
}

void ShopController::UpdateRVButton() {
  ResultsHost* host = ResultsHost::Current();
  SetInteractable(getCoinsRV.Get(), host && host->HasRewardedAds());
}

void ShopController::GetCoinsShopRV() {
  ResultsHost* host = HostFor(kWho);
  if (!host) return;
  host->VibrateWithAmountAs(15);
  // The shop may be gone by the time the video pays out; the Ref is then null and the callback
  // does nothing.
  Ref<ShopController> self(this);
  host->RewardedButton(events::GetCoinsShopRV, true, [self] {
    if (ShopController* s = self.Get()) s->GiveCoinsRV();
  });
  UpdateRVButton();
}

void ShopController::GiveCoinsRV() {
  ResultsHost* host = HostFor(kWho);
  if (!host) return;
  host->PlaySound("Cash", 0.3f);
  // Paid before the price tags are refreshed at the end, so that they are coloured by the new
  // balance.
  host->PayCoins(payments::kShopAdvertCoins);
  if (Object* b = getCoinsRV.Get(); b && b->ActiveInHierarchy())
    if (auto* fly = b->GetInChildren<CoinsReward>()) fly->Animate();
  UpdateRVButton();
  for (const auto& ref : hats)
    if (ShopItemButtonScript* item = ref.Get()) item->RefreshPurchaseBtn();
}

void ShopController::ShopCrossButton() {
  ResultsHost* host = HostFor(kWho);
  if (!host) return;
  host->VibrateWithAmountAs(15);
  SetActive(shopButtonGO.Get(), true);
  if (Object* cam = hiddenCamera_.Get()) cam->SetActive(true);
  // Dropped after use, so a later close cannot switch on a camera left over from this opening.
  hiddenCamera_ = Ref<Object>();
  Object* back = lastPanelActive.Get();
  if (!back) {
    // Opened by nobody we know of: the main menu is the way home.
    GameManager* gm = GameManager::Instance();
    back = gm ? gm->startPanel.Get() : nullptr;
  }
  // The panel behind is shown before the shop is hidden, the reverse of the order in Open.
  if (back) host->PanelActive(back, true);
  host->PanelActive(&Obj(), false);
}

void ShopController::Update() {
  // Unscaled time keeps the light and the turntable moving when the game's time is slowed or
  // stopped.
  float dt = GameTime().unscaledDeltaTime;
  if (Object* r = radialGO.Get()) r->Rotate({0, 0, radialSpeed * dt});
  if (Object* t = turntable.Get()) t->Rotate({0, turnSpeed * dt, 0});
  // The rewarded-coins button works exactly while a video is ready (checked while shown).
  UpdateRVButton();
}

Task ShopController::ReplaceBitmojiCr() {
  // The downloaded avatar may still be on its way: look again every second. The holder is the
  // director's, found then when the scene did not hand one over.
  for (;;) {
    if (!Bitmoji)
      if (ResultsHost* host = ResultsHost::Current()) Bitmoji = host->BitmojiHolder();
    if (Bitmoji && Bitmoji->ChildCount() > 0) break;
    co_await WaitReal{1.0f};
  }
  // Each opening before the avatar arrives can start another of these tasks. The first to get here
  // sets the flag, with no wait in between, and the others stop.
  if (bitmojiLoadedPerSession) co_return;
  Object* stock = skinShowcaseChar.Get();
  Object* under = stock ? stock->Parent() : turntable.Get();
  if (!under) co_return;
  // Set only once there is a parent to place the copy under, so a later opening can try again if
  // there was none.
  bitmojiLoadedPerSession = true;
  Object* copy = Obj().GetEngine().CloneUnder(Bitmoji->Child(0), under);
  copy->SetActive(true);
  copy->SetLocalPosition(stock ? stock->LocalPosition() : Vec3{});
  copy->SetLocalEuler({0, 180, 0});
  copy->SetLocalScale(Vec3::One());
  // Destroyed last, because its parent and local position were needed to place the copy.
  if (stock) Obj().GetEngine().Destroy(stock);
  skinShowcaseChar = copy;
  if (Animator* a = copy->GetInChildren<Animator>(true)) {
    if (controller) a->SetController(controller);
    anm = Ref<Animator>(a);
  }
  // The new animator has played nothing yet; without this, ChangeDance would see the same dance
  // name and return early.
  playingAnim.clear();
  ChangeDance();
}

// ---- ShopItemButtonScript ----

void ShopItemButtonScript::Start() {
  SetText(costText.Get(), std::to_string(cost));
  if (Validate()) Available();
  else Purchased();
}

// True means on sale and not yet owned; it says nothing about whether the player can pay. False
// covers id 0, coming-soon items, owned items and a missing economy. The caption is rewritten only
// in the first two of these cases.
bool ShopItemButtonScript::Validate() {
  if (id == 0) {
    SetText(caption.Get(), "");
    return false;
  }
  if (comingSoon) {
    SetText(caption.Get(), "Coming\nSoon");
    return false;
  }
  Economy* econ = Econ();
  return econ && !econ->GetProfile().IsItemOwned(type, id);
}

void ShopItemButtonScript::Available() {
  SetInteractable(&Obj(), true);
  SetActive(priceTag.Get(), true);
  RefreshPurchaseBtn();
}

void ShopItemButtonScript::Purchased() {
  // The button stays live so that an owned item can be selected; a coming-soon item is turned away
  // in ItemButtonClick instead.
  SetInteractable(&Obj(), true);
  SetActive(priceTag.Get(), false);
}

void ShopItemButtonScript::RefreshPurchaseBtn() {
  ShopController* shop = shopController.Get();
  Economy* econ = Econ();
  if (!shop || !econ) return;
  // An exact match counts as affordable, in line with ValidateCost: 50 coins cover a cost of 50.
  bool affordable = econ->GetCoins() >= cost;
  Object* tag = priceTag.Get();
  SetColor(tag, affordable ? shop->availableColor : shop->unavailableColor);
  SetColor(tag ? tag->Child(0) : nullptr, affordable ? shop->cashAvailableColor : shop->cashUnavailableColor);
  SetColor(costText.Get(), affordable ? shop->textAavailableColor : shop->textUnavailableColor);
}

void ShopItemButtonScript::ItemButtonClick() {
  ShopController* shop = shopController.Get();
  ResultsHost* host = HostFor(kWho);
  // comingSoon has to be tested here, since Validate returns false for such items and false leads
  // on to selection below.
  if (!shop || !host || comingSoon || type != SkinType::hats) return;
  // This branch returns even when the coins fall short, so an item that is not owned never reaches
  // SelectThis.
  if (Validate()) {
    if (shop->ValidateCost(cost)) {
      shop->PurchaseItem(SkinType::hats, cost, id);
      host->VibrateWithAmountAs(30);
    }
    // Too dear: nothing happens; the price tag already shows it.
    return;
  }
  SelectThis(type, id);
}

void ShopItemButtonScript::SelectThis(SkinType skinType, int ID) {
  ShopController* shop = shopController.Get();
  ResultsHost* host = HostFor(kWho);
  if (!shop || !host) return;
  shop->SelectItem(skinType, ID);
  host->VibrateWithAmountAs(20);
}

// ---- ShopNewBadge ----

void ShopNewBadge::Check() {
  GameManager* gm = GameManager::Instance();
  Economy* econ = Econ();
  // The economy is tested before ShopBadgeShows dereferences it; without a director or an economy
  // the badge is hidden.
  SetActive(badge.Get(), gm && gm->hatShopActive && econ && ShopBadgeShows(*econ));
}

}  // namespace sb::game
