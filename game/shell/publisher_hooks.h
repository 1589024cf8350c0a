// The game director's advert and analytics operations, over the publisher services.
//
// GameManager forwards its StartLevel, WinLevel, LevelFail, ShowInterstitial, NextLevel, the
// rewarded-advert readiness calls and its rewarded buttons here. Events are sent with the exact
// names and values the publisher's dashboards expect ("level_attempts_" + n valued "Level_" + n,
// the "SnapUser"/"NoSnapUser" advert events, one event per rewarded button). Advert callbacks may
// arrive after the scene that asked was reloaded: a PublisherHooks that died by then is not
// called back (the publisher's own level counter still advances).
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/services/services.h"
#include "game/shell/profile.h"

namespace sb::game {

class PublisherHooks {
 public:
  PublisherHooks(GameApplication& app = GameApplication::Instance(), TrackingManager& tracking = TrackingManager::Instance(),
                 Profile profile = Profile());
  ~PublisherHooks();
  PublisherHooks(const PublisherHooks&) = delete;
  PublisherHooks& operator=(const PublisherHooks&) = delete;

  // Last known rewarded readiness (CheckRewardedAds keeps it fresh).
  bool hasRewardedAds = false;
  // Runs after each rewarded-ready notice (the director refreshes its advert buttons).
  std::function<void()> onRewardedReadyChanged;

  // The season number the menus show: the publisher level number minus 1.
  int32_t GetCurrentLevel() const { return app_->GetLevelNumber() - 1; }

  // Round one starts: "level_attempts_" + level number.
  void StartLevel();
  // A won match: one more win toward the next arena theme, the level saved and reported; the
  // publisher level advances at once, or after an interstitial when `toShowAds`.
  void WinLevel(bool toShowAds);
  void LevelFail() { ShowInterstitial(); }
  void ShowInterstitial();
  // An interstitial, then the next publisher level.
  void NextLevel();
  void NextLevel_Internal();

  void SendInterstitialEventSnap();
  void SendRVEventSnap();

  void CheckRewardedAds();
  bool HasRewardedAds() const { return app_->IsRewardedVideoReady(); }
  void RegisterRewardedAds();
  void UnregisterRewardedAds();

  // A rewarded button: shows the video when one is ready; on success sends `eventName` (when not
  // empty), then the RV event when `sendRVEvent`, then runs `onReward`. A failed or skipped video
  // does nothing. Returns false when no video was ready.
  bool RewardedButton(std::string_view eventName, bool sendRVEvent, std::function<void()> onReward);
  // The director's own rewarded buttons.
  bool SkipLevel();  // only while hasRewardedAds; on success the match counts as won
  bool GetKey(std::function<void()> onReward);
  bool GetCoinsShopRV(std::function<void()> onReward);

 private:
  void SendInterstitialEventIfReady();
  GameApplication* app_;
  TrackingManager* tracking_;
  Profile profile_;
  int rewardedCallbackId_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace sb::game
