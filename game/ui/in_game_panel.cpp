/*
 * Keeps the kill count and shows short feedback for status changes and eliminations. Each effect
 * restarts from a fixed state, so a new event may arrive while the last effect is still playing.
 */
#include "game/ui/in_game_panel.h"

#include "engine/ui/ui.h"
#include "game/shell/widgets.h"

namespace sb::game {

void InGamePanelController::Start() {
  // Kills carry over only when the reset is off and an earlier panel is set; they are copied once,
  // here.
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
    // Ends a pop still in progress so that quick kills do not run two scale tweens at once. The
    // new one goes up and back, 0.12 s each way.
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
  // The screen's edges flash in the status colour and fade.
  if (Image* flash = statusFlash ? statusFlash->Get<Image>() : nullptr) {
    Tweens::KillAll(statusFlash.Get(), false);
    statusFlash->SetActive(true);
    Color c = toSet ? safeClr : bombClr;
    // Full alpha is set again because an interrupted fade may have left the image half clear.
    flash->color = Color{c.r, c.g, c.b, 1.0f};
    // The tween callbacks run later, so they hold a Ref and check it in case the image is gone.
    Ref<Image> ref(flash);
    Tweens::ColorTo(statusFlash.Get(), [ref] { return ref ? ref->color : Color{}; },
                    [ref](Color v) { if (ref) ref->color = v; }, Color{c.r, c.g, c.b, 0}, flashSeconds)
        .SetEase(Ease::InQuad)
        .OnComplete([obj = statusFlash] { if (obj) obj->SetActive(false); });
  }
}

void InGamePanelController::BringElimination(const std::string& othersName) {
  if (!eliminationTextPrefab) return;
  Object* notice = Obj().GetEngine().CloneUnder(eliminationTextPrefab.Get(), GetObject(), false);
  if (!notice) return;
  // A template without a "Text" child takes the caption on its own root object.
  widgets::SetText(notice->FindDeep("Text") ? notice->FindDeep("Text") : notice, othersName + " eliminated!");
  // Each notice removes itself after two seconds, so copies do not pile up under the panel.
  Obj().GetEngine().Destroy(notice, 2.0f);
}

}  // namespace sb::game
