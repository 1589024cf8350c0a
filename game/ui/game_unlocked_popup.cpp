#include "game/ui/game_unlocked_popup.h"

#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {

void GameUnlockedPopupController::SetUp() {
  ResultsHost* host = ResultsHost::Current();
  if (!host) return;
  Economy& econ = host->GetEconomy();
  // The entry just unlocked. The result panels show the popup after the unlock, so the
  // "current" entry is the new one there too.
  (void)isLeagueGamesPanel;
  results::SetSprite(displayImage.Get(), econ.GetCurrentGameToUnlockImage());
  results::SetText(gameNameText.Get(), econ.GetCurrentGameToUnlockName());
  if (Object* img = displayImage.Get()) {
    img->SetLocalScale(Vec3::One() * 0.6f);
    Tweens::Scale(img, 1.0f, 0.45f).SetEase(Ease::OutBack).SetUnscaled();
  }
}

void GameUnlockedPopupController::ClaimButton() {
  ResultsHost* host = HostFor("game unlocked popup");
  if (!host) return;
  if (continueAfterClaim) host->ContinueAfterClaim(0.5f);
  host->VibrateWithAmountAs(15);
  Object* target = toSetInactiveOnClaim ? toSetInactiveOnClaim.Get() : &Obj();
  host->PanelActive(target, false);
}

}  // namespace sb::game
