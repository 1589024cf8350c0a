// The profile store against real files: defaults, kinds, delete, durability across a killed
// process, a garbage file, and folders the store may not write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "tests/platform/temp_dir.h"

namespace sb {
namespace {
using test::LogCatcher;
using test::TempDir;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> AsideFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find("profile.db.corrupt-") == 0) out.push_back(e.path().string());
  return out;
}

TEST(ProfileStore, FreshStoreReadsDefaults) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  auto store = ProfileStore::Open(dir / "data/profile.db");
  EXPECT_TRUE(store->Persistent());
  EXPECT_TRUE(std::filesystem::exists(dir / "data/profile.db"));
  EXPECT_EQ(store->GetInt("GamesUnlockedRange", 1), 1);
  EXPECT_EQ(store->GetFloat("LastFillGames", 0.0f), 0.0f);
  EXPECT_EQ(store->GetString("LastLeague", "amethyst"), "amethyst");
  EXPECT_EQ(store->GetString("DanceSaved", "Won"), "Won");
  EXPECT_FALSE(store->HasKey("Coins"));
  // The journal is a write-ahead log (kept in the file, so a second connection sees it).
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "data/profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(ProfileStore, ValuesKeepTheirKindAcrossReopen) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  const std::string path = dir / "profile.db";
  const std::string odd("Dan \"the\" \xC3\xA9l\xC3\xA8ve\0x", 19);
  {
    auto s = ProfileStore::Open(path);
    s->SetInt("Coins", 250);
    s->SetInt("Min", INT32_MIN);
    s->SetInt("Max", INT32_MAX);
    s->SetFloat("PreviousPoints", 0.925f);
    s->SetFloat("Tiny", 1e-30f);
    s->SetString("NameField", odd);
    s->SetString("Empty", "");
    s->SetInt("Coins", 300);  // overwrite
  }
  auto s = ProfileStore::Open(path);
  EXPECT_EQ(s->GetInt("Coins", 0), 300);
  EXPECT_EQ(s->GetInt("Min", 0), INT32_MIN);
  EXPECT_EQ(s->GetInt("Max", 0), INT32_MAX);
  EXPECT_EQ(s->GetFloat("PreviousPoints", 0), 0.925f);  // bit-exact round trip
  EXPECT_EQ(s->GetFloat("Tiny", 0), 1e-30f);
  EXPECT_EQ(s->GetString("NameField", "?"), odd);
  EXPECT_EQ(s->GetString("Empty", "?"), "");
  EXPECT_TRUE(s->HasKey("Empty"));
}

TEST(ProfileStore, AKeyKeepsOneKind) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  LogCatcher log(engine);
  auto s = ProfileStore::Open(dir / "profile.db");
  s->SetInt("Coins", 7);
  // Reads of another kind give the default and log once per key.
  EXPECT_EQ(s->GetFloat("Coins", 1.5f), 1.5f);
  EXPECT_EQ(s->GetString("Coins", "none"), "none");
  EXPECT_EQ(s->GetFloat("Coins", 2.5f), 2.5f);
  EXPECT_EQ(log.Count("\"Coins\" is stored as int"), 1u);
  // A write of another kind is refused; the stored value stays.
  s->SetString("Coins", "lots");
  EXPECT_EQ(s->GetInt("Coins", 0), 7);
  s.reset();
  EXPECT_EQ(ProfileStore::Open(dir / "profile.db")->GetInt("Coins", 0), 7);
}

TEST(ProfileStore, DeleteAndTraceLines) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  Trace::Of(engine).CaptureToMemory(true);
  {
    auto s = ProfileStore::Open(dir / "profile.db");
    s->SetInt("PlayerPointsRegion", 40);
    s->SetFloat("LastFillGames", 0.5f);
    s->SetString("LastLeague", "ruby");
    s->DeleteKey("PlayerPointsRegion");
    EXPECT_EQ(s->GetInt("PlayerPointsRegion", 0), 0);
    EXPECT_FALSE(s->HasKey("PlayerPointsRegion"));
  }
  const std::string& t = Trace::Of(engine).Captured();
  EXPECT_NE(t.find("\"ev\":\"pref\",\"key\":\"PlayerPointsRegion\",\"kind\":\"int\",\"value\":40}"), std::string::npos) << t;
  EXPECT_NE(t.find("\"ev\":\"pref\",\"key\":\"LastFillGames\",\"kind\":\"float\",\"value\":0.5}"), std::string::npos) << t;
  EXPECT_NE(t.find("\"ev\":\"pref\",\"key\":\"LastLeague\",\"kind\":\"string\",\"value\":\"ruby\"}"), std::string::npos) << t;
  EXPECT_NE(t.find("\"ev\":\"pref\",\"key\":\"PlayerPointsRegion\",\"op\":\"delete\"}"), std::string::npos) << t;
  Trace::Of(engine).CaptureToMemory(false);
  auto s = ProfileStore::Open(dir / "profile.db");
  EXPECT_FALSE(s->HasKey("PlayerPointsRegion"));
  EXPECT_EQ(s->GetString("LastLeague", ""), "ruby");
}

// The fallback store behind Prefs::Get() follows the same rules, without a file.
TEST(ProfileStore, InMemoryStoreKeepsTheSameRules) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  LogCatcher log(engine);
  Trace::Of(engine).CaptureToMemory(true);
  Prefs& p = Prefs::Get();
  p.SetInt("SnapScreen", 1);
  p.SetFloat("SnapScreen", 2.0f);  // refused: the key is an int
  EXPECT_EQ(p.GetInt("SnapScreen", 0), 1);
  EXPECT_EQ(p.GetString("SnapScreen", "d"), "d");
  p.DeleteKey("SnapScreen");
  EXPECT_FALSE(p.HasKey("SnapScreen"));
  EXPECT_NE(Trace::Of(engine).Captured().find("\"key\":\"SnapScreen\",\"kind\":\"int\",\"value\":1}"), std::string::npos);
  EXPECT_NE(Trace::Of(engine).Captured().find("\"key\":\"SnapScreen\",\"op\":\"delete\"}"), std::string::npos);
  Trace::Of(engine).CaptureToMemory(false);
  EXPECT_EQ(log.Count("did not save"), 0u);  // memory is where it belongs, not a failure
  EXPECT_EQ(log.Count("is stored as int"), 1u);
}

// The child writes, tells the parent, and is killed before it can close anything.
TEST(ProfileStore, AWriteSurvivesAKilledProcess) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  const std::string path = dir / "profile.db";
  ProfileStore::Open(path)->SetInt("Coins", 1);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    auto s = ProfileStore::Open(path);
    s->SetInt("Coins", 1234);
    s->SetString("NameField", "Alex");
    char ok = 'w';
    (void)!::write(fds[1], &ok, 1);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  char got = 0;
  ASSERT_EQ(::read(fds[0], &got, 1), 1);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto s = ProfileStore::Open(path);
  EXPECT_EQ(s->GetInt("Coins", 0), 1234);
  EXPECT_EQ(s->GetString("NameField", ""), "Alex");
}

TEST(ProfileStore, GarbageFileIsKeptAsideAndAFreshProfileStarts) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  LogCatcher log(engine);
  const std::string path = dir / "profile.db";
  std::string garbage(5000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 131 + 7) & 0xff);
  { std::ofstream(path, std::ios::binary) << garbage; }
  auto s = ProfileStore::Open(path);
  EXPECT_TRUE(s->Persistent());
  EXPECT_EQ(s->GetInt("Coins", 0), 0);
  auto aside = AsideFiles(dir.path);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(s->MovedAside(), aside[0]);
  EXPECT_EQ(Slurp(aside[0]), garbage);  // kept byte for byte
  EXPECT_GE(log.Count("started a fresh profile"), 1u);
  s->SetInt("Coins", 5);
  s.reset();
  EXPECT_EQ(ProfileStore::Open(path)->GetInt("Coins", 0), 5);
}

// A folder where the profile belongs, or a file where its folder belongs, is moved aside whole and
// a fresh store starts on disk (not on memory alone, as it once did for every later session).
TEST(ProfileStore, AnObstacleInThePathIsKeptAsideAndAFreshProfileStarts) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> plant;
    const char* keptPrefix;
  };
  const Case cases[] = {
      {"a folder as the profile",
       [](const TempDir& d) {
         std::filesystem::create_directories(d / "data/profile.db/inside");
         std::ofstream(d / "data/profile.db/inside/note") << "kept";
       },
       "data/profile.db.folder-"},
      {"a file as the data folder", [](const TempDir& d) { std::ofstream(d / "data") << "kept"; }, "data.file-"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.plant(dir);
    LogCatcher log(engine);
    auto s = ProfileStore::Open(dir / "data/profile.db");
    EXPECT_TRUE(s->Persistent()) << c.what;
    EXPECT_EQ(log.Count("started a fresh profile"), 1u) << c.what;
    s->SetInt("Coins", 7);
    s.reset();
    EXPECT_EQ(ProfileStore::Open(dir / "data/profile.db")->GetInt("Coins", 0), 7) << c.what;
    // What was in the way is still there, under its new name.
    std::string keptDir = Files::Parent(dir / c.keptPrefix);
    bool found = false;
    for (auto& e : std::filesystem::recursive_directory_iterator(keptDir))
      if (e.path().string().rfind(dir / c.keptPrefix, 0) == 0 && e.path().filename() != "inside" && !e.is_directory())
        found = Slurp(e.path()) == "kept";
    EXPECT_TRUE(found) << c.what;
  }
}

// Stored numbers a float cannot hold, and kinds the store never wrote, are damage: the key reads
// its default, never an infinity.
TEST(ProfileStore, StoredFloatsOutOfRangeReadTheirDefault) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  const std::string path = dir / "profile.db";
  ProfileStore::Open(path)->SetFloat("ok", 0.5f);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('huge', 'float', 1e300), ('inf', 'float', 9e999),"
                           " ('ninf', 'float', -9e999), ('bigint', 'float', 9223372036854775807),"
                           // a kind with a NUL inside is no kind the store wrote
                           " ('nul', 'float' || char(0) || 'x', 2.5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCatcher log(engine);
  auto s = ProfileStore::Open(path);
  EXPECT_FLOAT_EQ(s->GetFloat("ok", -1), 0.5f);
  for (const char* key : {"huge", "inf", "ninf", "nul"}) EXPECT_EQ(s->GetFloat(key, -1), -1.0f) << key;
  EXPECT_TRUE(std::isfinite(s->GetFloat("bigint", -1)));
  EXPECT_EQ(log.Count("is not a valid float"), 4u);
}

// A damaged page inside a real database, as a torn write on a bad card would leave.
TEST(ProfileStore, DamagedDatabaseIsKeptAside) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  const std::string path = dir / "profile.db";
  {
    auto s = ProfileStore::Open(path);
    for (int i = 0; i < 400; ++i) s->SetString(std::to_string(i) + "k", std::string(100, char('a' + i % 26)));
  }
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 + 10);
    std::string junk(3000, '\x5a');
    f.write(junk.data(), std::streamsize(junk.size()));
  }
  LogCatcher log(engine);
  auto s = ProfileStore::Open(path);
  EXPECT_TRUE(s->Persistent());
  EXPECT_FALSE(s->MovedAside().empty());
  EXPECT_EQ(AsideFiles(dir.path).size(), 1u);
  EXPECT_FALSE(s->HasKey("1k"));
}

// Runs `body` in a child process without root's power to ignore permissions; returns its exit code.
int RunUnprivileged(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST(ProfileStore, ReadOnlyFolderWithoutProfileRunsOnMemory) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  ::chmod(dir.path.c_str(), 0755);
  const std::string locked = dir / "locked";
  ::mkdir(locked.c_str(), 0555);
  int rc = RunUnprivileged([&] {
    LogCatcher log(engine);
    auto s = ProfileStore::Open(locked + "/data/profile.db");
    if (s->Persistent()) return 1;
    if (s->GetInt("Coins", 3) != 3) return 2;
    s->SetInt("Coins", 10);
    s->SetInt("Coins", 11);
    if (s->GetInt("Coins", 0) != 11) return 3;  // the session goes on with memory
    if (s->FailedWrites() != 2) return 4;
    if (log.Count("did not save") != 1) return 5;  // logged once, not per write
    return 0;
  });
  EXPECT_EQ(rc, 0);
}

TEST(ProfileStore, ReadOnlyFolderKeepsTheOldValueOnDisk) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  TempDir dir;
  ::chmod(dir.path.c_str(), 0755);
  const std::string locked = dir / "locked";
  ::mkdir(locked.c_str(), 0755);
  const std::string path = locked + "/profile.db";
  {
    auto s = ProfileStore::Open(path);
    s->SetInt("Coins", 50);
    s->SetString("NameField", "Sam");
  }
  ::chmod(path.c_str(), 0644);
  ::chmod(locked.c_str(), 0555);
  int rc = RunUnprivileged([&] {
    LogCatcher log(engine);
    auto s = ProfileStore::Open(path);
    if (s->GetInt("Coins", 0) != 50) return 1;  // progress still readable
    s->SetInt("Coins", 75);
    s->DeleteKey("NameField");
    if (s->GetInt("Coins", 0) != 75 || s->HasKey("NameField")) return 2;
    if (s->FailedWrites() != 2) return 3;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  ::chmod(locked.c_str(), 0755);
  auto s = ProfileStore::Open(path);
  EXPECT_EQ(s->GetInt("Coins", 0), 50);
  EXPECT_EQ(s->GetString("NameField", ""), "Sam");
  EXPECT_TRUE(AsideFiles(locked).empty());
}

}  // namespace
}  // namespace sb
