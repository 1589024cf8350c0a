#include "game/ui/in_game_panel.h"

#include "game/shell/widgets.h"

namespace sb::game {

void InGamePanelController::Start() {
  kills = resetKillsOnStart || !previousInGamePanel ? 0 : previousInGamePanel->kills;
  ShowKills();
}

void InGamePanelController::ShowKills() { widgets::SetText(killAmountText.Get(), std::to_string(kills)); }

void InGamePanelController::IncreaseKill() {
  ++kills;
  ShowKills();
  // The counter pops (the kill animation of its parent).
  if (killAmountText && killAmountText->Parent()) {
    Object* badge = killAmountText->Parent();
    Tweens::KillAll(badge, true);
    Tweens::Scale(badge, 1.25f, 0.12f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutQuad);
  }
}

void InGamePanelController::SetStatusText(bool toSet) {
  if (!statusText) return;
  widgets::SetText(statusText.Get(), toSet ? "Run Away!" : "Balloon Given!");
  widgets::SetTextColor(statusText.Get(), toSet ? safeClr : bombClr);
  // The banner plays from its start: a pop in.
  Tweens::KillAll(statusText.Get(), false);
  statusText->SetLocalScale(Vec3::One() * 0.6f);
  Tweens::Scale(statusText.Get(), 1.0f, 0.35f).SetEase(Ease::OutBack);
}

void InGamePanelController::BringElimination(const std::string& othersName) {
  if (!eliminationTextPrefab) return;
  Object* notice = Obj().GetEngine().CloneUnder(eliminationTextPrefab.Get(), GetObject(), false);
  if (!notice) return;
  widgets::SetText(notice->FindDeep("Text") ? notice->FindDeep("Text") : notice, othersName + " eliminated!");
  Obj().GetEngine().Destroy(notice, 2.0f);
}

}  // namespace sb::game
