/*
 * Draws the music, sound and vibration switches as GameManager reports them, and handles the close
 * and chat buttons. Showing the panel runs RefreshButtons, which reads the three settings and
 * hands each to Paint; no setting is changed here.
 */
#include "game/ui/settings_panel.h"

#include "game/services/services.h"
#include "game/shell/device_link.h"
#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"

namespace sb::game {

void SettingsPanelController::OnEnable() {
  CrossPromo::Instance().UpdateButton(crossPromo.Get(), true);
  RefreshButtons();
}

void SettingsPanelController::Paint(Object* img, bool on) {
  if (!img) return;
  widgets::SetSprite(img, on ? greenSprite : greySprite);
  widgets::SetImageColor(img, on ? greenColor : greyColor);
  if (Object* label = img->FindDeep("State")) widgets::SetText(label, on ? "ON" : "OFF");
}

void SettingsPanelController::RefreshButtons() {
  GameManager* gm = GameManager::Instance();
  // Without a director the buttons keep what was last drawn.
  if (!gm) return;
  musicOn = gm->doMusic();
  sfxOn = gm->doSFX();
  vibrateOn = gm->doVibrate();
  Paint(musicButtonImage.Get(), musicOn);
  Paint(SFXButtonImage.Get(), sfxOn);
  Paint(vibrateButtonImage.Get(), vibrateOn);
}

void SettingsPanelController::CrossButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(kButtonVibration);
  // Hides the parent object, not just this one, so whatever else sits under that parent disappears
  // too.
  if (Object* parent = Obj().Parent()) parent->SetActive(false);
}

void SettingsPanelController::ChatWithUsButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(kButtonVibration);
  device::OpenLink(communityChatLink);
}

}  // namespace sb::game
