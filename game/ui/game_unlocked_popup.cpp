#include "game/ui/game_unlocked_popup.h"

#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {

void GameUnlockedPopupController::SetUp() {
  ResultsHost* host = ResultsHost::Current();
  if (!host) return;
  Economy& econ = host->GetEconomy();
  // The entry just unlocked: the league games panel and the result panels both show the popup
  // after the unlock, so the "current" entry is the new one.
  const UnlockGameData& game = econ.GetCurrentGameToUnlock();
  bool soon = game.ComingSoon();
  results::SetSprite(displayImage.Get(), game.rgbSprite);
  results::SetText(gameNameText.Get(), game.gameName);
  results::SetText(titleText.Get(), soon ? "COMING SOON!" : "UNLOCKED!");
  results::SetText(noteText.Get(), soon ? "Not playable yet: it joins the wheel in an update." : "Now on the wheel!");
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
