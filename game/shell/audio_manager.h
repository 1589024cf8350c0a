// AudioManager: the game's table of named sounds, its vibration, and four flags that must outlive
// a scene reload.
//
// The first AudioManager created becomes the instance, marks its root object to survive scene
// loads and gives every row of `sounds` its own player; one created later (the reloaded game
// scene brings another) removes itself at once. Play/Stop use the first row of that name; a name
// without a row is ignored, and a missing table logs "Sound: <name> not found!". Every start, every
// stop of a playing sound and every StopAll writes a `sound` trace line (op play, stop, stopall);
// every vibration writes a `vibrate` line.
//
// The players themselves sit behind SoundBank, the seam to the audio layer; the default bank is
// silent and only keeps track of what is playing. Vibration goes to `vibrateDevice` (the platform
// layer installs it); without one it is traced only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/sound_rules.h"

namespace sb::game {

// One row of the sound table.
struct Sound {
  std::string name;  // what PlaySound asks for
  std::string clip;  // asset name of the clip
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  int source = -1;  // the player made for the row at start-up
};

// The game's sound table: every name the game asks for, music looping.
std::vector<Sound> DefaultSoundTable();

// The audio layer's side: one player per row.
class SoundBank {
 public:
  virtual ~SoundBank() = default;
  virtual int CreateSource(const Sound& row) = 0;
  virtual void Play(int source) = 0;
  virtual void Stop(int source) = 0;
  virtual bool IsPlaying(int source) const = 0;
  // True when the bank writes the `sound` trace lines itself (the audio layer's tables do).
  virtual bool TracesItself() const { return false; }
};

// No device: remembers which players were started and not stopped.
class SilentSoundBank final : public SoundBank {
 public:
  int CreateSource(const Sound&) override { playing_.push_back(false); return int(playing_.size()) - 1; }
  void Play(int s) override { if (Valid(s)) playing_[size_t(s)] = true; }
  void Stop(int s) override { if (Valid(s)) playing_[size_t(s)] = false; }
  bool IsPlaying(int s) const override { return Valid(s) && playing_[size_t(s)]; }

 private:
  bool Valid(int s) const { return s >= 0 && size_t(s) < playing_.size(); }
  std::vector<bool> playing_;
};

class AudioManager final : public ComponentOf<AudioManager>, public SoundOut {
 public:
  AudioManager() = default;
  AudioManager(const AudioManager& o);

  // The surviving audio manager (none before the first one is created, or after it died).
  static AudioManager* instance();

  // Scene data: the sound table.
  std::vector<Sound> sounds = DefaultSoundTable();
  // Flags carried across scene reloads for the game director.
  bool firstGameDone = false;
  bool incentivisedLoginStart = false;
  bool incentivisedLoginCompleted = false;
  bool normalLoginCompleted = false;

  // The audio layer's players. Set at any time (the rows get fresh players); without one the
  // bank comes from the factory the audio layer installs at boot, else a silent bank.
  void SetBank(std::shared_ptr<SoundBank> bank);
  static void SetBankFactory(std::function<std::shared_ptr<SoundBank>()> factory);
  SoundBank* Bank() const { return bank_.value.get(); }
  std::function<void(int milliseconds)> vibrateDevice;

  void Play(std::string_view name) override;
  void Stop(std::string_view name) override;
  void StopAll() override;
  void Vibrate(int milliseconds) override;
  bool IsPlaying(std::string_view name) const;
  // False for a duplicate that is removing itself.
  bool IsInstance() const { return instance() == this; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  const Sound* Find(std::string_view name) const;
  void MakeSources();
  Transient<std::shared_ptr<SoundBank>> bank_;
};

}  // namespace sb::game
