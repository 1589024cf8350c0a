// Folders, atomic writes and the device services (trace lines, reachability, clocks).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "tests/platform/temp_dir.h"

namespace sb {
namespace {
using test::TempDir;

TEST(Paths, ProfileDirOrXdgFolders) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  Paths::Configure("/p");
  EXPECT_EQ(Paths::Data(), "/p/data");
  EXPECT_EQ(Paths::Cache(), "/p/cache");
  EXPECT_EQ(Paths::State(), "/p/state");
  EXPECT_EQ(Paths::ProfileDb(), "/p/data/profile.db");

  ::setenv("XDG_DATA_HOME", "/x/share", 1);
  ::setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
  ::setenv("HOME", "/home/u", 1);
  ::unsetenv("XDG_STATE_HOME");
  Paths::Configure("");
  EXPECT_EQ(Paths::Data(), "/x/share/splashbrawl");
  EXPECT_EQ(Paths::Cache(), "/home/u/.cache/splashbrawl");
  EXPECT_EQ(Paths::State(), "/home/u/.local/state/splashbrawl");
}

TEST(Files, AtomicWriteReplacesWholeFilesAndMakesFolders) {
  TempDir dir;
  const std::string target = dir / "cache/models/ghostBitmoji.glb";
  EXPECT_FALSE(Files::ReadAll(target).has_value());
  ASSERT_TRUE(Files::WriteAtomic(target, "first version"));
  ASSERT_TRUE(Files::WriteAtomic(target, std::string("v2\0bin", 6)));
  EXPECT_EQ(Files::ReadAll(target).value(), std::string("v2\0bin", 6));
  // Nothing but the target is left in the folder.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir / "cache/models")) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
  // The system may empty the cache at any time; the next write makes the folder again.
  std::filesystem::remove_all(dir / "cache");
  EXPECT_FALSE(Files::Exists(target));
  EXPECT_TRUE(Files::WriteAtomic(target, "again"));
  EXPECT_EQ(Files::ReadAll(target).value(), "again");
  EXPECT_FALSE(Files::ReadAll(target, 3).has_value());  // over the size limit
  EXPECT_FALSE(Files::ReadAll(dir.path).has_value());    // a folder is not a file
}

TEST(Files, ReadAllReadsOnlyRegularFilesAndSaysWhy) {
  TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    size_t cap;
    const char* why;
  };
  ASSERT_TRUE(Files::WriteAtomic(dir / "big", std::string(100, 'x')));
  // A pipe with no writer would block a plain open; a device would read for ever.
  const Case cases[] = {{dir.path, 1000, "folder"}, {"/dev/zero", 1000, "not a regular file"},
                        {fifo, 1000, "not a regular file"}, {dir / "big", 99, "larger than 99 bytes"},
                        {dir / "absent", 1000, "No such file"}};
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Files::ReadAll(c.path, c.cap, &why).has_value()) << c.path;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
  }
  EXPECT_EQ(Files::ReadAll(dir / "big", 100).value().size(), 100u);
}

TEST(Files, AppendAddsToTheEndAndMakesFolders) {
  TempDir dir;
  const std::string journal = dir / "state/analytics.jsonl";
  EXPECT_TRUE(Files::Append(journal, "{\"a\":1}\n"));
  EXPECT_TRUE(Files::Append(journal, "{\"b\":2}\n"));
  EXPECT_EQ(Files::ReadAll(journal).value(), "{\"a\":1}\n{\"b\":2}\n");
}

TEST(Files, WriteIntoAFileInsteadOfAFolderFails) {
  TempDir dir;
  ASSERT_TRUE(Files::WriteAtomic(dir / "plain", "x"));
  EXPECT_FALSE(Files::WriteAtomic(dir / "plain/inside", "y"));
  EXPECT_EQ(Files::ReadAll(dir / "plain").value(), "x");
}

struct TraceCapture {
  explicit TraceCapture(Engine& engine) : trace(Trace::Of(engine)) { trace.CaptureToMemory(true); }
  bool Has(const std::string& s) const { return trace.Captured().find(s) != std::string::npos; }
  Trace& trace;
};

TEST(Device, VibrateAndLinksAreTraced) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TraceCapture trace(engine);
  Device::SetHeadless(true);
  Device::Vibrate(15);
  Device::Vibrate(0);  // nothing to do
  Device::OpenUrl("https://example.org/chat?a=1&b=\"2\"");
  EXPECT_TRUE(trace.Has("\"ev\":\"vibrate\",\"ms\":15}"));
  EXPECT_FALSE(trace.Has("\"ms\":0"));
  EXPECT_TRUE(trace.Has("\"ev\":\"url\",\"url\":\"https://example.org/chat?a=1&b=\\\"2\\\"\"}"));
}

// The address reaches the opener as one argument, shell characters and all, and nothing else runs.
TEST(Device, LinksGoToTheOpenerAsOneArgument) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir(SB_TEST_BUILD_DIR);  // the build folder runs programs even where /tmp may not
  const std::string opener = dir / "opener.sh", out = dir / "args.txt", canary = dir / "canary";
  Files::WriteAtomic(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out + ".tmp\" && mv \"" + out + ".tmp\" \"" + out + "\"\n");
  ::chmod(opener.c_str(), 0755);
  Device::SetHeadless(false);
  Device::SetLinkProgram(opener);
  struct Case {
    std::string url, opened;
  } cases[] = {
      {"https://example.org/a?b=1;touch " + canary + "&c=$(touch " + canary + ")",
       "https://example.org/a?b=1;touch " + canary + "&c=$(touch " + canary + ")"},
      {"market://details?id=com.example.game", "https://play.google.com/store/apps/details?id=com.example.game"},
  };
  for (const Case& c : cases) {
    Files::Remove(out);
    Device::OpenUrl(c.url);
    for (int i = 0; i < 500 && !Files::Exists(out); ++i) ::usleep(10000);
    EXPECT_EQ(Files::ReadAll(out).value_or(""), "1\n" + c.opened + "\n");
  }
  // Anything that is not a web or mail address is only traced.
  Files::Remove(out);
  Device::OpenUrl("--help");
  Device::OpenUrl("file:///etc/passwd");
  ::usleep(100000);
  EXPECT_FALSE(Files::Exists(out));
  EXPECT_FALSE(Files::Exists(canary));
}

TEST(Device, OfflineSwitch) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  EXPECT_TRUE(Device::Reachable());
  Device::SetOffline(true);
  EXPECT_FALSE(Device::Reachable());
  Device::SetOffline(false);
  EXPECT_TRUE(Device::Reachable());
}

TEST(Device, TicksCountFromYearOne) {
  struct Case {
    int y, mo, d, h, mi, s;
    uint64_t ticks;
  } cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1, 1, 2, 0, 0, 0, 864000000000ULL},
      {1970, 1, 1, 0, 0, 0, 621355968000000000ULL},
      {2000, 3, 1, 0, 0, 0, 630874656000000000ULL},   // after a leap day of a century year
      {2024, 2, 29, 12, 30, 15, 638448066150000000ULL},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Device::TicksFromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
  // A Unix time seen two hours east of UTC reads two hours later on the local clock.
  EXPECT_EQ(Device::TicksFromUnix(0, 7200), Device::TicksFromCivil(1970, 1, 1, 2, 0, 0));
  EXPECT_EQ(Device::TicksFromUnix(1, 0, 500), 621355968000000000ULL + 10000000ULL + 5ULL);
}

TEST(Device, ClocksAreRealUnlessReplaced) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  // The real local clock is within a day of the UTC clock (time zones span less than that).
  uint64_t utc = Device::TicksFromUnix(std::time(nullptr), 0);
  uint64_t local = Device::LocalTicks();
  EXPECT_LT(local > utc ? local - utc : utc - local, 86400ULL * 10000000ULL);
  double a = Device::MonotonicSeconds(), b = Device::MonotonicSeconds();
  EXPECT_LE(a, b);

  Device::SetLocalTicksSource([] { return uint64_t(42); });
  Device::SetMonotonicSource([] { return 7.5; });
  EXPECT_EQ(Device::LocalTicks(), 42u);
  EXPECT_EQ(Device::MonotonicSeconds(), 7.5);
  Device::SetLocalTicksSource({});
  Device::SetMonotonicSource({});
  EXPECT_GT(Device::LocalTicks(), 42u);
}

// The runner's bring-up: the store under the profile folder becomes Prefs::Of(engine), and goes
// away with the session.
TEST(PlatformSession, InstallsTheStoreUnderTheProfileFolder) {
  TempDir dir;
  Engine engine(1);
  {
    PlatformSession session(engine, {.profileDir = dir.path, .headless = true, .offline = true});
    EXPECT_FALSE(Device::Reachable());
    EXPECT_EQ(&Prefs::Of(engine), &session.Store());
    Prefs::Get().SetString("NameField", "Robin");
  }
  EXPECT_EQ(Prefs::Get().GetString("NameField", "none"), "none");  // the memory store again
  EXPECT_EQ(ProfileStore::Open(dir / "data/profile.db")->GetString("NameField", ""), "Robin");
}

// What an engine was given (folders, device flags and clocks, its store) belongs to it: the next
// engine starts from the defaults and reads only what is in the store it is given.
TEST(PlatformSession, EnginesOneAfterTheOtherEachStartFresh) {
  TempDir dir;
  {
    Engine first(1);
    PlatformSession session(first, {.profileDir = dir.path, .headless = true, .offline = true});
    Device::SetMonotonicSource([] { return 7.5; });
    Device::SetLocalTicksSource([] { return uint64_t(42); });
    Prefs::Get().SetInt("Coins", 40);
    EXPECT_EQ(Paths::Data(), dir / "data");
  }
  {
    Engine second(2);
    EXPECT_TRUE(Device::Reachable());
    EXPECT_FALSE(Device::Headless());
    EXPECT_NE(Device::MonotonicSeconds(), 7.5);
    EXPECT_GT(Device::LocalTicks(), 42u);
    EXPECT_NE(Paths::Data(), dir / "data");
    EXPECT_EQ(Prefs::Get().GetInt("Coins", -1), -1) << "a store in memory of its own, empty";
    Prefs::Get().SetInt("Coins", 5);
  }
  Engine third(3);
  EXPECT_EQ(Prefs::Get().GetInt("Coins", -1), -1) << "the second engine's memory store went with it";
  PlatformSession session(third, {.profileDir = dir.path, .headless = true});
  EXPECT_EQ(Prefs::Get().GetInt("Coins", -1), 40) << "the same store on disk: the first engine's write";
}

}  // namespace
}  // namespace sb
