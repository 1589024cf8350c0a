/*
 * Filters sound and vibration requests through the player's settings before they reach the
 * SoundOut. Music plays at once and silences its rivals, while effects wait in a queue until
 * RunPendingEffects. Each toggle changes the flag the filter reads, its shadow and the stored
 * setting together, then refreshes the buttons. LoadSettings has to run first, since everything
 * starts off.
 */
#include "game/shell/sound_rules.h"

namespace sb::game {

bool IsMusic(std::string_view n) {
  return n == sounds::BackgroundMusic1 || n == sounds::BackgroundMusic2 || n == sounds::BackgroundMusic3 ||
         n == sounds::Countdown;
}

void SoundRules::LoadSettings() {
  doVibrate = vibrating = profile_.GetVibrationOn();
  doMusic = audioBool = profile_.GetMusicOn();
  doSFX = sfxBool = profile_.GetSfxOn();
  Refresh();
}

void SoundRules::PlaySound(std::string_view name) {
  if (name == sounds::BackgroundMusic1 || name == sounds::BackgroundMusic2) {
    // Returning before the Stop calls means a refused request leaves whatever is playing
    // untouched.
    if (!doMusic) return;
    out_->Play(name);
    out_->Stop(name == sounds::BackgroundMusic1 ? sounds::BackgroundMusic2 : sounds::BackgroundMusic1);
    out_->Stop(sounds::BackgroundMusic3);
    out_->Stop(sounds::Countdown);
  } else if (name == sounds::BackgroundMusic3) {
    if (!doMusic) return;
    out_->Play(name);
    out_->Stop(sounds::BackgroundMusic1);
    out_->Stop(sounds::BackgroundMusic2);
    out_->Stop(sounds::Countdown);
  } else if (name == sounds::Countdown) {
    if (!doMusic) return;
    out_->Play(name);
    out_->Stop(sounds::BackgroundMusic1);
    out_->Stop(sounds::BackgroundMusic2);
    out_->Stop(sounds::BackgroundMusic3);
  } else {
    // Stored as an owned string, because the caller's view may not live until the next step.
    pending_.emplace_back(name);
  }
}

void SoundRules::RunPendingEffects() {
  std::vector<std::string> effects;
  // Swapping empties the queue first, so an effect requested from afterEffect waits for the next
  // step instead of growing the list being looped over.
  effects.swap(pending_);
  for (const std::string& name : effects) {
    // doSFX is read here, not at the request, so switching effects off in between mutes those
    // already queued. afterEffect still runs for muted ones.
    if (doSFX && name != sounds::Move) out_->Play(name);
    if (afterEffect) afterEffect();
  }
}

void SoundRules::StopSound(std::string_view name) { out_->Stop(name); }
void SoundRules::StopAll() { out_->StopAll(); }

void SoundRules::VibrateWithAmountAs(int amount) {
  if (doVibrate && amount > 0) out_->Vibrate(amount);
}

void SoundRules::AudioButtonClick() {
  VibrateWithAmountAs(kButtonVibration);
  bool wasOn = audioBool;
  audioBool = !audioBool;
  if (wasOn) {
    doMusic = false;
    profile_.SetMusicOn(false);
    out_->StopAll();
  } else {
    // Set before PlaySound, which would otherwise return without starting the menu music.
    doMusic = true;
    profile_.SetMusicOn(true);
    PlaySound(sounds::BackgroundMusic1);
  }
  Refresh();
}

void SoundRules::SFXButtonClick() {
  VibrateWithAmountAs(kButtonVibration);
  bool wasOn = sfxBool;
  sfxBool = !sfxBool;
  doSFX = !wasOn;
  profile_.SetSfxOn(doSFX);
  Refresh();
}

void SoundRules::VibrationButtonClick() {
  bool wasOn = vibrating;
  vibrating = !vibrating;
  if (wasOn) {
    doVibrate = false;
    profile_.SetVibrationOn(false);
  } else {
    // Goes straight to the output, since VibrateWithAmountAs would drop the pulse while doVibrate
    // is still false.
    out_->Vibrate(kVibrationOnPulse);  // feedback that vibration is back, before the flag is set
    doVibrate = true;
    profile_.SetVibrationOn(true);
  }
  Refresh();
}

void SoundRules::Refresh() {
  if (refreshButtons) refreshButtons();
}

}  // namespace sb::game
