// The Snap login incentive's bookkeeping across the scene reload that a login causes.
//
// A login reloads the game scene, so its progress rides on the audio manager's four flags, which
// survive the reload. At every scene start-up the director runs StartupSteps:
//   a round one finished since the last start-up -> offer the incentive popup (at most once per
//   install, never to an avatar-linked profile);
//   an incentivised login completed -> pay its 500 coins once, then welcome the new avatar;
//   a normal login completed -> welcome the new avatar.
#pragma once

#include "game/services/tracking_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/economy.h"

namespace sb::game {

class SnapIncentive {
 public:
  SnapIncentive(AudioManager& flags, Economy& economy, TrackingManager& tracking = TrackingManager::Instance())
      : flags_(&flags), economy_(&economy), tracking_(&tracking) {}

  // What the director shows at start-up.
  struct Startup {
    bool showSnapLogin = false;           // show the snapIncentive popup
    bool paidIncentive = false;           // 500 coins were paid: play the coin animation
    bool firstTimeBitmojiLoaded = false;  // open the avatar welcome scene
  };
  Startup StartupSteps();

  // The round-one arena reports that a round one ended.
  void FirstGameCompleted() { flags_->firstGameDone = true; }
  // True when the popup should show now (and records that it was shown).
  bool ShowSnapLogin() { return economy_->GetProfile().TakeSnapLoginOffer(); }
  void StartIncentivizedLogin();
  void CompleteIncentivizedLogin();
  void NormalLogin() { flags_->normalLoginCompleted = true; }
  bool IsLoginThroughIncentive() const { return flags_->incentivisedLoginStart; }
  void RewardIncentiveCash() { economy_->IncreaseTotalCoinsBy(payments::kSnapIncentiveCoins); }

 private:
  AudioManager* flags_;
  Economy* economy_;
  TrackingManager* tracking_;
};

}  // namespace sb::game
