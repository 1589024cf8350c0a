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

// The OpenAL device and its context: one a process. OpenAL has a single current context for the
// whole process (alcMakeContextCurrent), reads its driver list only once (ALSOFT_DRIVERS must be
// set before the first call), and a second device would fight the first for the sound card, so
// the device cannot belong to one engine. It holds nothing of any engine: the engines' sources
// and buffers, their clips, rows and volumes are in each engine's AudioState below.
struct AudioDevice {
  bool openalTouched = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  uint64_t gen = 0;  // bumps every time a device opens, so stale handles are never reused
  AudioSystem::Backend backend = AudioSystem::Backend::Silent;
  std::string deviceName;

  bool IsOpen() const { return context != nullptr; }

  // Opens the default device, or OpenAL's null driver when the machine has no sound output;
  // false (logged) when neither opens.
  bool Open();

  void Close() {
    if (!context) return;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    backend = AudioSystem::Backend::Silent;
    deviceName.clear();
  }

  // A run that ends without Shutdown still closes the device cleanly.
  ~AudioDevice() { Close(); }
};

namespace {
AudioDevice& TheDevice() {
  static AudioDevice d;
  return d;
}
}  // namespace

// What one engine keeps of sound: its tables, its clips and their buffers, its group volumes,
// and whether it plays on the device at all (a headless engine never does). Made with the
// engine on first use; when the engine goes, its voices and buffers are released and any table
// still alive goes silent.
struct AudioState {
  bool initialised = false;
  bool onDevice = false;  // Init(false) found a device
  float volumes[2] = {1.0f, 1.0f};
  std::vector<SoundTable*> tables;
  std::map<std::string, std::weak_ptr<SoundClip>> clips;

  // Releases this engine's OpenAL objects; its rows fall back to silent players.
  void Release() {
    for (SoundTable* t : tables)
      for (auto& r : t->rows_) {
        ReleaseVoice(*r);
        r->playing = false;
        r->pos = 0;
      }
    if (DeviceOpen()) {
      for (auto& [path, weak] : clips)
        if (auto c = weak.lock(); c && c->buffer && c->gen == TheDevice().gen) {
          alDeleteBuffers(1, &c->buffer);
          c->buffer = 0;
        }
    }
    onDevice = false;
    initialised = false;
  }

  ~AudioState() {
    Release();
    for (SoundTable* t : tables) t->state_ = nullptr;
  }

  bool DeviceOpen() const { return onDevice && TheDevice().IsOpen(); }

  bool HasVoice(const SoundTable::Row& r) const { return DeviceOpen() && r.source != 0 && r.gen == TheDevice().gen; }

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
    const uint64_t gen = TheDevice().gen;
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
    r.gen = TheDevice().gen;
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
// The current engine's sound.
AudioState& State() { return Engine::Current().ModuleState<AudioState>(); }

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

bool AudioDevice::Open() {
  if (IsOpen()) return true;
  bool forcedNull = false;
  if (!openalTouched && !std::getenv("ALSOFT_DRIVERS") && !HasSoundOutput()) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    forcedNull = true;
  }
  openalTouched = true;
  device = alcOpenDevice(nullptr);
  if (device) {
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      if (context) alcDestroyContext(context);
      context = nullptr;
      alcCloseDevice(device);
      device = nullptr;
    }
  }
  if (!context) {
    backend = AudioSystem::Backend::Silent;
    LogWarn(kTag, "no sound device could be opened; sound runs silent");
    return false;
  }
  ++gen;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  deviceName = name ? name : "";
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  bool null = forcedNull || (drivers && std::string_view(drivers).rfind("null", 0) == 0);
  backend = null ? AudioSystem::Backend::NullDevice : AudioSystem::Backend::Device;
  if (forcedNull) LogWarn(kTag, "no sound device found; sound runs silent on OpenAL's null driver");
  alListenerf(AL_GAIN, 1.0f);
  return true;
}

SoundClip::~SoundClip() {
  const AudioDevice& d = TheDevice();
  if (buffer && gen == d.gen && d.IsOpen()) alDeleteBuffers(1, &buffer);
}

// ---- AudioSystem -------------------------------------------------------------------------------

void AudioSystem::Init(bool headless) {
  AudioState& s = State();
  if (s.initialised) return;
  s.initialised = true;
  s.onDevice = !headless && TheDevice().Open();
}

void AudioSystem::Shutdown() {
  if (Engine::HasCurrent()) State().Release();
  TheDevice().Close();
}

AudioSystem::Backend AudioSystem::Current() {
  const AudioState* s = Engine::HasCurrent() ? Engine::Current().FindModuleState<AudioState>() : nullptr;
  return s && s->DeviceOpen() ? TheDevice().backend : Backend::Silent;
}
std::string AudioSystem::DeviceName() { return Current() == Backend::Silent ? std::string() : TheDevice().deviceName; }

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

namespace {
// Whether a row of a table in `s` plays on the device (a table whose engine is gone never does).
bool Voiced(const AudioState* s, const SoundTable::Row& r) { return s && s->HasVoice(r); }
}  // namespace

SoundTable::SoundTable() : state_(&State()) { state_->tables.push_back(this); }

SoundTable::~SoundTable() {
  if (!state_) return;
  for (auto& r : rows_) state_->ReleaseVoice(*r);
  state_->tables.erase(std::remove(state_->tables.begin(), state_->tables.end(), this), state_->tables.end());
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
  if (state_) row->clip = state_->LoadClip(def.clip, def.name);
  rows_.push_back(std::move(row));
  return true;
}

bool SoundTable::Has(std::string_view name) const { return Find(name) != nullptr; }
size_t SoundTable::Size() const { return rows_.size(); }

void SoundTable::Play(std::string_view name) {
  Row* r = Find(name);
  if (!r) return;
  TraceEvent("sound").Str("name", name).Str("op", "play").Emit();
  if (state_) state_->EnsureVoice(*r);
  if (Voiced(state_, *r)) {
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
  if (Voiced(state_, *r)) alSourceStop(r->source);
  r->playing = false;
  r->pos = 0;
}

void SoundTable::StopAll() {
  TraceEvent("sound").Str("name", "").Str("op", "stopall").Emit();
  for (auto& r : rows_) {
    if (Voiced(state_, *r)) alSourceStop(r->source);
    r->playing = false;
    r->pos = 0;
  }
}

bool SoundTable::IsPlaying(std::string_view name) const {
  Row* r = Find(name);
  if (!r) return false;
  if (Voiced(state_, *r)) {
    ALint st = 0;
    alGetSourcei(r->source, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
  }
  return r->playing;
}

double SoundTable::Position(std::string_view name) const {
  Row* r = Find(name);
  if (!r || !IsPlaying(name)) return 0.0;
  if (Voiced(state_, *r)) {
    ALfloat sec = 0;
    alGetSourcef(r->source, AL_SEC_OFFSET, &sec);
    return double(sec);
  }
  return r->pos;
}

float SoundTable::Gain(std::string_view name) const {
  Row* r = Find(name);
  if (!r) return 0.0f;
  if (Voiced(state_, *r)) {
    ALfloat g = 0;
    alGetSourcef(r->source, AL_GAIN, &g);
    return g;
  }
  return state_ ? state_->GainOf(*r) : std::clamp(r->def.volume, 0.0f, 4.0f);
}

double SoundTable::ClipSeconds(std::string_view name) const {
  Row* r = Find(name);
  return r && r->clip ? r->clip->data.Seconds() : 0.0;
}

}  // namespace sb
