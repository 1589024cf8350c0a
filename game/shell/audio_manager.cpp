/*
 * Keeps one surviving audio manager and turns sound names into calls on a SoundBank. OnCreate
 * claims the instance, settles on a bank and asks it for one player per row; Play and Stop then
 * find the row by name and pass its source number on. Play, Stop and StopAll do nothing on a
 * manager that is not the instance. Source numbers belong to the bank that made them, so a new
 * bank means new numbers for the whole table.
 */
#include "game/shell/audio_manager.h"

#include "game/shell/sound_list.h"

namespace sb::game {
namespace {
Ref<AudioManager> g_instance;
// A static inside the function is built on first use, so the factory can be installed even while
// other static objects are still being set up.
std::function<std::shared_ptr<SoundBank>()>& BankFactory() {
  static std::function<std::shared_ptr<SoundBank>()> factory;
  return factory;
}

Sound Row(std::string name, float volume, bool loop) {
  Sound s;
  // The clip is built first because the next line moves name away.
  s.clip = "Sounds/" + name;
  s.name = std::move(name);
  s.volume = volume;
  s.loop = loop;
  return s;
}
}  // namespace

std::vector<Sound> DefaultSoundTable() {
  std::vector<Sound> rows;
  for (const SoundListing& l : kSoundList) rows.push_back(Row(std::string(l.name), l.volume, l.loop));
  return rows;
}

// The bank is left out of the copy as well, so the new manager finds its own in OnCreate.
AudioManager::AudioManager(const AudioManager& o)
    : ComponentOf<AudioManager>(o), SoundOut(o), sounds(o.sounds), firstGameDone(o.firstGameDone),
      incentivisedLoginStart(o.incentivisedLoginStart), incentivisedLoginCompleted(o.incentivisedLoginCompleted),
      normalLoginCompleted(o.normalLoginCompleted), vibrateDevice(o.vibrateDevice) {
  for (Sound& s : sounds) s.source = -1;  // a copy gets players of its own when created
}

AudioManager* AudioManager::instance() { return g_instance.Get(); }

void AudioManager::OnCreate() {
  if (AudioManager* first = instance(); first && first != this) {
    // The surviving manager stays; this one (from a reloaded scene) goes at once.
    Obj().GetEngine().Destroy(GetObject());
    return;
  }
  g_instance = this;
  Obj().Root()->SetSurvivesSceneLoad(true);
  // A bank set before creation is kept. Otherwise the factory is asked, and the silent bank steps
  // in when there is no factory or it returns null, because MakeSources uses the bank without a
  // null check.
  if (!bank_.value && BankFactory()) bank_.value = BankFactory()();
  if (!bank_.value) bank_.value = std::make_shared<SilentSoundBank>();
  MakeSources();
}

void AudioManager::SetBank(std::shared_ptr<SoundBank> bank) {
  bank_.value = std::move(bank);
  // Before creation the bank is only stored, and OnCreate makes the players. A null bank is stored
  // too, after which Play and Stop do nothing.
  if (IsCreated() && IsInstance() && bank_.value) MakeSources();
}

void AudioManager::SetBankFactory(std::function<std::shared_ptr<SoundBank>()> factory) {
  BankFactory() = std::move(factory);
}

void AudioManager::MakeSources() {
  for (Sound& s : sounds) s.source = bank_.value->CreateSource(s);
}

void AudioManager::OnDestroy() {
  // A duplicate being destroyed must leave the surviving manager registered, hence the check.
  if (instance() == this) g_instance.Reset();
}

const Sound* AudioManager::Find(std::string_view name) const {
  for (const Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void AudioManager::Play(std::string_view name) {
  if (!IsInstance()) return;
  if (sounds.empty()) {
    LogWarn("audio", "Sound: ", name, " not found!");
    return;
  }
  const Sound* s = Find(name);
  if (!s || !bank_.value) return;
  bank_.value->Play(s->source);
  // A bank that writes its own trace lines is skipped here, or each start would appear twice.
  if (!bank_.value->TracesItself()) TraceEvent("sound").Str("name", name).Str("op", "play").Emit();
}

void AudioManager::Stop(std::string_view name) {
  if (!IsInstance()) return;
  const Sound* s = Find(name);
  if (!s || !bank_.value) return;
  // Read before stopping, since afterwards the bank would no longer report the sound as playing
  // and the trace line would be lost.
  bool wasPlaying = bank_.value->IsPlaying(s->source);
  bank_.value->Stop(s->source);
  if (wasPlaying && !bank_.value->TracesItself()) TraceEvent("sound").Str("name", name).Str("op", "stop").Emit();
}

void AudioManager::StopAll() {
  if (!IsInstance() || !bank_.value) return;
  for (const Sound& s : sounds)
    if (bank_.value->IsPlaying(s.source)) bank_.value->Stop(s.source);
  TraceEvent("sound").Str("name", "all").Str("op", "stopall").Emit();
}

// Unlike Play and Stop, this has no instance check, so a duplicate manager can vibrate too.
void AudioManager::Vibrate(int milliseconds) {
  TraceEvent("vibrate").Int("ms", milliseconds).Emit();
  if (vibrateDevice) vibrateDevice(milliseconds);
}

bool AudioManager::IsPlaying(std::string_view name) const {
  const Sound* s = Find(name);
  return s && bank_.value && bank_.value->IsPlaying(s->source);
}

}  // namespace sb::game
