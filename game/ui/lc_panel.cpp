/*
 * Draws the result rows, pays the rewards and leads the player on to the next step of the match.
 * SetUp is the centre: it reads the kills, lets SetRanks fill the rows and start the payment, and
 * in round one starts the countdown; the immunity mode branches off to a payment of its own. In
 * round two the continue button first plays the unlock fill and only on its next call leaves the
 * panel. The flags setUpDone_, crStarted, animated and fillRunning_ keep payments and coroutines
 * from running twice, so they must be set before the work they guard can be reached again.
 */
#include "game/ui/lc_panel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/ui.h"
#include "game/ui/coins_reward.h"
#include "game/ui/game_unlocked_popup.h"
#include "game/ui/results_host.h"
#include "game/ui/shop.h"

namespace sb::game {
namespace {
using namespace results;

Random& Rand() { return Engine::Current().Rand(); }

// The row object of rank row `i`: the name text's parent.
Object* RowOf(const std::vector<ObjRef>& ranks, size_t i) {
  // An index past the list or an unset reference gives null, which RowIcon and RowIconText pass
  // on, so calls can be chained without checks in between.
  return i < ranks.size() && ranks[i] ? ranks[i]->Parent() : nullptr;
}
// The text under icon child `child` of a row (2 skull, 3 cash).
Object* RowIcon(Object* row, size_t child) { return row ? row->Child(child) : nullptr; }
Object* RowIconText(Object* row, size_t child) {
  Object* icon = RowIcon(row, child);
  return icon ? icon->Child(0) : nullptr;
}
}  // namespace

void LCPanelController::OnCreate() {
  animated = false;
  roundStartedBool = false;
  SetLevelText();
  SetActive(shopNewBtn.Get(), false);
  // The scene gives each row's base coins as its coin text; read them once.
  baseCoins_.clear();
  // A value is pushed for every row, even if its text is missing, so baseCoins_ keeps the same
  // indices as ranks. atoi gives 0 for text that does not start with a number.
  for (size_t i = 0; i < ranks.size(); ++i) {
    std::string t = GetText(RowIconText(RowOf(ranks, i), 3));
    baseCoins_.push_back(std::atoi(t.c_str()));
  }
}

void LCPanelController::OnEnable() {
  // Round two is set up here rather than in Start because this panel is enabled again after the
  // shop. The other two modes wait for Start.
  if (roundTwo && !circleOfImmunity) {
    // OnDisable clears adsChecked, so each return to the panel asks about the advert again.
    if (!shownBefore_ || !adsChecked) CheckRVAd();
    shownBefore_ = true;
    // The rows, names and kill coins are drawn once per panel life; coming back from the shop
    // only brings the balances and the shop badge up to date.
    if (setUpDone_) {
      if (ResultsHost* host = ResultsHost::Current()) host->RefreshBalanceTexts();
      CheckShopNewBtn();
      return;
    }
    setUpDone_ = true;
    SetUp();
  }
}

void LCPanelController::OnDisable() {
  if (roundTwo && !circleOfImmunity) adsChecked = false;
}

void LCPanelController::Start() {
  if (roundTwo && !circleOfImmunity) return;
  if (setUpDone_) return;
  setUpDone_ = true;
  SetUp();
}

void LCPanelController::Update() {
  ResultsHost* host = ResultsHost::Current();
  if (!host) return;
  // The advert indicators: a spinner until a rewarded video is ready, then the video icon.
  bool ready = host->HasRewardedAds();
  // The triple-coins button works exactly while its video icon shows.
  if (claimRVBtn && claimRVBtn->ActiveSelf() && (roundTwo || circleOfImmunity)) SetInteractable(claimRVBtn.Get(), ready);
  // Unscaled time keeps the spinner turning even when game time is slowed or stopped.
  float turn = -rotatingSpeed * GameTime().unscaledDeltaTime;
  for (auto [video, loading] : {std::pair{videoImgClaimButton.Get(), loadingImgClaimButton.Get()},
                                std::pair{videoImgGetExtraAmountButton.Get(), loadingImgGetExtraAmountButton.Get()}}) {
    SetActive(video, ready);
    SetActive(loading, !ready);
    if (loading && !ready) loading->Rotate({0, 0, turn});
  }
}

void LCPanelController::SetLevelText() {
  if (!roundTwo && !circleOfImmunity) {
    SetText(levelText.Get(), "ROUND 1");
    return;
  }
  ResultsHost* host = ResultsHost::Current();
  // The season is one less than the level and never negative: level 7 shows 6, levels 1 and 0 both
  // show 0.
  int season = host ? std::max(0, host->GetCurrentLevel() - 1) : 0;
  SetText(levelText.Get(), results::Num("SEASON ", season));
}

void LCPanelController::SetUp() {
  ResultsHost* host = HostFor("level-complete panel");
  if (!host) return;
  if (hasGameIncremental && !AllUnlocked()) RefreshFill();
  // The fill card stays hidden until StartAnimationEvent shows it.
  SetActive(fillAreaGO.Get(), false);
  // This mode has no rows, kills or countdown, so it leaves before any of them is touched.
  if (circleOfImmunity) {
    CircleOfImmunityPayment();
    return;
  }
  hasKills = false;
  SetLevelText();
  // The kills must be known before SetRanks, which uses them for the round-one rank, the kill
  // table and the coin payment.
  kills = std::max(0, host->RoundKills(roundTwo));
  SetRanks();
  SetText(killsTextRewardBar.Get(), results::Num("x ", kills));
  // The kill coins shown here are paid with the rank's coins (CoinsFunc).
  SetText(coinsTextRewardBar.Get(), std::to_string(payments::LevelFailedCoins(kills)));
  SetInteractable(continueButton.Get(), true);
  hasKills = kills > 0;
  CheckShopNewBtn();
  if (!roundTwo && !roundStartedBool) {
    roundStartedBool = true;
    StartTask(CountdownCr());
  }
}

// The five texts, 4 down to 0, last a second each, so the host is called about five seconds after
// the first one.
Task LCPanelController::CountdownCr() {
  for (int n = 4; n >= 0; --n) {
    SetText(nextRoundStartText.Get(), results::Num("Round 2 Starts In: ", n));
    if (nextRoundStartText) {
      nextRoundStartText->SetLocalScale(Vec3::One() * 1.15f);
      Tweens::Scale(nextRoundStartText.Get(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    }
    co_await Wait{1.0f};
  }
  if (ResultsHost* host = HostFor("level-complete panel")) host->StartFallDisplay();
}

void LCPanelController::SetRanks() {
  ResultsHost* host = ResultsHost::Current();
  std::string league = host ? host->GetEconomy().GetProfile().GetLastLeague() : "amethyst";
  SetCnsText(league);
  SetBadgeImg(league);
  // SetNames writes to the rows without regard to the player, so it has to run before the player's
  // name is put in below.
  SetNames();
  int r = GetPlayerRank();
  // More bots left than rows (a round-two win with five or more still in): the player takes the
  // last row, while the caption, coins and points follow the true place.
  int row = std::clamp(r, 0, kRankRows - 1);
  if (size_t(row) < ranks.size()) SetText(ranks[size_t(row)].Get(), GetPlayerName());
  SetText(numberText.Get(), results::Num("You Are #", r + 1));
  SetKillsTxt(row);
  SetFunctionality(row);
  // The same flag guards CircleOfImmunityPayment; here it keeps a second SetRanks from starting
  // another payment.
  if (!crStarted) {
    crStarted = true;
    StartTask(CoinsFunc(r));
  }
}

void LCPanelController::SetCnsText(const std::string& league) {
  for (size_t i = 0; i < ranks.size() && i < baseCoins_.size(); ++i)
    SetText(RowIconText(RowOf(ranks, i), 3), std::to_string(LeagueCoins(baseCoins_[i], league)));
}

void LCPanelController::SetBadgeImg(const std::string& league) {
  // All five indices must exist; with a shorter list the badge keeps its present sprite.
  if (leagueBadges.size() < 5) return;
  size_t i = 4;  // anything else: sapphire
  if (league == "amethyst") i = 0;
  else if (league == "ruby") i = 1;
  else if (league == "topaz") i = 2;
  else if (league == "emerald") i = 3;
  SetSprite(badgeImg.Get(), leagueBadges[i]);
}

void LCPanelController::SetNames() {
  auto drawn = [&](Object* row) {
    // When the draw yields no name, the row keeps the text it has.
    if (auto name = DrawButLast(playerNames, Rand(), "bot names")) SetText(row, *name);
  };
  if (!roundTwo) {
    for (auto& row : ranks) drawn(row.Get());
    return;
  }
  // Most recently eliminated on top; rows without an eliminated bot get a drawn name.
  for (size_t i = 0; i < ranks.size() && i < size_t(kRankRows); ++i) {
    // With five rows and three eliminated bots stored oldest first, rows 2, 3 and 4 read entries
    // 2, 1 and 0. Rows 0 and 1 look for entries 4 and 3, find none and get drawn names.
    int e = int(kRankRows) - 1 - int(i);
    if (e >= 0 && size_t(e) < eliminatedPositions.size()) SetText(ranks[i].Get(), eliminatedPositions[size_t(e)]);
    else drawn(ranks[i].Get());
  }
  int b = GetRoundTwoRanks();
  // Survivors rank above the eliminated, so they overwrite the top rows. With two of them, rows 0
  // and 1 take their names and SetRanks then writes the player into row 2, unless the player is
  // the last man standing and takes row 0.
  if (b >= 1 && b <= 4) {
    ResultsHost* host = ResultsHost::Current();
    std::vector<std::string> survivors = host ? host->RoundTwoSurvivors() : std::vector<std::string>{};
    for (int i = 0; i < b && size_t(i) < ranks.size() && size_t(i) < survivors.size(); ++i)
      SetText(ranks[size_t(i)].Get(), survivors[size_t(i)]);
  }
}

void LCPanelController::SetKillsTxt(int r) {
  auto table = KillTable(r, kills, Rand());
  for (size_t i = 0; i < killsTxtList.size() && i < table.size(); ++i)
    SetText(killsTxtList[i].Get(), results::Num("x", table[i]));
}

// Takes the clamped row, not the true rank: a rank beyond the last row would highlight nobody.
void LCPanelController::SetFunctionality(int r) {
  for (size_t i = 0; i < ranks.size(); ++i) {
    Object* row = RowOf(ranks, i);
    bool mine = int(i) == r;
    Color text = mine ? Color::White() : textColored;
    SetColor(row, mine ? bgColored : bgDefault);
    SetColor(ranks[i].Get(), text);
    // Children 2 and 3 of a row are the skull and the cash icon; changing their order in the scene
    // breaks the tints and the texts alike.
    SetColor(RowIcon(row, 2), mine ? skullWhite : skullColored);
    SetColor(RowIconText(row, 2), text);
    SetColor(RowIcon(row, 3), mine ? cashWhite : cashColored);
    SetColor(RowIconText(row, 3), text);
    if (mine && row) {
      row->SetLocalScale(Vec3::One() * 1.08f);
      Tweens::Scale(row, 1.0f, 0.35f).SetEase(Ease::OutBack).SetDelay(0.2f);
    }
  }
}

// Takes the true rank, not the row. For a rank worth 100 coins and three kills at 10 each it pays
// 130 and offers 300 for the advert; the offer leaves out the kill coins and comes on top of what
// is paid here.
Task LCPanelController::CoinsFunc(int r) {
  co_await Wait{0.1f};
  int coins = GetRankedCoins(r);
  tripleCoins = 3 * coins;
  SetText(rvText.Get(), results::Num("+", 3 * coins));
  if (!animated) {
    // Set before paying, so that a second run would only refresh the offer.
    animated = true;
    PlayCoinFly(coinReward.Get());
    if (ResultsHost* host = HostFor("level-complete panel")) {
      host->PlaySound("Cash", 0.3f);
      // The rank's coins and the kill coins the reward bar shows, both once per panel life.
      host->PayCoins(coins + payments::LevelFailedCoins(kills));
    }
    SetPointsTxt(r);
  }
}

void LCPanelController::SetPointsTxt(int r) {
  // A rank without points ends here: no caption, no change to the total and no fly-in.
  auto points = PointsForRank(r);
  if (!points) return;
  std::string caption = results::Num("+", *points);
  SetText(pointsTextLCPanel.Get(), caption);
  ResultsHost* host = HostFor("level-complete panel");
  // The points are added now, while the fly-in and the balance texts follow a second later, so
  // leaving the panel early does not lose them.
  if (host) host->GetEconomy().IncreaseTotalPointsBy(*points);
  if (roundTwo) SetText(pointsTextLCPanelTwo.Get(), caption);
  Object* anchor = nullptr;
  // The two layouts nest differently: round two animates the text's parent, round one its
  // grandparent.
  if (roundTwo) anchor = pointsTextLCPanelTwo ? pointsTextLCPanelTwo->Parent() : nullptr;
  else if (pointsTextLCPanel && pointsTextLCPanel->Parent()) anchor = pointsTextLCPanel->Parent()->Parent();
  Ref<Object> a(anchor);
  Invoke(1.0f, [this, a] {
    PlayCoinFly(a.Get());
    if (ResultsHost* h = ResultsHost::Current()) h->RefreshBalanceTexts();
  });
}

void LCPanelController::PlayCoinFly(Object* anchor) {
  if (!anchor) return;
  // Only the reward coin is hidden again afterwards; other anchors are part of the layout and stay
  // visible.
  if (anchor == coinReward.Get()) {
    // The coin pops up over the reward strip and bursts into coins that fly to the balance.
    anchor->SetActive(true);
    if (auto* fly = anchor->Get<CoinsReward>()) fly->Animate();
    anchor->SetLocalScale(Vec3::One() * 0.2f);
    Tweens::Scale(anchor, 1.3f, 0.35f).SetEase(Ease::OutBack);
    Ref<Object> a(anchor);
    // The shrink starts at 0.9 s and takes 0.25 s, so the coin is switched off after about 1.15 s.
    // The Ref covers an object destroyed in the meantime.
    Tweens::Scale(anchor, 0.0f, 0.25f).SetDelay(0.9f).OnComplete([a] {
      if (Object* o = a.Get()) o->SetActive(false);
    });
    return;
  }
  if (auto* fly = anchor->Get<CoinsReward>()) fly->Animate();
  if (auto* anim = anchor->Get<Animator>(); anim && anim->HasParameter("Play")) {
    anim->SetTrigger("Play");
    return;
  }
  anchor->SetLocalScale(Vec3::One() * 1.25f);
  Tweens::Scale(anchor, 1.0f, 0.4f).SetEase(Ease::OutBack);
}

void LCPanelController::CircleOfImmunityPayment() {
  ResultsHost* host = HostFor("level-complete panel");
  // crStarted is set at the end of this method, so a later call returns before paying again.
  if (!host || crStarted) return;
  SetText(rankTxtCircleOfImmunity.Get(), results::Num("You Are #", host->CircleOfImmunityRank() + 1));
  SetText(scoreTxtCircleOfImmunity.Get(), results::Num("Your Score: ", host->CircleOfImmunityPoints()));
  tripleCoins = payments::kCircleOfImmunityAdvertCoins;
  SetText(rvText.Get(), results::Num("+", payments::kCircleOfImmunityAdvertCoins));
  host->PayCoins(payments::kCircleOfImmunityCoins);
  host->PlaySound("Cash", 0.3f);
  crStarted = true;
}

int LCPanelController::GetPlayerRank() {
  if (lastManStanding) return 0;
  if (roundTwo) return GetRoundTwoRanks();
  // The rank draws on the random generator, so the first result is kept. Rolling again could give
  // a rank that differs from the one shown and paid.
  if (!roundOneRank_) roundOneRank_ = RankFromKills(kills, Rand());
  return *roundOneRank_;
}

int LCPanelController::GetRoundTwoRanks() {
  ResultsHost* host = ResultsHost::Current();
  if (!host || host->CurrentGame() == GameType::none) return 0;
  // Ranks count from zero and every survivor is ahead of the player: three survivors give rank 3,
  // shown as #4.
  return int(host->RoundTwoSurvivors().size());
}

int LCPanelController::GetRankedCoins(int rank) { return payments::RankCoins(rank); }

bool LCPanelController::AllUnlocked() {
  ResultsHost* host = ResultsHost::Current();
  // Without a host this reports true, which makes callers skip the unlock fill.
  return !host || host->GetEconomy().AllUnlocked();
}

std::string LCPanelController::GetPlayerName() {
  ResultsHost* host = ResultsHost::Current();
  return host ? host->GetEconomy().GetProfile().RankRowName() : std::string(kNoNameShown);
}

void LCPanelController::AddEliminated(const std::string& name) {
  // Dropping the front entry at five keeps the newest at the back, the order SetNames relies on.
  if (eliminatedPositions.size() > 4) eliminatedPositions.erase(eliminatedPositions.begin());
  eliminatedPositions.push_back(name);
}

void LCPanelController::Continue() { SetInteractable(continueButton.Get(), false); }

void LCPanelController::CheckShopNewBtn() {
  // The same rule as the main menu's badge: the coins reach the cheapest item not owned yet.
  if (auto* badge = shopNewBtn ? shopNewBtn->Parent()->Get<ShopNewBadge>() : nullptr) badge->Check();
  else SetActive(shopNewBtn.Get(), false);
}

void LCPanelController::CheckRVAd() {
  ResultsHost* host = ResultsHost::Current();
  bool ready = host && host->HasRewardedAds();
  SetInteractable(claimRVBtn.Get(), ready);
  adsChecked = ready;
}

void LCPanelController::ContinueButton() {
  ResultsHost* host = HostFor("level-complete panel");
  if (!host) return;
  host->VibrateWithAmountAs(15);
  // The first call in round two plays the fill and sets animatedUnlockPanel; the next one goes on.
  // Calls from FillAnimationCr and ContinueLaterCr follow the same rule, so a delayed continue may
  // show the fill first.
  if (!roundTwo || animatedUnlockPanel || AllUnlocked() || !hasGameIncremental) {
    host->ContinueNewButton();
    return;
  }
  animatedUnlockPanel = true;
  Animate();
}

void LCPanelController::Animate() {
  if (auto* anim = Obj().Get<Animator>(); anim && anim->HasParameter("Animate")) {
    // With an animator the fill does not start here but when its StartAnimationEvent reaches
    // OnAnimEvent.
    anim->SetTrigger("Animate");
    return;
  }
  // No animator in the scene: show the fill card and start at once.
  SetActive(fillAreaGO.Get(), true);
  StartAnimationEvent();
}

void LCPanelController::OnAnimEvent(const AnimEvent& e) {
  if (e.function == "StartAnimationEvent") StartAnimationEvent();
}

void LCPanelController::StartAnimationEvent() {
  ResultsHost* host = HostFor("level-complete panel");
  // A second start during a running fill would add amountToReward twice and run two coroutines on
  // one bar.
  if (!host || AllUnlocked() || fillRunning_) return;
  SetActive(fillAreaGO.Get(), true);
  RefreshFill();
  Profile& profile = host->GetEconomy().GetProfile();
  float f = profile.GetLastFillGames();
  fill.Show(f);
  // A stored 0.4 with a reward of 0.2 becomes 0.6 here, while the bar still shows 0.4 and moves
  // there in the coroutine.
  profile.SetLastFillGames(f + amountToReward);  // stored at once: a closed app keeps it
  StartTask(FillAnimationCr(f + amountToReward, false));
}

Task LCPanelController::FillAnimationCr(float target, bool continueAfter) {
  fillRunning_ = true;
  if (continueAfter) {
    SetActive(claimButtonFillGO.Get(), false);
    SetActive(noThanksButtonFillGO.Get(), false);
  }
  bool unlock = false;
  // A target of 1.1 is cut to 1 and unlocks the next game; the part above 1 is not carried over.
  if (target >= 1) {
    target = 1;
    unlock = true;
  }
  // Stops within 0.02 of the target, and the Show after the loop closes the gap. At speed 1 a step
  // of 0.2 takes about a fifth of a second.
  while (target - fill.shown >= 0.02f) {
    fill.Show(fill.shown + imageFillSpeed * GameTime().deltaTime);
    co_await NextFrame();
  }
  fill.Show(target);
  if (ResultsHost* host = ResultsHost::Current()) host->GetEconomy().GetProfile().SetLastFillGames(target);
  fillRunning_ = false;
  // Passes false even after an advert, because this coroutine calls ContinueButton itself; with
  // true, claiming the popup would continue a second time.
  if (unlock) UnlockNextGame(false);
  RefreshFill();
  if (continueAfter) {
    co_await Wait{0.5f};
    ContinueButton();
  } else {
    co_await Wait{0.2f};
    RefreshFill();
  }
}

void LCPanelController::RefreshFill() {
  ResultsHost* host = ResultsHost::Current();
  if (!host) return;
  Economy& econ = host->GetEconomy();
  if (econ.AllUnlocked()) {
    // The end of the list: nothing left to fill or to offer.
    SetActive(claimButtonFillGO.Get(), false);
    return;
  }
  fill.Refresh(econ);
}

void LCPanelController::UnlockNextGame(bool continueAfterClaim) {
  ResultsHost* host = HostFor("level-complete panel");
  if (!host) return;
  Economy& econ = host->GetEconomy();
  // The unlock has to come before the popup is set up, since the popup reads the current entry.
  if (!econ.UnlockNextGame()) return;  // already at the end of the list
  RefreshFill();
  if (GameUnlockedPopupController* popup = gameUnlockedPopup.Get()) {
    host->PanelActive(popup->GetObject(), true);
    popup->SetUp();
    // Written on every unlock, so a true left by an earlier one cannot make a later claim continue
    // the match.
    popup->continueAfterClaim = continueAfterClaim;
  } else if (continueAfterClaim) {
    // Without a popup there is no claim button to press, so the match is continued directly.
    host->ContinueAfterClaim(0.5f);
  }
}

void LCPanelController::TripleCoinsRV() {
  ResultsHost* host = HostFor("level-complete panel");
  if (!host) return;
  host->VibrateWithAmountAs(15);
  Ref<LCPanelController> self(this);
  // The reward may arrive after the panel is gone, so the callback holds a Ref and looks the host
  // up again.
  host->RewardedButton("TripleCoinsLCPanelRV", true, [self] {
    LCPanelController* p = self.Get();
    ResultsHost* h = ResultsHost::Current();
    if (!p || !h) return;
    Object* anchor = p->rvText && p->rvText->Parent() ? p->rvText->Parent()->Parent() : nullptr;
    p->PlayCoinFly(anchor);
    h->PayCoins(p->tripleCoins);
    p->CheckRVAd();
    h->PlaySound("Cash", 0.3f);
    // Both buttons go away once the reward is paid, and ContinueLaterCr takes over from the
    // continue button.
    SetActive(p->continueButton.Get(), false);
    SetActive(p->claimRVBtn.Get(), false);
    if (p->Obj().ActiveInHierarchy()) p->StartTask(p->ContinueLaterCr(1.0f));
    if (!h->HasRewardedAds()) {
      p->adsChecked = false;
      if (p->roundTwo && p->Obj().ActiveInHierarchy()) p->StartTask(p->PollRewardedCr());
    }
  });
}

Task LCPanelController::ContinueLaterCr(float wait) {
  co_await Wait{wait};
  ContinueButton();
}

Task LCPanelController::PollRewardedCr() {
  while (true) {
    co_await Wait{1.0f};
    CheckRVAd();
    ResultsHost* host = ResultsHost::Current();
    // CheckRVAd has just updated the button, so polling can end as soon as an advert is ready.
    if (host && host->HasRewardedAds()) co_return;
  }
}

void LCPanelController::GetExtraAmountRV() {
  ResultsHost* host = HostFor("level-complete panel");
  if (!host) return;
  host->VibrateWithAmountAs(15);
  // Turned down before the advert is offered, so nobody watches one while the bar is moving or the
  // list is complete.
  if (AllUnlocked() || fillRunning_) return;
  Ref<LCPanelController> self(this);
  host->RewardedButton("GetExtraAmountLCPanelRV", true, [self] {
    LCPanelController* p = self.Get();
    ResultsHost* h = ResultsHost::Current();
    // Checked again because the list may have reached its end since the button was pressed.
    if (!p || !h || h->GetEconomy().AllUnlocked()) return;
    Profile& profile = h->GetEconomy().GetProfile();
    float f = profile.GetLastFillGames();
    if (!p->fill.rule.UnlocksAt(f)) {
      // Stored the moment the reward is granted, before the bar has moved.
      profile.SetLastFillGames(f + p->fill.rule.step);
      p->fill.Show(f);
      if (p->Obj().ActiveInHierarchy()) p->StartTask(p->FillAnimationCr(f + p->fill.rule.step, true));
    } else {
      // The bar is already at the unlocking point, so there is nothing to animate; true lets the
      // popup's claim continue the match.
      p->UnlockNextGame(true);
    }
  });
}

void LCPanelController::ShopButton() {
  ResultsHost* host = HostFor("level-complete panel");
  if (!host) return;
  host->VibrateWithAmountAs(15);
  ShopController* shop = shopGO ? shopGO->Get<ShopController>() : nullptr;
  if (!shop) return;  // no shop in this scene
  // The shop comes back here when it closes; this panel's set-up does not run again.
  shop->Open(&Obj(), nullptr);
}

}  // namespace sb::game
