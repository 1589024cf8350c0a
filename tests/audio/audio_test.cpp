// Clip decoding, the sound table's play/restart/stop rules on the silent back end and on
// OpenAL's null device, its trace lines, and the generated sound set.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "tests/platform/temp_dir.h"

namespace sb {
namespace {
using test::TempDir;

ClipData Tone(double seconds, int rate = 22050, int channels = 1) {
  ClipData c;
  c.sampleRate = rate;
  c.channels = channels;
  size_t frames = size_t(seconds * rate);
  for (size_t i = 0; i < frames; ++i)
    for (int ch = 0; ch < channels; ++ch)
      c.samples.push_back(int16_t(12000 * std::sin(2 * 3.14159265 * 440 * double(i) / rate)));
  return c;
}

// ---- decoding ----------------------------------------------------------------------------------

std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
  return s;
}

// A WAV with a given format chunk and data bytes, and an odd-sized chunk in between.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data, bool extensible = false) {
  std::string fmt = Le(extensible ? 0xFFFE : uint32_t(format), 2) + Le(uint32_t(channels), 2) + Le(uint32_t(rate), 4) +
                    Le(uint32_t(rate * channels * bits / 8), 4) + Le(uint32_t(channels * bits / 8), 2) + Le(uint32_t(bits), 2);
  if (extensible) fmt += Le(22, 2) + Le(uint32_t(bits), 2) + Le(0, 4) + Le(uint32_t(format), 2) + std::string(14, '\0');
  std::string body = "WAVE";
  body += "fmt " + Le(uint32_t(fmt.size()), 4) + fmt;
  body += "LIST" + Le(3, 4) + "abc" + std::string(1, '\0');  // odd length, padded
  body += "data" + Le(uint32_t(data.size()), 4) + data;
  return "RIFF" + Le(uint32_t(body.size()), 4) + body;
}

TEST(ClipCodec, WavRoundTripAndEncodings) {
  ClipData tone = Tone(0.1, 44100, 2);
  auto back = DecodeClip(EncodeWav(tone));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->sampleRate, 44100);
  EXPECT_EQ(back->samples, tone.samples);
  EXPECT_NEAR(back->Seconds(), 0.1, 1e-3);

  float half = 0.5f, minus = -1.0f;
  std::string f32(reinterpret_cast<char*>(&half), 4);
  f32 += std::string(reinterpret_cast<char*>(&minus), 4);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int16_t> want;
  } cases[] = {
      {"8-bit", Wav(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)), {0, 127 << 8, -32768}},
      {"16-bit", Wav(1, 1, 8000, 16, Le(0x1234, 2) + Le(0xfffe, 2)), {0x1234, -2}},
      {"24-bit", Wav(1, 1, 8000, 24, std::string("\x00\x34\x12", 3)), {0x1234}},
      {"float", Wav(3, 1, 8000, 32, f32), {16383, -32767}},
      {"extensible", Wav(1, 1, 8000, 16, Le(0x0102, 2), true), {0x0102}},
  };
  for (const Case& c : cases) {
    std::string err;
    auto clip = DecodeClip(c.bytes, &err);
    ASSERT_TRUE(clip) << c.what << ": " << err;
    EXPECT_EQ(clip->samples, c.want) << c.what;
  }
}

TEST(ClipCodec, BadFilesAreRefused) {
  std::string good = Wav(1, 1, 8000, 16, Le(1, 2) + Le(2, 2));
  std::string huge = good;
  huge.replace(huge.size() - 8, 4, Le(0x7ffffff0, 4));  // data chunk claims far more than there is
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"empty", "", false},
      {"just RIFF", "RIFF", false},
      {"no data", "RIFF" + Le(4, 4) + "WAVE", false},
      {"six channels", Wav(1, 6, 8000, 16, Le(1, 2)), false},
      {"zero rate", Wav(1, 1, 0, 16, Le(1, 2)), false},
      {"ADPCM", Wav(2, 1, 8000, 4, "ab"), false},
      {"Ogg garbage", "OggS" + std::string(100, 'x'), false},
      {"text", "hello, not a sound", false},
      {"data longer than the file", huge, true},  // takes what is there
  };
  for (const Case& c : cases) {
    std::string err;
    auto clip = DecodeClip(c.bytes, &err);
    EXPECT_EQ(bool(clip), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_FALSE(err.empty()) << c.what;
    }
  }
  EXPECT_EQ(DecodeClip(huge)->samples.size(), 2u);
}

// tests/audio/data/buy.ogg is the generator's own "Buy" sound, encoded to Vorbis once.
TEST(ClipCodec, OggVorbisDecodes) {
  auto bytes = Files::ReadAll(std::string(SB_TEST_SOURCE_DIR) + "/tests/audio/data/buy.ogg");
  ASSERT_TRUE(bytes);
  std::string err;
  auto clip = DecodeClip(*bytes, &err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_NEAR(clip->Seconds(), 0.7, 0.01);
  int peak = 0;
  for (int16_t v : clip->samples) peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 16000);  // the chime, not silence
  // A cut-off file is refused rather than half-read.
  EXPECT_FALSE(DecodeClip(bytes->substr(0, 200)));
}

// ---- the sound table ---------------------------------------------------------------------------

struct Sounds : ::testing::Test {
  TempDir dir;
  std::string oneSecond, quarter;
  Engine engine{1};  // its sound: tables, clips, volumes (the device is the process's)
  Trace& trace = Trace::Of(engine);
  void SetUp() override {
    trace.CaptureToMemory(true);
    oneSecond = dir / "one.wav";
    quarter = dir / "quarter.wav";
    ASSERT_TRUE(Files::WriteAtomic(oneSecond, EncodeWav(Tone(1.0))));
    ASSERT_TRUE(Files::WriteAtomic(quarter, EncodeWav(Tone(0.25))));
  }
  void TearDown() override { AudioSystem::Shutdown(); }
  size_t Lines(const std::string& needle) const {
    const std::string& t = trace.Captured();
    size_t n = 0;
    for (size_t at = t.find(needle); at != std::string::npos; at = t.find(needle, at + 1)) ++n;
    return n;
  }
};

TEST_F(Sounds, SilentPlayersRestartEndAndLoopOnTheirClock) {
  AudioSystem::Init(true);
  EXPECT_EQ(AudioSystem::Current(), AudioSystem::Backend::Silent);
  SoundTable t;
  ASSERT_TRUE(t.Add({.name = "Hit", .clip = oneSecond}));
  ASSERT_TRUE(t.Add({.name = "Run1", .clip = quarter, .loop = true}));
  ASSERT_TRUE(t.Add({.name = "Fast", .clip = oneSecond, .pitch = 2.0f}));
  EXPECT_FALSE(t.Add({.name = "Hit", .clip = quarter}));  // names are unique

  t.Play("Hit");
  AudioSystem::Update(0.6f);
  EXPECT_TRUE(t.IsPlaying("Hit"));
  EXPECT_NEAR(t.Position("Hit"), 0.6, 1e-6);
  t.Play("Hit");  // restarts from the top
  EXPECT_NEAR(t.Position("Hit"), 0.0, 1e-6);
  AudioSystem::Update(0.6f);
  EXPECT_TRUE(t.IsPlaying("Hit"));
  AudioSystem::Update(0.5f);
  EXPECT_FALSE(t.IsPlaying("Hit"));  // a one-shot ends with its clip

  t.Play("Run1");
  AudioSystem::Update(0.6f);
  EXPECT_TRUE(t.IsPlaying("Run1"));
  EXPECT_NEAR(t.Position("Run1"), 0.1, 1e-4);

  t.Play("Fast");
  AudioSystem::Update(0.55f);
  EXPECT_FALSE(t.IsPlaying("Fast"));  // twice the pitch, half the length

  t.Stop("Run1");
  EXPECT_FALSE(t.IsPlaying("Run1"));
}

TEST_F(Sounds, EveryRequestOnARowIsTraced) {
  AudioSystem::Init(true);
  SoundTable t;
  t.Add({.name = "BackgroundMusic1", .clip = oneSecond, .loop = true, .group = SoundGroup::Music});
  t.Add({.name = "Hit", .clip = quarter});
  t.Play("BackgroundMusic1");
  t.Play("Hit");
  t.Play("Move");  // no such row: ignored, not traced
  t.Stop("Hit");
  t.StopAll();
  EXPECT_FALSE(t.IsPlaying("BackgroundMusic1"));
  EXPECT_EQ(Lines("\"ev\":\"sound\",\"name\":\"BackgroundMusic1\",\"op\":\"play\"}"), 1u);
  EXPECT_EQ(Lines("\"ev\":\"sound\",\"name\":\"Hit\",\"op\":\"play\"}"), 1u);
  EXPECT_EQ(Lines("\"ev\":\"sound\",\"name\":\"Hit\",\"op\":\"stop\"}"), 1u);
  EXPECT_EQ(Lines("\"ev\":\"sound\",\"name\":\"\",\"op\":\"stopall\"}"), 1u);
  EXPECT_EQ(Lines("Move"), 0u);
}

TEST_F(Sounds, ARowWithoutItsClipStaysQuiet) {
  test::LogCatcher log(engine);
  AudioSystem::Init(true);
  SoundTable t;
  std::string junk = dir / "junk.wav";
  Files::WriteAtomic(junk, "RIFF nonsense");
  EXPECT_TRUE(t.Add({.name = "Gone", .clip = dir / "missing.wav"}));
  EXPECT_TRUE(t.Add({.name = "Junk", .clip = junk}));
  EXPECT_EQ(log.Count("has no clip"), 2u);
  t.Play("Gone");
  t.Play("Junk");
  EXPECT_FALSE(t.IsPlaying("Gone"));
  EXPECT_FALSE(t.IsPlaying("Junk"));
  EXPECT_EQ(Lines("\"name\":\"Gone\",\"op\":\"play\""), 1u);  // the request itself happened
}

TEST_F(Sounds, SoundRunsOnUnscaledTime) {
  AudioSystem::Init(true);
  SoundTable t;
  t.Add({.name = "BackgroundMusic2", .clip = oneSecond, .loop = true, .group = SoundGroup::Music});
  AudioSystem::InstallHook(engine);
  engine.SetTimeScale(0.0f);  // a paused game
  t.Play("BackgroundMusic2");
  for (int i = 0; i < 6; ++i) engine.Frame(0.05);
  EXPECT_NEAR(t.Position("BackgroundMusic2"), 0.3, 1e-3);
}

TEST_F(Sounds, GroupVolumesScaleTheirRows) {
  AudioSystem::Init(true);
  SoundTable t;
  t.Add({.name = "BackgroundMusic3", .clip = oneSecond, .volume = 0.5f, .group = SoundGroup::Music});
  t.Add({.name = "Cash", .clip = quarter, .volume = 0.8f});
  AudioSystem::SetGroupVolume(SoundGroup::Music, 0.5f);
  EXPECT_FLOAT_EQ(t.Gain("BackgroundMusic3"), 0.25f);
  EXPECT_FLOAT_EQ(t.Gain("Cash"), 0.8f);
  AudioSystem::SetGroupVolume(SoundGroup::Music, 1.0f);
}

// OpenAL's null driver: a real OpenAL device that plays into nothing.
TEST_F(Sounds, NullDevicePlaysRestartsAndStops) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);  // before the first OpenAL call of this process
  AudioSystem::Init(false);
  ASSERT_EQ(AudioSystem::Current(), AudioSystem::Backend::NullDevice);
  SoundTable t;
  t.Add({.name = "BackgroundMusic1", .clip = oneSecond, .loop = true, .group = SoundGroup::Music});
  t.Add({.name = "Hit", .clip = quarter});
  t.Play("BackgroundMusic1");
  EXPECT_TRUE(t.IsPlaying("BackgroundMusic1"));

  // Wait until the device has played some of it, then play again: it starts over.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (t.Position("BackgroundMusic1") < 0.15 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  double before = t.Position("BackgroundMusic1");
  ASSERT_GE(before, 0.15);
  t.Play("BackgroundMusic1");
  EXPECT_LT(t.Position("BackgroundMusic1"), before);
  EXPECT_TRUE(t.IsPlaying("BackgroundMusic1"));

  // A one-shot ends by itself; a loop keeps going.
  t.Play("Hit");
  until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (t.IsPlaying("Hit") && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(t.IsPlaying("Hit"));
  EXPECT_TRUE(t.IsPlaying("BackgroundMusic1"));

  AudioSystem::SetGroupVolume(SoundGroup::Music, 0.25f);
  EXPECT_FLOAT_EQ(t.Gain("BackgroundMusic1"), 0.25f);  // read back from the device's source
  AudioSystem::SetGroupVolume(SoundGroup::Music, 1.0f);

  t.Stop("BackgroundMusic1");
  EXPECT_FALSE(t.IsPlaying("BackgroundMusic1"));
  t.Play("BackgroundMusic1");
  t.Play("Hit");
  t.StopAll();
  EXPECT_FALSE(t.IsPlaying("BackgroundMusic1"));
  EXPECT_FALSE(t.IsPlaying("Hit"));

  // Shutting the device down leaves the rows usable on the silent back end.
  AudioSystem::Shutdown();
  t.Play("Hit");
  EXPECT_TRUE(t.IsPlaying("Hit"));
}

// This machine's own sound output decides the outcome: without one the desktop start falls back
// to the null driver with exactly one log line (and no ALSA noise from a failed open).
TEST_F(Sounds, DesktopWithoutSoundOutputFallsBackWithOneLine) {
  ::unsetenv("ALSOFT_DRIVERS");
  test::LogCatcher log(engine);
  AudioSystem::Init(false);
  if (AudioSystem::Current() == AudioSystem::Backend::Device) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(AudioSystem::Current(), AudioSystem::Backend::NullDevice);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Count("no sound device"), 1u);
  SoundTable t;
  t.Add({.name = "Hit", .clip = quarter});
  t.Play("Hit");
  EXPECT_TRUE(t.IsPlaying("Hit"));
}

// Each engine has its own sound: the tables, clips and volumes of one are gone with it, and the
// next plays on the same device from a fresh start. A table that outlives its engine goes silent
// and never reaches the next engine's sound.
TEST_F(Sounds, EnginesOneAfterTheOtherEachPlay) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  std::unique_ptr<SoundTable> outlived;
  for (int round = 0; round < 2; ++round) {
    Engine e(10 + round);
    Trace::Of(e).CaptureToMemory(true);
    AudioSystem::Init(round == 0);  // the first headless, the second on OpenAL's null device
    EXPECT_EQ(AudioSystem::GroupVolume(SoundGroup::Music), 1.0f) << "round " << round;
    AudioSystem::SetGroupVolume(SoundGroup::Music, 0.5f);
    auto t = std::make_unique<SoundTable>();
    t->Add({.name = "BackgroundMusic1", .clip = oneSecond, .loop = true, .group = SoundGroup::Music});
    t->Play("BackgroundMusic1");
    EXPECT_TRUE(t->IsPlaying("BackgroundMusic1")) << "round " << round;
    EXPECT_FLOAT_EQ(t->Gain("BackgroundMusic1"), 0.5f);
    EXPECT_NE(Trace::Of(e).Captured().find("\"name\":\"BackgroundMusic1\",\"op\":\"play\""), std::string::npos);
    if (round == 0) outlived = std::move(t);
  }
  EXPECT_FALSE(outlived->IsPlaying("BackgroundMusic1")) << "its engine is gone: silent";
  outlived->Play("BackgroundMusic1");
  outlived.reset();
  EXPECT_EQ(Lines("BackgroundMusic1"), 0u) << "the fixture's engine heard nothing of the others";
}

// ---- the generated sound set -------------------------------------------------------------------

TEST(SoundSet, EverySoundIsARealClip) {
  const std::string assets = SB_TEST_ASSET_DIR;
  struct Case {
    const char* name;
    double minSec, maxSec;
    bool loops;
  } cases[] = {
      {"BackgroundMusic1", 8, 40, true}, {"BackgroundMusic2", 8, 40, true}, {"BackgroundMusic3", 8, 40, true},
      {"Countdown", 2.5, 5, false},      {"Run1", 0.2, 2, true},            {"WaterSplash", 0.3, 3, false},
      {"Hit", 0.05, 1, false},           {"Cash", 0.2, 2, false},           {"Explosion", 0.5, 4, false},
      {"Explode", 0.3, 3, false},        {"Bounce", 0.1, 1.5, false},       {"SizeUp", 0.2, 2, false},
      {"Buy", 0.1, 1.5, false},          {"win", 1, 5, false},              {"Lose", 1, 5, false},
      {"Click", 0.03, 0.2, false},       {"Tick", 0.02, 0.1, false},        {"Fuse", 0.1, 0.6, false},
      {"Sting", 0.3, 1.5, false},
  };
  std::vector<std::vector<int16_t>> seen;
  for (const Case& c : cases) {
    std::string path = assets + "/sounds/" + c.name + ".wav";
    auto bytes = Files::ReadAll(path);
    ASSERT_TRUE(bytes) << path;
    auto clip = DecodeClip(*bytes);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_GE(clip->Seconds(), c.minSec) << c.name;
    EXPECT_LE(clip->Seconds(), c.maxSec) << c.name;
    int peak = 0;
    double sum = 0;
    for (int16_t s : clip->samples) {
      peak = std::max(peak, std::abs(int(s)));
      sum += double(s) * s;
    }
    double rms = std::sqrt(sum / double(clip->samples.size())) / 32768.0;
    EXPECT_GT(peak, 32768 / 4) << c.name << " is too quiet";   // above -12 dBFS
    EXPECT_LT(peak, 32767) << c.name << " clips";
    EXPECT_GT(rms, 0.02) << c.name;
    const auto& s = clip->samples;
    if (c.loops) {
      // The end flows into the start: no jump bigger than the clip's own sample-to-sample moves.
      int maxStep = 0;
      for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(int(s[i]) - int(s[i - 1])));
      EXPECT_LE(std::abs(int(s.front()) - int(s.back())), maxStep) << c.name;
    } else {
      EXPECT_LT(std::abs(int(s.back())), 200) << c.name << " ends with a click";
    }
    for (const auto& other : seen) EXPECT_NE(other, s) << c.name << " repeats another sound";
    seen.push_back(s);
  }
}

}  // namespace
}  // namespace sb
