/*
 * Links level flow and ad buttons to the publisher application, sending tracking events on the
 * way. A win saves the level, reports it and moves on, either directly or after an interstitial
 * closes; a skip reaches the same win path through a rewarded video. Ad callbacks can arrive after
 * this object is destroyed, so they hold a weak reference to a shared token and test it before
 * touching members.
 */
#include "game/shell/publisher_hooks.h"

#include <string>

namespace sb::game {

PublisherHooks::PublisherHooks(GameApplication& app, TrackingManager& tracking, Profile profile)
    : app_(&app), tracking_(&tracking), profile_(profile), alive_(std::make_shared<bool>(true)) {}

// The application keeps the callback by id, so it has to be removed before the object goes. The
// application must therefore outlive the hooks.
PublisherHooks::~PublisherHooks() { UnregisterRewardedAds(); }

void PublisherHooks::StartLevel() {
  int32_t n = app_->GetLevelNumber();
  tracking_->SendEvent(events::LevelAttempts(n), events::LevelValue(GetCurrentLevel() + 1));
}

// The win count is held at the 32-bit maximum. SaveLevel runs before the level number is read for
// the event, so keep that order.
void PublisherHooks::WinLevel(bool toShowAds) {
  profile_.SetLastUnlockedGroundRange(SaturatingAdd(profile_.GetLastUnlockedGroundRange(), 1));
  app_->SaveLevel();
  int32_t n = app_->GetLevelNumber();
  tracking_->SendEvent(events::CompletedLevel(n), events::LevelValue(GetCurrentLevel() + 1));
  if (!toShowAds) {
    NextLevel_Internal();
    return;
  }
  NextLevel();
}

void PublisherHooks::NextLevel_Internal() {
  // A false result ends the need for rewarded readiness, so the callback is dropped.
  if (!app_->NextLevel()) UnregisterRewardedAds();
}

void PublisherHooks::SendInterstitialEventIfReady() {
  if (app_->IsInterstitialReady()) SendInterstitialEventSnap();
}

void PublisherHooks::ShowInterstitial() {
  SendInterstitialEventIfReady();
  app_->ShowInterstitial();
}

void PublisherHooks::NextLevel() {
  SendInterstitialEventIfReady();
  std::weak_ptr<bool> alive = alive_;
  // Copied to a local so that the callback can still reach the application once this object is
  // gone.
  GameApplication* app = app_;
  app_->ShowInterstitial([this, alive, app] {
    if (!alive.expired()) NextLevel_Internal();
    else app->NextLevel();  // the scene is gone; the level still advances
  });
}

void PublisherHooks::SendInterstitialEventSnap() {
  tracking_->SendEvent(profile_.IsAvatarLinked() ? events::InterstitialSnapUser : events::InterstitialNoSnapUser, "1");
}

void PublisherHooks::SendRVEventSnap() {
  tracking_->SendEvent(profile_.IsAvatarLinked() ? events::RVSnapUser : events::RVNoSnapUser, "1");
}

void PublisherHooks::CheckRewardedAds() {
  // The flag is set before the listener runs, so the listener sees the new value.
  hasRewardedAds = app_->IsRewardedVideoReady();
  if (onRewardedReadyChanged) onRewardedReadyChanged();
}

void PublisherHooks::RegisterRewardedAds() {
  // An id of 0 means none registered; this test prevents a second registration whose first id
  // would be lost.
  if (rewardedCallbackId_) return;
  std::weak_ptr<bool> alive = alive_;
  rewardedCallbackId_ = app_->RegisterRewardedLoadedCallback([this, alive] {
    if (!alive.expired()) CheckRewardedAds();
  });
}

void PublisherHooks::UnregisterRewardedAds() {
  if (!rewardedCallbackId_) return;
  app_->UnregisterRewardedLoadedCallback(rewardedCallbackId_);
  rewardedCallbackId_ = 0;
}

bool PublisherHooks::RewardedButton(std::string_view eventName, bool sendRVEvent, std::function<void()> onReward) {
  if (!app_->IsRewardedVideoReady()) return false;
  std::weak_ptr<bool> alive = alive_;
  // The event name is copied into a string because the view may no longer be valid when the video
  // ends.
  app_->ShowRewardedVideo([this, alive, name = std::string(eventName), sendRVEvent, onReward = std::move(onReward)](bool ok) {
    if (!ok || alive.expired()) return;
    if (!name.empty()) tracking_->SendEvent(name, "1");
    if (sendRVEvent) SendRVEventSnap();
    if (onReward) onReward();
  });
  // True means the video was requested, not that the reward was earned.
  return true;
}

bool PublisherHooks::SkipLevel() {
  if (!hasRewardedAds) return false;
  // Passing false avoids an interstitial straight after the rewarded video.
  return RewardedButton(events::SkippedLevelRV, true, [this] { WinLevel(false); });
}

bool PublisherHooks::GetKey(std::function<void()> onReward) {
  if (!HasRewardedAds()) return false;
  return RewardedButton(events::GetKeyRV, true, std::move(onReward));
}

bool PublisherHooks::GetCoinsShopRV(std::function<void()> onReward) {
  return RewardedButton(events::GetCoinsShopRV, true, std::move(onReward));
}

}  // namespace sb::game
