/*
 * Runs the opening of chests with a key. A click reaches the chest's OnClick, which marks it
 * opened and hands its rewards to the panel; ChestButtonClicked then spends the key, draws and
 * pays a reward, and either offers another key or schedules leaving. keyUsed is the shared gate:
 * both click handlers test it, and OnEnable and GetKeyRVButton clear it. A separate task polls for
 * a rewarded video, and the shake reads isOpened and the button's state to decide whether to
 * wiggle.
 */
#include "game/ui/chest_panel.h"

#include <cmath>

#include "engine/ui/ui.h"
#include "game/shell/economy.h"
#include "game/ui/coins_reward.h"
#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {
namespace {
using results::SetActive;
using results::SetInteractable;

constexpr int kButtonBuzz = 15;
constexpr float kCashDelay = 0.3f;
constexpr float kAutoLeaveDelay = 1.0f;
constexpr float kAdvertCheckEvery = 1.0f;

ChestPanelButtonScript* ChestOf(const ObjRef& o) { return o ? o->Get<ChestPanelButtonScript>() : nullptr; }
}  // namespace

// ---- the panel ----------------------------------------------------------------------------------

void ChestPanelController::OnEnable() {
  if (ResultsHost* host = HostFor("chest panel")) host->RefreshBalanceTexts();
  keyUsed = false;
  lastOption_ = -1;
  SetActive(keyGO.Get(), true);
  SetActive(getKeyRVBtn.Get(), false);
  SetActive(noThanksBtn.Get(), false);
  for (ObjRef& b : buttons) {
    results::SetSprite(b.Get(), chestLockImg);
    SetInteractable(b.Get(), true);
  }
  advertCheck_.Reset();  // tasks of an earlier showing ended when the panel was hidden
  StartAdvertCheck();
}

void ChestPanelController::StartAdvertCheck() {
  // Both OnEnable and a click can ask for the check, so a running task is kept instead of starting
  // a second one.
  if (advertCheck_.Running() || !Obj().ActiveInHierarchy()) return;
  advertCheck_ = StartTask(AdvertCheckCr());
}

Task ChestPanelController::AdvertCheckCr() {
  while (true) {
    ResultsHost* host = ResultsHost::Current();
    bool ready = host && host->HasRewardedAds();
    SetInteractable(getKeyRVBtn.Get(), ready);
    // The task ends at the first ready video, so later changes go unseen until StartAdvertCheck is
    // called again, as after each opening that leaves chests closed.
    if (ready) co_return;
    co_await Wait{kAdvertCheckEvery};
  }
}

// Entries without a chest component are skipped, so a panel without chests counts as all opened.
bool ChestPanelController::AllOpened() const {
  for (const ObjRef& b : buttons)
    if (ChestPanelButtonScript* c = ChestOf(b); c && !c->isOpened) return false;
  return true;
}

void ChestPanelController::ChestButtonClicked(Object* buttonImg, const std::vector<ObjRef>& randomOptions) {
  if (keyUsed) return;
  keyUsed = true;
  ResultsHost* host = HostFor("chest panel");
  results::SetSprite(buttonImg, chestUnlockImg);
  for (ObjRef& b : buttons) SetInteractable(b.Get(), false);
  SetActive(keyGO.Get(), false);
  if (host) host->RefreshBalanceTexts();

  if (randomOptions.empty()) {
    LogWarn("chest", "chest '" + (buttonImg ? buttonImg->Name() : std::string("?")) +
                         "' has no rewards; it opens empty");
    lastOption_ = -1;
    results::SetSprite(buttonImg, chestEmptyImg);
    PopPrize(buttonImg, nullptr);
  } else {
    // The index is also the payout key: ChestCoins(option) decides the coins, so the order of a
    // chest's rewards list must match the payment table.
    int option = Obj().GetEngine().Rand().Range(0, int(randomOptions.size()));
    lastOption_ = option;
    Object* prize = randomOptions[size_t(option)].Get();
    SetActive(prize, true);
    PopPrize(buttonImg, prize);
    int32_t coins = payments::ChestCoins(option);
    if (coins <= 0) results::SetSprite(buttonImg, chestEmptyImg);  // no gold shows where none is paid
    if (coins > 0 && host) {
      host->PayCoins(coins);
    }
  }

  Invoke(kCashDelay, [] {
    if (ResultsHost* h = ResultsHost::Current()) h->PlaySound("Cash");
  });

  // The chest just clicked already counts here, because OnClick sets isOpened before it calls the
  // panel.
  if (AllOpened()) {
    SetActive(getKeyRVBtn.Get(), false);
    SetActive(noThanksBtn.Get(), false);
    Invoke(kAutoLeaveDelay, [this] { NoThanksButton(); });
  } else {
    SetActive(getKeyRVBtn.Get(), true);
    SetActive(noThanksBtn.Get(), true);
    StartAdvertCheck();
  }
}

void ChestPanelController::PopPrize(Object* chest, Object* prize) {
  if (chest) {
    // An opened chest stays bright while it can no longer be clicked.
    if (auto* b = chest->Get<Button>()) b->disabledTint = b->normalTint;
    chest->SetLocalEuler({0, 0, 0});
    // Starts a quarter too large and settles to scale 1 in 0.4 s, on unscaled time so that a
    // paused game does not hold it up.
    chest->SetLocalScale(Vec3::One() * 1.25f);
    Tweens::Scale(chest, 1.0f, 0.4f).SetEase(Ease::OutBack).SetUnscaled();
  }
  if (prize) {
    prize->SetLocalScale(Vec3::One() * 0.2f);
    Tweens::Scale(prize, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).SetUnscaled();
  }
}

void ChestPanelController::GetKey() {
  ResultsHost* host = HostFor("chest panel");
  if (!host) return;
  host->VibrateWithAmountAs(kButtonBuzz);
  // The reward callback may run after the panel is gone, so it looks the panel up through a Ref
  // instead of using a raw pointer.
  Ref<ChestPanelController> self(this);
  host->RewardedButton(getKeyEvent, true, [self] {
    if (ChestPanelController* p = self.Get()) {
      p->GetKeyRVButton();
      p->CheckRV();
    }
  });
}

void ChestPanelController::GetKeyRVButton() {
  if (ResultsHost* host = HostFor("chest panel")) host->RefreshBalanceTexts();
  keyUsed = false;
  for (ObjRef& b : buttons) {
    ChestPanelButtonScript* c = ChestOf(b);
    // Only chests still closed become clickable again; opened ones stay locked although there is a
    // new key.
    SetInteractable(b.Get(), c && !c->isOpened);
  }
  SetActive(keyGO.Get(), true);
  SetActive(getKeyRVBtn.Get(), false);
  SetActive(noThanksBtn.Get(), false);
}

void ChestPanelController::CheckRV() {
  ResultsHost* host = ResultsHost::Current();
  bool ready = host && host->HasRewardedAds();
  SetInteractable(getKeyRVBtn.Get(), ready);
  // No further video yet: keep looking every second while the panel shows.
  if (!ready) StartAdvertCheck();
}

void ChestPanelController::NoThanksButton() {
  ResultsHost* host = HostFor("chest panel");
  if (!host) return;
  host->VibrateWithAmountAs(kButtonBuzz);
  host->RefreshBalanceTexts();
  host->ChestPanelNoThanks();
}

// ---- a chest ------------------------------------------------------------------------------------

void ChestPanelButtonScript::OnCreate() {
  isOpened = false;
  // The direct grandparent is tried first, then the parent search; if both fail, cpc stays null
  // and OnClick ignores the chest.
  Object* grand = Obj().Parent() ? Obj().Parent()->Parent() : nullptr;
  ChestPanelController* panel = grand ? grand->Get<ChestPanelController>() : nullptr;
  if (!panel) panel = Obj().GetInParent<ChestPanelController>();
  if (!panel) LogWarn("chest", "chest '" + Obj().Name() + "' is not inside a chest panel; it cannot open");
  cpc = panel;
  for (ObjRef& r : rewards) SetActive(r.Get(), false);
}

void ChestPanelButtonScript::OnClick() {
  if (isOpened) return;
  ChestPanelController* panel = cpc.Get();
  // Without a key (or a panel) the chest stays shut: it is not marked opened and shows nothing.
  if (!panel || panel->keyUsed) return;
  // Marked before the panel is called, since AllOpened reads this flag during that call.
  isOpened = true;
  if (auto* coins = Get<CoinsReward>()) coins->Animate();
  panel->ChestButtonClicked(&Obj(), rewards);
}

// ---- the closed chest's wiggle ------------------------------------------------------------------

void ChestShake::Update() {
  auto* chest = Get<ChestPanelButtonScript>();
  auto* button = Get<Button>();
  bool closed = chest && !chest->isOpened && (!button || button->interactable);
  if (!closed) {
    // A nonzero t_ means the wiggle was running, so the rotation is reset once on stopping and
    // left alone in later frames.
    if (t_ != 0) Obj().SetLocalEuler({0, 0, 0});  // never left mid-wiggle
    t_ = 0;
    return;
  }
  t_ += GameTime().unscaledDeltaTime;
  // Position within the cycle: with every 2.2 and phase 0, t_ = 2.3 gives 0.1, inside the 0.45 s
  // wiggle, while t_ = 3.0 gives 0.8, a rest.
  float c = std::fmod(t_ + phase, every);
  float z = 0;
  if (c < length) {
    float k = c / length;
    // Two full sine swings whose height fades to zero, so the wiggle ends upright. At k = 0.125
    // the sine is 1 and z is 7 * 0.875 = 6.125 degrees.
    z = angle * std::sin(k * 6.2831853f * 2) * (1 - k);
  }
  Obj().SetLocalEuler({0, 0, z});
}

}  // namespace sb::game
