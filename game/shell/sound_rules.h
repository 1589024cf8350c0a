// The game director's sound, vibration and settings rules.
//
// GameManager asks for every sound by name through PlaySound and for vibration through
// VibrateWithAmountAs; SoundRules decides what is allowed and passes it to a SoundOut (the
// AudioManager in the game; a recorder in tests).
//   Music is exclusive and obeys doMusic: "BackgroundMusic1"/"BackgroundMusic2" play and stop the
//   other of the two, "BackgroundMusic3" and "Countdown"; "BackgroundMusic3" stops the first two
//   and "Countdown"; "Countdown" stops the three background musics.
//   Every other name is a sound effect: it is held until the next step of the main loop
//   (RunPendingEffects), then played when doSFX is set and it is not "Move"; the connectivity
//   check follows each one.
// The three settings toggles persist in the profile ("MusicStorer", "SFXStorer", "VibStorer",
// 0 = on) and are read back by LoadSettings at start-up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/profile.h"

namespace sb::game {

// What the director's sound calls reach: named sounds and the device's vibration.
class SoundOut {
 public:
  virtual ~SoundOut() = default;
  virtual void Play(std::string_view name) = 0;
  virtual void Stop(std::string_view name) = 0;
  virtual void StopAll() = 0;
  virtual void Vibrate(int milliseconds) = 0;
};

// Names of the sounds the code asks for by constant (every sound is in sound_list.h).
namespace sounds {
inline constexpr std::string_view BackgroundMusic1 = "BackgroundMusic1";  // main menu
inline constexpr std::string_view BackgroundMusic2 = "BackgroundMusic2";  // round one
inline constexpr std::string_view BackgroundMusic3 = "BackgroundMusic3";  // round two
inline constexpr std::string_view Countdown = "Countdown";
inline constexpr std::string_view Move = "Move";  // asked for, never played
inline constexpr std::string_view Click = "Click";  // every button press
inline constexpr std::string_view Tick = "Tick";    // one flick of the selection wheel
inline constexpr std::string_view Fuse = "Fuse";    // each of the last five seconds of round one
inline constexpr std::string_view Sting = "Sting";  // the player is handed the bomb
inline constexpr std::string_view Lose = "Lose";    // the player fell in, or lost the round
}  // namespace sounds

// True for the four exclusive music names.
bool IsMusic(std::string_view name);

// Ordinary buttons vibrate this long.
inline constexpr int kButtonVibration = 15;
// Turning vibration on gives this one pulse as feedback.
inline constexpr int kVibrationOnPulse = 25;
// The settings panel's "chat with us" link (a setting of the panel; this is its default).
inline constexpr std::string_view kDefaultCommunityChatLink = "https://splashbrawl.example/community";

class SoundRules {
 public:
  explicit SoundRules(SoundOut& out, Profile profile = Profile()) : out_(&out), profile_(profile) {}

  // What sound and vibration calls obey, and the toggles' shadows (all off until LoadSettings).
  bool doMusic = false, doSFX = false, doVibrate = false;
  bool audioBool = false, sfxBool = false, vibrating = false;

  // Runs after each sound effect request is handled (the director's connectivity check).
  std::function<void()> afterEffect;
  // Runs after every toggle (the settings panel's RefreshButtons).
  std::function<void()> refreshButtons;

  // Reads the three stored settings: 0 switches an option on, anything else leaves it off.
  void LoadSettings();

  void PlaySound(std::string_view soundName);
  // The next step of the main loop: plays the effects asked for since the last step.
  void RunPendingEffects();
  size_t PendingEffects() const { return pending_.size(); }
  void StopSound(std::string_view soundName);
  void StopAll();
  void VibrateWithAmountAs(int amount);

  // The settings panel's toggles.
  void AudioButtonClick();
  void SFXButtonClick();
  void VibrationButtonClick();

 private:
  void Refresh();
  SoundOut* out_;
  Profile profile_;
  std::vector<std::string> pending_;
};

}  // namespace sb::game
