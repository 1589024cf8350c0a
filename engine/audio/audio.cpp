// The audio back ends and the sound table. OpenAL objects live only here: one source per row,
// one buffer per clip (shared by every row that names the same file). Rows without a device
// voice run as silent players whose position is advanced by AudioSystem::Update.
#include <AL/al.h>
#include <AL/alc.h>
#include <glob.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb {
namespace {
constexpr const char* kTag = "audio";
}

struct SoundClip {
  std::string path;
  ClipData data;
  ALuint buffer = 0;
  uint64_t gen = 0;  // the device generation the buffer belongs to
  ~SoundClip();
};

struct SoundTable::Row {
  SoundDef def;
  std::shared_ptr<SoundClip> clip;
  ALuint source = 0;
  uint64_t gen = 0;
  bool playing = false;  // silent player state
  double pos = 0;
};

struct AudioState {
  AudioSystem::Backend backend = AudioSystem::Backend::Silent;
  bool initialised = false;
  bool openalTouched = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  uint64_t gen = 0;  // bumps every time a device opens, so stale handles are never reused
  float volumes[2] = {1.0f, 1.0f};
  std::vector<SoundTable*> tables;
  std::map<std::string, std::weak_ptr<SoundClip>> clips;
  std::string deviceName;

  // Releases every OpenAL object and the device; rows fall back to silent players.
  void Close() {
    for (SoundTable* t : tables)
      for (auto& r : t->rows_) {
        ReleaseVoice(*r);
        r->playing = false;
        r->pos = 0;
      }
    if (DeviceOpen()) {
      for (auto& [path, weak] : clips)
        if (auto c = weak.lock(); c && c->buffer && c->gen == gen) {
          alDeleteBuffers(1, &c->buffer);
          c->buffer = 0;
        }
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
      alcCloseDevice(device);
    }
    context = nullptr;
    device = nullptr;
    backend = AudioSystem::Backend::Silent;
    deviceName.clear();
    initialised = false;
  }

  // A run that ends without Shutdown still closes the device cleanly.
  ~AudioState() { Close(); }

  bool DeviceOpen() const { return backend != AudioSystem::Backend::Silent && context; }

  bool HasVoice(const SoundTable::Row& r) const { return DeviceOpen() && r.source != 0 && r.gen == gen; }

  float GainOf(const SoundTable::Row& r) const {
    return std::clamp(r.def.volume, 0.0f, 4.0f) * volumes[int(r.def.group)];
  }

  void ReleaseVoice(SoundTable::Row& r) {
    if (HasVoice(r)) {
      alSourceStop(r.source);
      alDeleteSources(1, &r.source);
    }
    r.source = 0;
    r.gen = 0;
  }

  bool EnsureBuffer(SoundClip& c) {
    if (c.buffer && c.gen == gen) return true;
    if (c.data.samples.empty()) return false;
    alGetError();
    alGenBuffers(1, &c.buffer);
    if (alGetError() != AL_NO_ERROR) {
      c.buffer = 0;
      return false;
    }
    ALenum fmt = c.data.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(c.buffer, fmt, c.data.samples.data(), ALsizei(c.data.samples.size() * sizeof(int16_t)),
                 c.data.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &c.buffer);
      c.buffer = 0;
      return false;
    }
    c.gen = gen;
    return true;
  }

  // Gives a row its OpenAL source on first use after a device opened.
  void EnsureVoice(SoundTable::Row& r) {
    if (!DeviceOpen() || HasVoice(r) || !r.clip || !EnsureBuffer(*r.clip)) return;
    alGetError();
    ALuint src = 0;
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return;
    alSourcei(src, AL_BUFFER, ALint(r.clip->buffer));
    alSourcei(src, AL_LOOPING, r.def.loop ? AL_TRUE : AL_FALSE);
    alSourcef(src, AL_PITCH, std::clamp(r.def.pitch, 0.1f, 4.0f));
    alSourcef(src, AL_GAIN, GainOf(r));
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);  // a phone game's sounds are not placed in space
    alSource3f(src, AL_POSITION, 0, 0, 0);
    r.source = src;
    r.gen = gen;
  }

  std::shared_ptr<SoundClip> LoadClip(const std::string& path, std::string_view rowName) {
    auto it = clips.find(path);
    if (it != clips.end())
      if (auto c = it->second.lock()) return c;
    std::string why = "cannot read the file";
    std::optional<ClipData> data;
    if (auto bytes = Files::ReadAll(path, size_t(64) << 20)) data = DecodeClip(*bytes, &why);
    if (!data) {
      LogWarn(kTag, "sound \"", rowName, "\" has no clip: ", path, ": ", why);
      return nullptr;
    }
    auto c = std::make_shared<SoundClip>();
    c->path = path;
    c->data = std::move(*data);
    clips[path] = c;
    return c;
  }
};

namespace {
AudioState& State() {
  static AudioState s;
  return s;
}

// Whether this machine has anything OpenAL could play on. Asked before the first OpenAL call,
// because OpenAL reads its driver list only once.
bool HasSoundOutput() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's Web Audio (it starts playing at the player's first touch)
#endif
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (std::getenv("PULSE_SERVER")) return true;
  if (runtime && (Files::Exists(Files::Join(runtime, "pulse/native")) || Files::Exists(Files::Join(runtime, "pipewire-0"))))
    return true;
  if (Files::Exists("/dev/dsp")) return true;
  glob_t g{};
  bool any = ::glob("/dev/snd/pcmC*D*p", 0, nullptr, &g) == 0 && g.gl_pathc > 0;
  globfree(&g);
  return any;
}
}  // namespace

SoundClip::~SoundClip() {
  AudioState& s = State();
  if (buffer && gen == s.gen && s.DeviceOpen()) alDeleteBuffers(1, &buffer);
}

// ---- AudioSystem -------------------------------------------------------------------------------

void AudioSystem::Init(bool headless) {
  AudioState& s = State();
  if (s.initialised) return;
  s.initialised = true;
  if (headless) {
    s.backend = Backend::Silent;
    return;
  }
  bool forcedNull = false;
  if (!s.openalTouched && !std::getenv("ALSOFT_DRIVERS") && !HasSoundOutput()) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    forcedNull = true;
  }
  s.openalTouched = true;
  s.device = alcOpenDevice(nullptr);
  if (s.device) {
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
      if (s.context) alcDestroyContext(s.context);
      s.context = nullptr;
      alcCloseDevice(s.device);
      s.device = nullptr;
    }
  }
  if (!s.context) {
    s.backend = Backend::Silent;
    LogWarn(kTag, "no sound device could be opened; sound runs silent");
    return;
  }
  ++s.gen;
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  s.deviceName = name ? name : "";
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  bool null = forcedNull || (drivers && std::string_view(drivers).rfind("null", 0) == 0);
  s.backend = null ? Backend::NullDevice : Backend::Device;
  if (forcedNull) LogWarn(kTag, "no sound device found; sound runs silent on OpenAL's null driver");
  alListenerf(AL_GAIN, 1.0f);
}

void AudioSystem::Shutdown() { State().Close(); }

AudioSystem::Backend AudioSystem::Current() { return State().backend; }
std::string AudioSystem::DeviceName() { return State().deviceName; }

void AudioSystem::SetGroupVolume(SoundGroup group, float volume) {
  AudioState& s = State();
  s.volumes[int(group)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  for (SoundTable* t : s.tables)
    for (auto& r : t->rows_)
      if (r->def.group == group && s.HasVoice(*r)) alSourcef(r->source, AL_GAIN, s.GainOf(*r));
}

float AudioSystem::GroupVolume(SoundGroup group) { return State().volumes[int(group)]; }

void AudioSystem::Update(float unscaledDt) {
  AudioState& s = State();
  if (!(unscaledDt > 0)) return;
  for (SoundTable* t : s.tables)
    for (auto& r : t->rows_) {
      if (!r->playing || s.HasVoice(*r)) continue;
      double len = r->clip ? r->clip->data.Seconds() : 0.0;
      r->pos += double(unscaledDt) * std::clamp(double(r->def.pitch), 0.1, 4.0);
      if (r->pos < len) continue;
      if (r->def.loop && len > 0) {
        r->pos = std::fmod(r->pos, len);
      } else {
        r->playing = false;
        r->pos = 0;
      }
    }
}

int AudioSystem::InstallHook(Engine& engine) {
  return engine.AddHook(Phase::Audio, [&engine](float) { Update(engine.GetTime().unscaledDeltaTime); });
}

// ---- SoundTable --------------------------------------------------------------------------------

SoundTable::SoundTable() { State().tables.push_back(this); }

SoundTable::~SoundTable() {
  AudioState& s = State();
  for (auto& r : rows_) s.ReleaseVoice(*r);
  s.tables.erase(std::remove(s.tables.begin(), s.tables.end(), this), s.tables.end());
}

SoundTable::Row* SoundTable::Find(std::string_view name) const {
  for (auto& r : rows_)
    if (r->def.name == name) return r.get();
  return nullptr;
}

bool SoundTable::Add(const SoundDef& def) {
  if (def.name.empty() || Find(def.name)) {
    LogWarn(kTag, "sound \"", def.name, "\" is already in the table or has no name");
    return false;
  }
  auto row = std::make_unique<Row>();
  row->def = def;
  if (!std::isfinite(row->def.volume)) row->def.volume = 1.0f;
  if (!std::isfinite(row->def.pitch) || row->def.pitch <= 0) row->def.pitch = 1.0f;
  row->clip = State().LoadClip(def.clip, def.name);
  rows_.push_back(std::move(row));
  return true;
}

bool SoundTable::Has(std::string_view name) const { return Find(name) != nullptr; }
size_t SoundTable::Size() const { return rows_.size(); }

void SoundTable::Play(std::string_view name) {
  Row* r = Find(name);
  if (!r) return;
  TraceEvent("sound").Str("name", name).Str("op", "play").Emit();
  AudioState& s = State();
  s.EnsureVoice(*r);
  if (s.HasVoice(*r)) {
    alSourceRewind(r->source);  // a playing row starts again from the top
    alSourcePlay(r->source);
    return;
  }
  r->playing = r->clip && !r->clip->data.samples.empty();
  r->pos = 0;
}

void SoundTable::Stop(std::string_view name) {
  Row* r = Find(name);
  if (!r) return;
  TraceEvent("sound").Str("name", name).Str("op", "stop").Emit();
  if (State().HasVoice(*r)) alSourceStop(r->source);
  r->playing = false;
  r->pos = 0;
}

void SoundTable::StopAll() {
  TraceEvent("sound").Str("name", "").Str("op", "stopall").Emit();
  AudioState& s = State();
  for (auto& r : rows_) {
    if (s.HasVoice(*r)) alSourceStop(r->source);
    r->playing = false;
    r->pos = 0;
  }
}

bool SoundTable::IsPlaying(std::string_view name) const {
  Row* r = Find(name);
  if (!r) return false;
  if (State().HasVoice(*r)) {
    ALint st = 0;
    alGetSourcei(r->source, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
  }
  return r->playing;
}

double SoundTable::Position(std::string_view name) const {
  Row* r = Find(name);
  if (!r || !IsPlaying(name)) return 0.0;
  if (State().HasVoice(*r)) {
    ALfloat sec = 0;
    alGetSourcef(r->source, AL_SEC_OFFSET, &sec);
    return double(sec);
  }
  return r->pos;
}

float SoundTable::Gain(std::string_view name) const {
  Row* r = Find(name);
  if (!r) return 0.0f;
  if (State().HasVoice(*r)) {
    ALfloat g = 0;
    alGetSourcef(r->source, AL_GAIN, &g);
    return g;
  }
  return State().GainOf(*r);
}

double SoundTable::ClipSeconds(std::string_view name) const {
  Row* r = Find(name);
  return r && r->clip ? r->clip->data.Seconds() : 0.0;
}

}  // namespace sb
