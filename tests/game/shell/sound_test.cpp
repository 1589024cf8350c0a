// Sound rules (which music plays and stops, effects a step later, the three persisted toggles)
// and the surviving audio manager.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/shell/audio_manager.h"
#include "game/shell/sound_list.h"
#include "game/shell/sound_rules.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

using test::RecordingSound;
using test::TestPrefs;
using Ops = std::vector<std::string>;

// Tests sound in two layers. SoundRules decides what may play from its switches and the stored
// settings, and sends calls to a SoundOut; here that is a recorder whose list of operations is
// compared in order. Music goes out at once, while effects wait in a queue until
// RunPendingEffects. The second fixture runs the AudioManager component in an engine scene and
// reads its trace, and the last test joins both layers. LoadSettings runs before the rules are
// used, since it turns the stored values into switches.
struct GameSound : ::testing::Test {
  TestPrefs store;
  RecordingSound out;
  SoundRules rules{out, Profile(store)};
  void SetUp() override { rules.LoadSettings(); }
};

TEST_F(GameSound, MusicIsExclusive) {
  struct Case { std::string_view name; Ops ops; };
  const Case cases[] = {
      {"BackgroundMusic1", {"play BackgroundMusic1", "stop BackgroundMusic2", "stop BackgroundMusic3", "stop Countdown"}},
      {"BackgroundMusic2", {"play BackgroundMusic2", "stop BackgroundMusic1", "stop BackgroundMusic3", "stop Countdown"}},
      {"BackgroundMusic3", {"play BackgroundMusic3", "stop BackgroundMusic1", "stop BackgroundMusic2", "stop Countdown"}},
      {"Countdown", {"play Countdown", "stop BackgroundMusic1", "stop BackgroundMusic2", "stop BackgroundMusic3"}},
  };
  for (const Case& c : cases) {
    out.ops.clear();
    // The requested track starts first, then the other three are stopped whether or not they were
    // playing; the full list is compared, so the order counts.
    rules.PlaySound(c.name);
    EXPECT_EQ(out.ops, c.ops) << c.name;
    EXPECT_EQ(rules.PendingEffects(), 0u) << "music plays at once";
  }
}

TEST_F(GameSound, MusicOffIgnoresMusicButEffectsStillPlay) {
  rules.doMusic = false;
  for (auto n : {"BackgroundMusic1", "BackgroundMusic2", "BackgroundMusic3", "Countdown"}) rules.PlaySound(n);
  // With music off the four names above cause neither a play nor a stop, and they are not queued
  // either: only "Hit" comes out of the step.
  rules.PlaySound("Hit");
  EXPECT_TRUE(out.ops.empty());
  rules.RunPendingEffects();
  EXPECT_EQ(out.ops, Ops{"play Hit"});
}

TEST_F(GameSound, EffectsPlayOnTheNextStepAndObeyTheSwitchThen) {
  int checks = 0;
  rules.afterEffect = [&] { ++checks; };
  rules.PlaySound("Hit");
  rules.PlaySound("Move");
  rules.PlaySound("Cash");
  EXPECT_TRUE(out.ops.empty()) << "effects wait for the next step";
  // Three requests give two plays but three checks, so "Move" still passes through the queue's
  // follow-up.
  rules.RunPendingEffects();
  EXPECT_EQ(out.ops, (Ops{"play Hit", "play Cash"})) << "Move never plays";
  EXPECT_EQ(checks, 3) << "the connectivity check follows every effect request";

  out.ops.clear();
  rules.PlaySound("Explode");
  rules.doSFX = false;  // switched off before the step came
  // The switch is read when the step runs, not when the effect was requested. The queue is emptied
  // even so, which keeps old effects from sounding once the switch is back on.
  rules.RunPendingEffects();
  EXPECT_TRUE(out.ops.empty());
  EXPECT_EQ(rules.PendingEffects(), 0u);
}

TEST_F(GameSound, VibrationObeysItsSwitch) {
  rules.VibrateWithAmountAs(30);
  rules.doVibrate = false;
  rules.VibrateWithAmountAs(30);
  EXPECT_EQ(out.ops, Ops{"vibrate 30"});
}

TEST_F(GameSound, TogglesPersistAcrossARestart) {
  int refreshes = 0;
  rules.refreshButtons = [&] { ++refreshes; };
  rules.AudioButtonClick();
  EXPECT_FALSE(rules.doMusic);
  // Stored values are inverted: 1 means off and 0 means on. The default of -1 tells a missing key
  // from a stored 0.
  EXPECT_EQ(store.GetInt(keys::MusicStorer, -1), 1);
  EXPECT_EQ(out.ops, (Ops{"vibrate 15", "stopall"}));
  rules.SFXButtonClick();
  EXPECT_EQ(store.GetInt(keys::SFXStorer, -1), 1);
  out.ops.clear();
  // The switch flips before the pulse is sent, so turning vibration off is silent and turning it
  // on, further down, gives "vibrate 25".
  rules.VibrationButtonClick();
  EXPECT_TRUE(out.ops.empty()) << "turning vibration off does not vibrate";
  EXPECT_EQ(store.GetInt(keys::VibStorer, -1), 1);
  EXPECT_EQ(refreshes, 3);

  // The next start reads the stored choices.
  RecordingSound out2;
  // A second object with its own recorder over the same store stands for the next launch, so the
  // switches can only come from the stored values.
  SoundRules restarted(out2, Profile(store));
  restarted.LoadSettings();
  EXPECT_FALSE(restarted.doMusic || restarted.audioBool);
  EXPECT_FALSE(restarted.doSFX || restarted.sfxBool);
  EXPECT_FALSE(restarted.doVibrate || restarted.vibrating);

  restarted.AudioButtonClick();
  EXPECT_TRUE(restarted.doMusic);
  EXPECT_EQ(store.GetInt(keys::MusicStorer, -1), 0);
  // Turning music off recorded "vibrate 15" first; here the first entry is the track itself,
  // because vibration was loaded as off.
  EXPECT_EQ(out2.ops.front(), "play BackgroundMusic1") << "no button vibration while vibration is off";
  out2.ops.clear();
  restarted.VibrationButtonClick();
  EXPECT_EQ(out2.ops, Ops{"vibrate 25"}) << "turning vibration on pulses once";
  EXPECT_TRUE(restarted.doVibrate);
  EXPECT_EQ(store.GetInt(keys::VibStorer, -1), 0);
  restarted.SFXButtonClick();
  EXPECT_TRUE(restarted.doSFX);
  EXPECT_EQ(store.GetInt(keys::SFXStorer, -1), 0);
}

TEST_F(GameSound, AnyNonZeroStoredSettingReadsOff) {
  store.SetInt(keys::MusicStorer, 7);
  store.SetInt(keys::SFXStorer, -1);
  // SetUp already loaded the defaults, so the settings must be loaded again to pick up 7 and -1.
  // The vibration key was never written and reads as on.
  rules.LoadSettings();
  EXPECT_FALSE(rules.doMusic);
  EXPECT_FALSE(rules.doSFX);
  EXPECT_TRUE(rules.doVibrate);
}

// ---- the audio manager ----

struct GameAudio : ::testing::Test {
  // Declared before the trace, which attaches to the running engine's trace when it is
  // constructed.
  Engine engine{1};
  test::TraceCapture trace;
  int builds = 0;
  void SetUp() override {
    // The builder runs on each load of the scene, so a reload makes a second AudioManager beside
    // the surviving one.
    engine.RegisterScene(1, "game", [this](Engine& e) {
      ++builds;
      e.Create("AudioManager")->Add<AudioManager>();
    });
    engine.LoadScene(1);
  }
  size_t Managers() { return engine.FindComponents<AudioManager>(true).size(); }
};

TEST_F(GameAudio, SurvivesReloadsAndADuplicateRemovesItself) {
  AudioManager* first = AudioManager::instance();
  ASSERT_NE(first, nullptr);
  first->firstGameDone = true;
  first->Play("BackgroundMusic1");
  engine.ReloadScene();
  engine.Frame(1.0 / 60);
  // Two builds prove that a duplicate really was created; without this, finding one manager would
  // not show that the extra one removed itself.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(AudioManager::instance(), first);
  EXPECT_EQ(Managers(), 1u);
  EXPECT_TRUE(first->firstGameDone);
  EXPECT_TRUE(first->IsPlaying("BackgroundMusic1")) << "the music keeps playing through the reload";
}

TEST_F(GameAudio, PlaysAndStopsByNameAndTracesIt) {
  AudioManager* am = AudioManager::instance();
  am->Play("Countdown");
  am->Play("NoSuchSound");
  am->Stop("Countdown");
  am->Stop("Hit");  // not playing: nothing to report
  am->StopAll();
  am->Vibrate(15);
  auto lines = trace.Lines("\"ev\":\"sound\"");
  // Six calls leave three sound lines: play, stop and stopall. The unknown name and the stop of an
  // idle sound leave none, and the vibration is a separate event. The ASSERT guards the indexing
  // below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"name\":\"Countdown\",\"op\":\"play\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"name\":\"Countdown\",\"op\":\"stop\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\"op\":\"stopall\""), std::string::npos) << lines[2];
  EXPECT_EQ(trace.Lines("\"ev\":\"vibrate\",\"ms\":15").size(), 1u);
  EXPECT_FALSE(am->IsPlaying("Countdown"));
}

TEST_F(GameAudio, EverySoundNameHasARowAndAMissingTableWarns) {
  AudioManager* am = AudioManager::instance();
  for (const SoundListing& l : kSoundList) {
    std::string_view name = l.name;
    // Earlier sounds are not stopped here: only SoundRules makes music exclusive, not the
    // manager's Play.
    am->Play(name);
    EXPECT_TRUE(am->IsPlaying(name)) << name;
  }
  test::LogCapture log;
  // Emptying the table makes a known name unfindable, so Play must log a warning and carry on.
  am->sounds.clear();
  am->Play("Hit");
  EXPECT_TRUE(log.Has("Sound: Hit not found!"));
}

TEST_F(GameAudio, DirectorRulesDriveTheManager) {
  TestPrefs store;
  // The manager takes the recorder's place as the SoundOut. The empty store leaves music on, so
  // three requests give three plays in order, and only the last track is still playing.
  SoundRules rules(*AudioManager::instance(), Profile(store));
  rules.LoadSettings();
  rules.PlaySound("BackgroundMusic1");
  rules.PlaySound("Countdown");
  rules.PlaySound("BackgroundMusic2");
  AudioManager* am = AudioManager::instance();
  EXPECT_TRUE(am->IsPlaying("BackgroundMusic2"));
  EXPECT_FALSE(am->IsPlaying("BackgroundMusic1"));
  EXPECT_FALSE(am->IsPlaying("Countdown"));
  auto plays = trace.Lines("\"op\":\"play\"");
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_NE(plays[1].find("Countdown"), std::string::npos);
  EXPECT_NE(plays[2].find("BackgroundMusic2"), std::string::npos);
}

}  // namespace
}  // namespace sb::game
