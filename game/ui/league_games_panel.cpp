/*
 * Shows the games as a scrolled list of cards and lets a rewarded video push the next one towards
 * its unlock. The profile holds the unlocked range and the fill of the card in progress, and
 * LayCards turns both into card states. While the panel is active, a reward either runs FillCr,
 * which animates the card and then stores the new fill, or goes to UnlockNext, which lays the
 * cards again and brings up the popup.
 */
#include "game/ui/league_games_panel.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/services/cross_promo.h"
#include "game/services/tracking_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"
#include "game/ui/game_unlocked_popup.h"
#include "game/ui/result_widgets.h"

namespace sb::game {
namespace {
constexpr float kLockedFontSize = 40;
constexpr float kProgressFontSize = 60;
// Both the share one video adds and the stored fill from which a video unlocks the game outright.
// ExtraCaption tests its own 0.5, which has to agree with this.
constexpr float kExtraFill = 0.5f;
constexpr float kCloseEnough = 0.05f;

void SetFontSize(Object* o, float size) {
  if (o)
    if (auto* t = o->Get<Text>()) {
      t->fontSize = size;
      t->minFontSize = size * 0.5f;
    }
}
}  // namespace

// Cut, not rounded, so 0.999 still reads 99%; the small addition keeps a product that lands just
// under a whole number from losing a percent.
std::string CardPercent(float fill) { return std::to_string(int(std::floor(fill * 100.0f + 1e-4f))) + "%"; }
std::string ExtraCaption(float fill) { return fill >= 0.5f ? "CLAIM\nNOW" : "+50%\nEXTRA"; }

// ---- one card ----

void LeagueGamesPalletScript::SetUnlocked() {
  // The three states each set lock, fill, check mark, button and tag in full, since LayCards moves
  // a card from one state to another without a reset between.
  results::SetActive(lockGO.Get(), false);
  fill_ = 1;
  results::SetFill(fillImage.Get(), 1);
  results::SetActive(percentTxt.Get(), false);
  // An entry that is no game yet gets no check mark: its tag says it is coming.
  results::SetActive(checkImage.Get(), !comingSoon);
  results::SetActive(GetExtraButton.Get(), false);
  results::SetActive(comingSoonGO.Get(), comingSoon);
}

void LeagueGamesPalletScript::SetLocked() {
  results::SetActive(lockGO.Get(), true);
  fill_ = 0;
  results::SetFill(fillImage.Get(), 0);
  results::SetActive(percentTxt.Get(), true);
  widgets::SetText(percentTxt.Get(), "UNLOCK PREVIOUS GAMES FIRST");
  SetFontSize(percentTxt.Get(), kLockedFontSize);
  results::SetActive(checkImage.Get(), false);
  results::SetActive(GetExtraButton.Get(), false);
  results::SetActive(comingSoonGO.Get(), comingSoon);
}

void LeagueGamesPalletScript::SetInProgress(float fill) {
  results::SetActive(lockGO.Get(), true);
  results::SetActive(percentTxt.Get(), true);
  SetFontSize(percentTxt.Get(), kProgressFontSize);
  ShowFill(fill);
  results::SetActive(checkImage.Get(), false);
  widgets::SetText(unlockRVTxt.Get(), ExtraCaption(fill));
  results::SetActive(GetExtraButton.Get(), true);
  results::SetActive(comingSoonGO.Get(), comingSoon);
}

void LeagueGamesPalletScript::ShowFill(float fill) {
  fill_ = fill;
  results::SetFill(fillImage.Get(), fill);
  widgets::SetText(percentTxt.Get(), CardPercent(fill));
}

// ---- the panel ----

int LeagueGamesPanelController::Range() const {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GetEconomy().GetProfile().GetGamesUnlockedRange() : 1;
}

void LeagueGamesPanelController::Start() { LayCards(); }

void LeagueGamesPanelController::LayCards() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  int r = Range();
  if (AllUnlocked(r)) {
    for (auto& p : pallets)
      if (p) p->SetUnlocked();
    return;
  }
  // With a range of 2, cards 0 to 2 are unlocked, card 3 shows the stored fill and later ones are
  // locked. An empty slot still uses up its index.
  for (size_t i = 0; i < pallets.size(); ++i) {
    LeagueGamesPalletScript* p = pallets[i].Get();
    if (!p) continue;
    if (int(i) <= r) p->SetUnlocked();
    else if (int(i) == r + 1) p->SetInProgress(gm->GetEconomy().GetProfile().GetLastFillGames());
    else p->SetLocked();
  }
}

void LeagueGamesPanelController::OnEnable() {
  LayCards();
  if (ScrollView* sv = scrollRect.Get()) sv->SetOffset({0, 0});
  ScrollToCurrent();
  StartTask(CrossPromoCr());
}

Task LeagueGamesPanelController::CrossPromoCr() {
  co_await Wait{0.2f};
  CrossPromo::Instance().UpdateButton(crossPromo.Get(), true);
}

void LeagueGamesPanelController::Update() {
  if (Input::KeyPressed(Key::Space)) ScrollToCurrent();
}

float LeagueGamesPanelController::OffsetOfCard(int index) const {
  float y = float(index) * cardPitch;
  // ScrollCr runs until the offset is close to this value, so it has to be one the view can reach.
  // With MaxOffset at 700, a card at 900 gives 700.
  if (ScrollView* sv = scrollRect.Get()) y = std::min(y, sv->MaxOffset().y);
  return std::max(0.0f, y);
}

void LeagueGamesPanelController::ScrollToCurrent() {
  int r = Range();
  if (AllUnlocked(r) || r + 1 <= 1 || !scrollRect) return;
  // Two scrolls at once would both set the offset, so the earlier one is stopped first.
  StopTask(scrollTask_);
  scrollTask_ = StartTask(ScrollCr(r + 1));
}

Task LeagueGamesPanelController::ScrollCr(int card) {
  co_await Wait{0.2f};
  // The list has been laid out by now: the card's place is known.
  float target = OffsetOfCard(card);
  while (ScrollView* sv = scrollRect.Get()) {
    float y = sv->Offset().y;
    if (std::abs(target - y) < kCloseEnough) break;
    // Eases in: a share of the way left each frame, so the list slows as the card arrives.
    float step = std::min(1.0f, scrollSpeed * GameTime().deltaTime);
    // With scrollSpeed 5 and a 0.02 s frame the step is 0.1: 100 units left move by 10, then by 9.
    // The limit of 1 keeps a long frame from overshooting.
    float next = y + (target - y) * step;
    if (std::abs(target - next) < kCloseEnough) next = target;
    sv->SetOffset({sv->Offset().x, next});
    co_await NextFrame();
  }
}

void LeagueGamesPanelController::GetExtraAmountRV() {
  GameManager* gm = GameManager::Instance();
  if (!gm || Filling()) return;
  if (!gm->HasRewardedAds() || checkPrefab) {
    Object* under = Obj().ChildCount() > 1 ? Obj().Child(1) : &Obj();
    if (Object* tpl = adNotReadyPrefab.Get()) {
      Object* copy = Obj().GetEngine().CloneUnder(tpl, under, false);
      copy->SetActive(true);
      Obj().GetEngine().Destroy(copy, 1.6f);
    }
    gm->VibrateWithAmountAs(15);
    return;
  }
  // The reward arrives later, when the panel may be gone or the last game unlocked, so the
  // callback looks everything up again.
  Ref<LeagueGamesPanelController> self(this);
  gm->RewardedButton(events::LeagueGamesGetExtraRV, [self] {
    LeagueGamesPanelController* me = self.Get();
    GameManager* g = GameManager::Instance();
    if (!me || !g || g->GetEconomy().AllUnlocked()) return;
    // A stored 0.3 fills on to 0.8, while 0.5 or more unlocks at once. A panel that is not active
    // gets no animation: the amount goes straight to the economy.
    if (g->GetEconomy().GetProfile().GetLastFillGames() < kExtraFill) {
      if (me->Obj().ActiveInHierarchy()) me->fillTask_ = me->StartTask(me->FillCr(kExtraFill));
      else g->GetEconomy().AddUnlockFill(kExtraFill);
    } else {
      me->UnlockNext();
    }
  });
}

Task LeagueGamesPanelController::FillCr(float amount) {
  int r = Range();
  size_t index = size_t(r + 1);
  LeagueGamesPalletScript* card = index < pallets.size() ? pallets[index].Get() : nullptr;
  GameManager* gm = GameManager::Instance();
  if (!card || !gm) co_return;
  Ref<LeagueGamesPalletScript> cardRef(card);
  float fill = card->Fill();
  float target = fill + amount;
  bool unlock = target >= 1.0f;
  // Stops within 0.02 of the target; the exact value is set after the loop. The card may disappear
  // during a wait, hence the reference is resolved anew each frame.
  while (target - fill >= 0.02f) {
    fill += imageFillingSpeed * GameTime().deltaTime;
    if (LeagueGamesPalletScript* c = cardRef.Get()) c->ShowFill(std::min(fill, target));
    co_await NextFrame();
  }
  gm = GameManager::Instance();
  LeagueGamesPalletScript* c = cardRef.Get();
  if (!gm || !c) co_return;
  c->ShowFill(target);
  gm->GetEconomy().GetProfile().SetLastFillGames(target);
  if (unlock) UnlockNext();
  else widgets::SetText(c->unlockRVTxt.Get(), "CLAIM\nNOW");
}

void LeagueGamesPanelController::UnlockNext() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GetEconomy().UnlockNextGame()) return;
  // Must follow UnlockNextGame, because the cards are laid from the stored range. If that is now 3
  // and games remain, card 3 shows as unlocked, card 4 is in progress and the league text reads 4.
  LayCards();
  // Every unlock, the last one too, tells the menu and shows what was unlocked.
  widgets::SetText(leagueIntTxt.Get(), std::to_string(Range() + 1));
  if (GameUnlockedPopupController* popup = unlockedPopupGO.Get()) {
    // Activating a popup that is already active would not run its set-up again, so it is called
    // directly.
    if (popup->Obj().ActiveSelf()) popup->SetUp();
    else popup->Obj().SetActive(true);  // its set-up runs as it shows
  }
}

}  // namespace sb::game
