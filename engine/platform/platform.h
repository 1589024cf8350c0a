// The platform layer: what the game may ask of the device, each service real on the desktop and
// testable headless. Nothing here exposes SQLite, libcurl, SDL or a file descriptor.
//
//   PlatformSession platform(engine, {.profileDir = dir, .headless = h, .offline = o});
//       // folders (XDG, or DIR/data, DIR/cache, DIR/state), the profile store installed as
//       // Prefs::Get(), device flags and the HTTP hook; see the bottom of this header
//   Prefs::Get().SetInt("Coins", 40);              // durable before it returns
//
//   HttpCall call = Http::Get({.url = u, .targetPath = Paths::Cache() + "/ghostBitmoji.glb"});
//   co_await call.Wait();                          // inside a Task; completes on the main loop
//   if (call.Result().ok) ...
//
//   Device::Vibrate(15); Device::Reachable(); Device::OpenUrl(u); Device::LocalTicks();
//
// Everything is called from the main thread. HTTP transfers run on one worker thread, and their
// results are handed back in Http::Poll() (the engine hook from Http::InstallHook calls it at the
// start of every frame), so no game code ever runs off the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/platform/prefs.h"

namespace sb {

class Engine;

// ---- folders -----------------------------------------------------------------------------------
// The data folder keeps the profile, the cache folder keeps downloads the system may empty at any
// time (the game copes: writers recreate it), the state folder keeps logs such as analytics.
class Paths {
 public:
  // Empty: $XDG_DATA_HOME/splashbrawl, $XDG_CACHE_HOME/splashbrawl, $XDG_STATE_HOME/splashbrawl
  // (with the usual ~/.local/share, ~/.cache, ~/.local/state fallbacks). Otherwise DIR/data,
  // DIR/cache and DIR/state. Folders are created when first written to, not here.
  static void Configure(const std::string& profileDirOrEmpty);
  static const std::string& Data();
  static const std::string& Cache();
  static const std::string& State();
  // Data() + "/profile.db".
  static std::string ProfileDb();
};

// ---- files -------------------------------------------------------------------------------------
namespace Files {
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// The whole file, or nothing when it cannot be read. Files larger than maxBytes read as nothing.
std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes = size_t(256) << 20);
// Creates the folder and its parents. True when it exists afterwards.
bool MakeDirs(const std::string& path);
// Writes a temporary file beside the target, flushes it to the disk and renames it over the
// target, so readers see the old file or the new one, never a torn one. Creates missing folders.
bool WriteAtomic(const std::string& path, std::string_view bytes);
// Appends to the end of a file (created with its folders when missing), as one write: lines
// appended this way by one process never interleave. For logs such as the analytics journal.
bool Append(const std::string& path, std::string_view bytes);
bool Remove(const std::string& path);
// Moves a file aside to path + ".<what>-YYYYMMDD-HHMMSS" (with a counter when taken). Returns the
// new name, or nothing when it could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string_view what);
std::string Join(std::string_view a, std::string_view b);
std::string Parent(std::string_view path);
}  // namespace Files

// ---- profile store -----------------------------------------------------------------------------
// The persistent key/value store on SQLite: WAL, synchronous=FULL, every write its own committed
// transaction before the call returns, prepared statements only. Values are also kept in memory:
// reads never touch the disk, and when the disk refuses a write (read-only folder, full disk) the
// failure is logged, the previous value stays on disk, and the game goes on with the new value in
// memory. A database that is not a database (or cannot be read) is moved aside, never deleted,
// and a fresh profile starts. Every write and delete emits a `pref` trace line.
class ProfileStore final : public Prefs {
 public:
  // Never fails: on trouble the store runs on memory alone (Persistent() is then false).
  static std::unique_ptr<ProfileStore> Open(const std::string& path);
  // A store with the same rules and trace lines that keeps its values in memory only (tests,
  // and the fallback Prefs::Get() answers with until the runner installs the real store).
  static std::unique_ptr<ProfileStore> InMemory();
  ~ProfileStore() override;

  int32_t GetInt(std::string_view key, int32_t def) override;
  float GetFloat(std::string_view key, float def) override;
  std::string GetString(std::string_view key, std::string_view def) override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  bool HasKey(std::string_view key) override;

  // True while writes reach the disk (false after an open that fell back to memory).
  bool Persistent() const;
  // The file moved aside when this store was opened, if any.
  const std::string& MovedAside() const;
  // Writes the disk refused since the store was opened.
  int FailedWrites() const;

  struct Impl;

 private:
  explicit ProfileStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// ---- HTTP --------------------------------------------------------------------------------------
struct HttpRequest {
  std::string url;
  // Sent through the library's bearer option when not empty; never logged, traced or stored.
  std::string bearerToken;
  // Where the body goes: streamed into a temporary file beside it, renamed into place only on a
  // 2xx status with a complete body. Empty: the body is kept in HttpResult::body.
  std::string targetPath;
  int connectTimeoutMs = 10000;
  int totalTimeoutMs = 60000;
  size_t maxBodyBytes = size_t(16) << 20;  // decoded size
  // Optional check of a downloaded file before it replaces the target: given the temporary
  // file, returns an empty string to accept it or the reason to refuse it. Runs on the HTTP
  // worker thread, so it must only look at the file (no game state, no log).
  std::function<std::string(const std::string& file)> check;
};

struct HttpResult {
  bool ok = false;
  long status = 0;     // HTTP status, 0 when no answer came
  std::string error;   // plain words when !ok
  std::string body;    // when the request had no target path
  std::string path;    // the written file when it had one
};

// One request in flight. Copies share the same request.
class HttpCall {
 public:
  struct State;
  HttpCall() = default;
  explicit HttpCall(std::shared_ptr<State> s) : s_(std::move(s)) {}
  // True once the result has been delivered on the main loop.
  bool Done() const;
  // Valid once Done().
  const HttpResult& Result() const;
  // `co_await call.Wait();` inside a Task (start it with TaskClock::Real to wait on a paused screen).
  WaitUntil Wait() const;
  explicit operator bool() const { return bool(s_); }

 private:
  std::shared_ptr<State> s_;
};

namespace Http {
// Starts the transfer on the worker thread (started on first use). `done`, when given, runs on
// the main loop in Poll(), once the call reads as Done().
HttpCall Get(HttpRequest request, std::function<void(const HttpResult&)> done = {});
// Delivers finished transfers. Main thread only.
void Poll();
// Adds a Phase::Input hook on `engine` that calls Poll(); returns the hook id.
int InstallHook(Engine& engine);
// Transfers not yet delivered.
size_t Pending();
// Cancels every transfer and stops the worker (their results arrive as failures on the next Poll).
void Shutdown();
}  // namespace Http

// ---- device services ---------------------------------------------------------------------------
namespace Device {
// Headless runs open nothing outside the process: links are only traced.
void SetHeadless(bool headless);
bool Headless();

// Emits a `vibrate` trace line; on the desktop also rumbles an opened game controller when the
// game controller subsystem is running.
void Vibrate(int ms);

// Reachable unless set offline (--offline, the script's offline/online steps). Offline HTTP
// requests fail at once.
bool Reachable();
void SetOffline(bool offline);

// Emits a `url` trace line; on the desktop also starts xdg-open with the address as its one
// argument (no shell). Only http, https and mailto addresses are handed to the desktop; a store
// link "market://details?..." opens the store's web page.
void OpenUrl(std::string_view url);
// Tests: the program links are handed to (empty: xdg-open again).
void SetLinkProgram(std::string program);

// Local wall-clock time as 100-ns ticks since 0001-01-01 00:00 local time.
uint64_t LocalTicks();
// Seconds on a clock that never jumps (measuring absences).
double MonotonicSeconds();
// Tests and tools: replace the clocks (empty function: the real one again).
void SetLocalTicksSource(std::function<uint64_t()> source);
void SetMonotonicSource(std::function<double()> source);
// Ticks of a local calendar time (proleptic Gregorian), and of a Unix time seen at a UTC offset.
uint64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second);
uint64_t TicksFromUnix(int64_t unixSeconds, int64_t utcOffsetSeconds, int64_t nanos = 0);
}  // namespace Device

// ---- bring-up ----------------------------------------------------------------------------------
// The runner's start of the services: folders (--profile-dir), the profile store installed as
// Prefs::Get(), headless and offline flags, and the HTTP hook on the engine. Destroy it before
// the engine; it stops the HTTP worker and hands Prefs back to the in-memory fallback.
struct PlatformOptions {
  std::string profileDir;  // empty: the XDG folders
  bool headless = false;
  bool offline = false;
};

class PlatformSession {
 public:
  PlatformSession(Engine& engine, const PlatformOptions& options);
  ~PlatformSession();
  PlatformSession(const PlatformSession&) = delete;
  PlatformSession& operator=(const PlatformSession&) = delete;
  ProfileStore& Store() { return *store_; }

 private:
  Engine& engine_;
  int httpHook_ = 0;
  std::unique_ptr<ProfileStore> store_;
};

}  // namespace sb
