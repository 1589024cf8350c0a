// Device services: vibration, reachability, external links and the clocks. On the desktop a
// vibration also rumbles an opened game controller, and a link goes to xdg-open as one argument
// of a spawned process (never a shell), so no address can change what is run. In the browser a
// vibration goes to the page's vibration call and a link opens in a new tab.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <unistd.h>
#include <cstdio>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

extern char** environ;

namespace sb {
namespace {
// One engine's device: its flags and the clocks it reads (the real ones unless replaced).
struct DeviceState {
  bool headless = false;
  bool offline = false;
  std::string linkProgram = "xdg-open";
  std::function<uint64_t()> localTicks;
  std::function<double()> monotonic;
};

// The current engine's device, made with it; null while no engine runs (the defaults apply).
DeviceState* Current() { return Engine::HasCurrent() ? &Engine::Current().ModuleState<DeviceState>() : nullptr; }
// For the setters: setting a device flag with no engine is a programmer error.
DeviceState& Settable() { return Engine::Current().ModuleState<DeviceState>(); }

// 0001-01-01 to 1970-01-01 in 100-ns ticks.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

#ifndef __EMSCRIPTEN__
void RumbleControllers(int ms) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Only controllers the input layer opened; we never open one here.
    SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (gc) SDL_GameControllerRumble(gc, 0xA000, 0xC000, Uint32(ms));
  }
}
#endif

// A phone's store link has no meaning on the desktop; its web page does the same job.
std::string DesktopAddress(std::string_view url) {
  constexpr std::string_view market = "market://details?";
  if (url.substr(0, market.size()) == market)
    return "https://play.google.com/store/apps/details?" + std::string(url.substr(market.size()));
  return std::string(url);
}

bool DesktopOpensScheme(std::string_view url) {
  for (std::string_view scheme : {"https://", "http://", "mailto:"}) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}
}  // namespace

namespace Device {

void SetHeadless(bool headless) { Settable().headless = headless; }
bool Headless() {
  const DeviceState* d = Current();
  return d && d->headless;
}

void Vibrate(int ms) {
  if (ms <= 0) return;
  TraceEvent("vibrate").Int("ms", ms).Emit();
  if (Headless()) return;
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, ms);
#else
  RumbleControllers(ms);
#endif
}

bool Reachable() {
#ifdef __EMSCRIPTEN__
  // The browser knows when the phone has no network at all.
  if (!EM_ASM_INT({ return navigator.onLine ? 1 : 0; })) return false;
#endif
  const DeviceState* d = Current();
  return !(d && d->offline);
}
void SetOffline(bool offline) { Settable().offline = offline; }

void OpenUrl(std::string_view url) {
  TraceEvent("url").Str("url", url).Emit();
  if (Headless()) return;
  std::string arg = DesktopAddress(url);
  if (!DesktopOpensScheme(arg) || arg.find('\0') != std::string::npos) {
    LogWarn("device", "not opening a link that is not an http, https or mailto address");
    return;
  }
#ifdef __EMSCRIPTEN__
  // A new tab with no way back into the game's page.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, arg.c_str());
#else
  const DeviceState* d = Current();
  std::string prog = d ? d->linkProgram : "xdg-open";
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    LogWarn("device", "cannot start ", prog, " to open a link");
    return;
  }
  // Reap it so no zombie stays behind; xdg-open hands over to the browser and ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
#endif
}

void SetLinkProgram(std::string program) { Settable().linkProgram = program.empty() ? "xdg-open" : std::move(program); }

uint64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
  int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return uint64_t(kUnixEpochTicks + secs * kTicksPerSecond);
}

uint64_t TicksFromUnix(int64_t unixSeconds, int64_t utcOffsetSeconds, int64_t nanos) {
  return uint64_t(kUnixEpochTicks + (unixSeconds + utcOffsetSeconds) * kTicksPerSecond + nanos / 100);
}

uint64_t LocalTicks() {
  if (const DeviceState* d = Current(); d && d->localTicks) return d->localTicks();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &tm);
  return TicksFromUnix(int64_t(ts.tv_sec), int64_t(tm.tm_gmtoff), int64_t(ts.tv_nsec));
}

double MonotonicSeconds() {
  if (const DeviceState* d = Current(); d && d->monotonic) return d->monotonic();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void SetLocalTicksSource(std::function<uint64_t()> source) { Settable().localTicks = std::move(source); }
void SetMonotonicSource(std::function<double()> source) { Settable().monotonic = std::move(source); }

int64_t ResidentKb() {
  // Linux: the second field of /proc/self/statm is the resident set in pages.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long size = 0, resident = 0;
  int got = std::fscanf(f, "%lld %lld", &size, &resident);
  std::fclose(f);
  if (got != 2) return 0;
  long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? int64_t(resident) * page / 1024 : 0;
}

int64_t PeakResidentKb() {
  // Linux: the "VmHWM:" line of /proc/self/status, in kB.
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lld", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

}  // namespace Device
}  // namespace sb
