// Sound: named rows of (clip, volume, pitch, loop) that the game starts and stops by name.
//
//   AudioSystem::Init(headless);               // once per engine, before the first sound plays
//   AudioSystem::InstallHook(engine);          // clocks the silent players on unscaled time
//   SoundTable sounds;
//   sounds.Add({.name = "Hit", .clip = dir + "/Hit.wav", .volume = 0.8f});
//   sounds.Play("Hit");                        // a playing row starts again from the top
//   sounds.Stop("Hit"); sounds.StopAll();
//
// Back ends: OpenAL Soft on the desktop. A machine with no sound output gets OpenAL's silent
// null driver (one log line says so). Headless runs open no device at all: every row is a silent
// player whose position runs on the clock given to Update, so tests see the same play, end and
// loop behaviour as a real device. Sound always runs on unscaled time: a slowed or paused game
// does not slow the music.
//
// Every play and stop of a row emits a `sound` trace line (op "play" or "stop"), and StopAll one
// line with op "stopall" and an empty name. Names without a row are ignored. Clips are WAV (PCM 8/16/24/32-bit or float, mono or stereo) or Ogg Vorbis.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class Engine;

// Music and effects have their own volume (the settings screen switches them separately).
enum class SoundGroup { Effects = 0, Music = 1 };

struct SoundDef {
  std::string name;
  std::string clip;  // file path
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  SoundGroup group = SoundGroup::Effects;
};

// Decoded audio as 16-bit samples, channels interleaved.
struct ClipData {
  int channels = 1;
  int sampleRate = 22050;
  std::vector<int16_t> samples;
  double Seconds() const {
    return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
  }
};

// Decodes WAV or Ogg Vorbis bytes (told apart by their header). Nothing on bad data, with the
// reason in *error.
std::optional<ClipData> DecodeClip(std::string_view bytes, std::string* error = nullptr);
// Writes 16-bit PCM WAV bytes (the sound generator and tests use it).
std::string EncodeWav(const ClipData& clip);

// The current engine's sound. The OpenAL device is one a process (OpenAL has one current
// context for the whole process); everything else (sources, buffers, clips, volumes) belongs to
// an engine and goes with it.
class AudioSystem {
 public:
  enum class Backend { Silent, Device, NullDevice };
  // Headless: the silent back end, no OpenAL call at all. Otherwise the default OpenAL device,
  // or OpenAL's null driver when the machine has no sound output, or (when OpenAL cannot even
  // open that) the silent back end; each fallback logs one line. Calling it again is harmless.
  static void Init(bool headless);
  // Releases the engine's OpenAL objects and closes the device; the rows keep working on the
  // silent back end.
  static void Shutdown();
  static Backend Current();
  static std::string DeviceName();

  static void SetGroupVolume(SoundGroup group, float volume);  // 0..1
  static float GroupVolume(SoundGroup group);

  // Advances the silent players by `unscaledDt` seconds (a device runs on its own clock).
  static void Update(float unscaledDt);
  // Adds a Phase::Audio hook that calls Update with the frame's unscaled time. Returns its id.
  static int InstallHook(Engine& engine);
};

struct AudioState;

// A table belongs to the engine current when it is made: it plays on that engine's sound and
// goes silent should it outlive the engine.
class SoundTable {
 public:
  SoundTable();
  ~SoundTable();
  SoundTable(const SoundTable&) = delete;
  SoundTable& operator=(const SoundTable&) = delete;

  // Adds a row and loads its clip (clips are shared between rows and tables). A clip that cannot
  // be loaded is logged; the row stays and plays nothing. False when the name is taken or empty.
  bool Add(const SoundDef& def);
  bool Has(std::string_view name) const;
  size_t Size() const;

  void Play(std::string_view name);
  void Stop(std::string_view name);
  void StopAll();

  bool IsPlaying(std::string_view name) const;
  // Seconds into the clip of a playing row, 0 otherwise.
  double Position(std::string_view name) const;
  // The gain the row plays at: its volume times its group's volume.
  float Gain(std::string_view name) const;
  // Length of the row's clip in seconds (0 without a clip).
  double ClipSeconds(std::string_view name) const;

  struct Row;

 private:
  friend struct AudioState;
  friend class AudioSystem;
  Row* Find(std::string_view name) const;
  AudioState* state_;  // the sound of the engine it was made in; null once that engine is gone
  std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace sb
