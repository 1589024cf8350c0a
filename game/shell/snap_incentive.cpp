/*
 * Turns the flags left before a scene reload into start-up results that are each reported once.
 * Completing an incentivised login swaps its start flag for the completed one, which the next
 * StartupSteps consumes and pays for.
 */
#include "game/shell/snap_incentive.h"

namespace sb::game {

SnapIncentive::Startup SnapIncentive::StartupSteps() {
  Startup s;
  if (flags_->firstGameDone) {
    s.showSnapLogin = ShowSnapLogin();
    // Cleared even when the offer is declined, so each finished game asks only once.
    flags_->firstGameDone = false;
  }
  if (flags_->incentivisedLoginCompleted) {
    // Cleared along with the payout, so the next start-up does not pay again.
    flags_->incentivisedLoginCompleted = false;
    flags_->incentivisedLoginStart = false;
    RewardIncentiveCash();
    s.paidIncentive = true;
    s.firstTimeBitmojiLoaded = true;
  } else if (flags_->normalLoginCompleted) {
    flags_->normalLoginCompleted = false;
    s.firstTimeBitmojiLoaded = true;
  }
  return s;
}

void SnapIncentive::StartIncentivizedLogin() {
  tracking_->SendEvent(events::IncentiveButtonClicked, "1");
  flags_->incentivisedLoginStart = true;
  flags_->incentivisedLoginCompleted = false;
}

void SnapIncentive::CompleteIncentivizedLogin() {
  flags_->incentivisedLoginStart = false;
  flags_->incentivisedLoginCompleted = true;
}

}  // namespace sb::game
