/*
 * Runs the level-failed panel from its showing to the unlock. OnEnable writes the texts, pays the
 * kills and starts a delayed task that leads through StartProgress to FillAnimationCr, which
 * unlocks a game when the fill reaches 1. The advert reward joins the same path, or unlocks
 * directly. The profile holds the lasting fill and fill.shown the drawn one, while killCoinsPaid_,
 * fillGiven_ and fillRunning_ guard against repeats.
 */
#include "game/ui/lf_panel.h"

#include <algorithm>

#include "game/ui/results_host.h"

namespace sb::game {
using namespace results;

void LFPanelController::OnCreate() {
  SetLevelText();
  animated = false;
}

TaskHandle LFPanelController::StartReal(Task t) {
  return Obj().GetEngine().StartTask(this, std::move(t), TaskClock::Real);
}

void LFPanelController::SetLevelText() {
  ResultsHost* host = ResultsHost::Current();
  int season = host ? std::max(0, host->GetCurrentLevel()) : 0;
  SetText(levelText.Get(), results::Num("SEASON ", season) + " FAILED");
}

void LFPanelController::OnEnable() {
  ResultsHost* host = HostFor("level-failed panel");
  if (!host) return;
  SetLevelText();
  int k = std::max(0, host->RoundKills(roundTwo));
  SetText(killsTextRewardBar.Get(), results::Num("x ", k));
  SetText(coinsTextRewardBar.Get(), std::to_string(payments::LevelFailedCoins(k)));
  if (!killCoinsPaid_) {
    // Paid once per panel life: showing the panel again must not pay again.
    killCoinsPaid_ = true;
    // The flag is already set here, so a first showing with no kills uses up the payment too.
    if (int coins = payments::LevelFailedCoins(k); coins > 0) {
      host->PayCoins(coins);
    }
  }
  progressStarted = true;
  if (AllUnlocked()) {
    SetActive(progressGO.Get(), false);
    SetActive(claimButtonFillGO.Get(), false);
    return;
  }
  SetActive(progressGO.Get(), true);
  RefreshFill();
  StartReal(ProgressCr());
}

void LFPanelController::Update() {
  // The advert indicator turns on real time: the game is paused behind this panel.
  ResultsHost* host = ResultsHost::Current();
  bool ready = host && host->HasRewardedAds();
  SetActive(videoImgGetExtraAmountButton.Get(), ready);
  SetActive(loadingImgGetExtraAmountButton.Get(), !ready);
  if (Object* l = loadingImgGetExtraAmountButton.Get(); l && !ready)
    l->Rotate({0, 0, -rotatingSpeed * GameTime().unscaledDeltaTime});
}

Task LFPanelController::ProgressCr() {
  co_await WaitReal{progressDelay};
  StartProgress();
}

void LFPanelController::SetLoseCircleOfImmunity(int score, int rank) {
  SetText(scoreText.Get(), results::Num("Your Score: ", score));
  SetText(rankText.Get(), results::Num("You Are #", rank));
  SetActive(hintText.Get(), false);
}

bool LFPanelController::AllUnlocked() {
  ResultsHost* host = ResultsHost::Current();
  // A missing host counts as everything unlocked, so callers offer and advance nothing.
  return !host || host->GetEconomy().AllUnlocked();
}

void LFPanelController::RefreshFill() {
  ResultsHost* host = ResultsHost::Current();
  if (!host || host->GetEconomy().AllUnlocked()) return;
  fill.Refresh(host->GetEconomy());
}

void LFPanelController::StartProgress() {
  ResultsHost* host = HostFor("level-failed panel");
  // These checks come before fillGiven_ is set: a panel hidden during the delay keeps its step for
  // a later showing.
  if (!host || AllUnlocked() || fillGiven_ || !Obj().ActiveInHierarchy()) return;
  fillGiven_ = true;  // one step per lost match
  RefreshFill();
  Profile& profile = host->GetEconomy().GetProfile();
  float f = profile.GetLastFillGames();
  fill.Show(f);
  // Stored before the animation, so the step is kept even if the bar never finishes moving.
  profile.SetLastFillGames(f + amountToReward);
  StartReal(FillAnimationCr(f + amountToReward));
}

Task LFPanelController::FillAnimationCr(float target) {
  fillRunning_ = true;
  bool unlock = false;
  // A stored 0.95 plus 0.1 gives 1.05, which is held to 1 and marks the unlock for after the
  // animation.
  if (target >= 1) {
    target = 1;
    unlock = true;
  }
  // Going from 0.3 to 0.4, the loop ends once the bar is within 0.02 of the target, and the Show
  // below snaps it to exactly 0.4.
  while (target - fill.shown >= 0.02f) {
    fill.Show(fill.shown + imageFillSpeed * GameTime().unscaledDeltaTime);
    co_await NextFrame();
  }
  fill.Show(target);
  // Replaces the value stored at the start, which may have been above 1, with the clamped target.
  if (ResultsHost* host = ResultsHost::Current()) host->GetEconomy().GetProfile().SetLastFillGames(target);
  fillRunning_ = false;
  if (unlock) Unlock();
  RefreshFill();
  co_await WaitReal{0.2f};
  RefreshFill();
}

void LFPanelController::Unlock() {
  ResultsHost* host = ResultsHost::Current();
  if (!host) return;
  host->GetEconomy().UnlockNextGame();
  RefreshFill();
}

void LFPanelController::GetExtraAmountRV() {
  ResultsHost* host = HostFor("level-failed panel");
  if (!host) return;
  host->VibrateWithAmountAs(15);
  // A request during a running fill is dropped, since two animations would move the same bar at
  // once.
  if (AllUnlocked() || fillRunning_) return;
  Ref<LFPanelController> self(this);
  host->RewardedButton("", false, [self] {
    LFPanelController* p = self.Get();
    ResultsHost* h = ResultsHost::Current();
    // Everything is looked up again because the panel, the host or the unlock state may have
    // changed by the time the reward arrives.
    if (!p || !h || h->GetEconomy().AllUnlocked()) return;
    Profile& profile = h->GetEconomy().GetProfile();
    float f = profile.GetLastFillGames();
    if (!p->fill.rule.UnlocksAt(f)) {
      // Stored the moment the reward is granted, before the bar has moved.
      profile.SetLastFillGames(f + p->fill.rule.step);
      // The bar starts from the old fill and animates to the stored one: 0.1 goes to 0.3 with a
      // step of 0.2. On a hidden panel no animation starts, but the stored gain remains.
      p->fill.Show(f);
      if (p->Obj().ActiveInHierarchy()) p->StartReal(p->FillAnimationCr(f + p->fill.rule.step));
    } else {
      p->Unlock();
    }
  });
}

}  // namespace sb::game
