// How long the game takes to start: from exec of build/splashbrawl to the end of the main menu's
// first frame, for a returning player (tutorial done, a profile on disk), each run a fresh
// process. The game marks the frame itself (--until-menu prints how long after its start the
// frame ended); this program starts it, takes the time the mark arrives on the pipe, and prints
// min/median/max over the runs, for three ways of starting:
//   headless   --headless: no renderer, the frame that shows the menu
//   offscreen  --headless --screenshot: the offscreen renderer (llvmpipe) draws that frame; the
//              picture is written after the mark
//   window     a real window (needs DISPLAY; under Xvfb: xvfb-run -a build/bench/bench_startup)
// "exec" counts from just before the process is spawned (the dynamic loader and the libraries'
// own start included); "main" is the game's own figure, from its static start.
//
// Pin it for figures that compare: taskset -c 2,3 build/bench/bench_startup [--runs N]
//   [--bin PATH] [--vs PATH] [--modes headless,offscreen,window]. --vs times a second build of
// the game in turn with the first (A B A B ...), so a before/after comparison sees the same
// machine. The goals: headless <= 150 ms, offscreen <= 350 ms on two cores.
#include <sched.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double execMs = 0;  // spawn to the mark on the pipe
  double mainMs = 0;  // the game's own figure
};

// Starts the game with `args`, reads its standard error until the mark, then waits for it to end.
// False: it ended without the mark (its output is printed).
bool RunOnce(const std::string& bin, const std::vector<std::string>& args, Sample* out) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFd[1]);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(bin.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const Clock::time_point t0 = Clock::now();
  int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFd[1]);
  if (rc != 0) {
    close(pipeFd[0]);
    std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", bin.c_str(), std::strerror(rc));
    return false;
  }
  static const char kMark[] = "main menu's first frame ended ";
  std::string text;
  bool marked = false;
  char buf[4096];
  for (;;) {
    ssize_t n = read(pipeFd[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, size_t(n));
    if (!marked) {
      size_t at = text.find(kMark);
      if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
        out->execMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        out->mainMs = std::atof(text.c_str() + at + sizeof kMark - 1);
        marked = true;
      }
    }
  }
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!marked || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_startup: the run %s (status %d); it said:\n%s\n",
                 marked ? "failed after the mark" : "ended without the menu's mark", status, text.c_str());
    return false;
  }
  return true;
}

struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  Spread s;
  if (v.empty()) return s;
  s.min = v.front();
  s.max = v.back();
  size_t n = v.size();
  s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return s;
}

std::string CoresText() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
  std::string list;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) {
      if (!list.empty()) list += ',';
      list += std::to_string(c);
    }
  char count[64];
  std::snprintf(count, sizeof count, " (%d of %ld)", CPU_COUNT(&set), sysconf(_SC_NPROCESSORS_ONLN));
  return list + count;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double a = 0, b = 0, c = 0;
  in >> a >> b >> c;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %.1f %.1f", a, b, c);
  return text;
}

// `name` is one of the comma-separated names in `list`.
bool Listed(const std::string& list, const std::string& name) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string bin = SB_GAME_BINARY, vs;
  int runs = 10;
  std::string modes = "headless,offscreen,window";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::clamp(std::atoi(argv[++i]), 1, 1000);
    else if (a == "--bin" && i + 1 < argc) bin = argv[++i];
    else if (a == "--vs" && i + 1 < argc) vs = argv[++i];
    else if (a == "--modes" && i + 1 < argc) modes = argv[++i];
    else {
      std::fprintf(stderr, "usage: bench_startup [--runs N] [--bin PATH] [--vs PATH] [--modes headless,offscreen,window]\n");
      return 2;
    }
  }
  namespace fs = std::filesystem;
  fs::path work = fs::temp_directory_path() / ("sb_bench_startup_" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::vector<std::string> common = {"--until-menu", "--seed", "1", "--pref", "Tutorial=1",
                                           "--profile-dir", (work / "profile").string()};
  struct Mode {
    const char* name;
    std::vector<std::string> args;
  };
  const std::vector<Mode> all = {
      {"headless", {"--headless"}},
      {"offscreen", {"--headless", "--screenshot", (work / "menu.png").string()}},
      {"window", {}},
  };
  std::printf("start to the main menu's first frame, %d runs after a warm-up, cores %s, load average %s\n", runs,
              CoresText().c_str(), LoadAverage().c_str());
  if (!vs.empty()) std::printf("A = %s\nB = %s\n", bin.c_str(), vs.c_str());
  std::printf("%-12s %28s %28s\n", "", "exec to frame, ms min/med/max", "main to frame, ms min/med/max");
  std::vector<std::string> bins = {bin};
  if (!vs.empty()) bins.push_back(vs);
  int status = 0;
  for (const Mode& mode : all) {
    if (!Listed(modes, mode.name)) continue;
    if (std::string(mode.name) == "window" && !std::getenv("DISPLAY")) {
      std::printf("%-12s %28s\n", mode.name, "skipped: no DISPLAY");
      continue;
    }
    std::vector<std::string> args = common;
    args.insert(args.end(), mode.args.begin(), mode.args.end());
    std::vector<std::vector<double>> exec(bins.size()), own(bins.size());
    bool ok = true;
    for (int i = 0; i <= runs && ok; ++i)
      for (size_t b = 0; b < bins.size() && ok; ++b) {
        Sample s;
        ok = RunOnce(bins[b], args, &s);
        if (ok && i > 0) {  // the first round is the warm-up (it also makes the profile)
          exec[b].push_back(s.execMs);
          own[b].push_back(s.mainMs);
        }
      }
    if (!ok) {
      std::printf("%-12s %28s\n", mode.name, "failed");
      status = 1;
      continue;
    }
    for (size_t b = 0; b < bins.size(); ++b) {
      Spread e = SpreadOf(exec[b]), m = SpreadOf(own[b]);
      std::string label = std::string(mode.name) + (bins.size() > 1 ? (b == 0 ? " A" : " B") : "");
      std::printf("%-12s %10.1f %8.1f %8.1f %10.1f %8.1f %8.1f\n", label.c_str(), e.min, e.median, e.max, m.min,
                  m.median, m.max);
    }
    std::fflush(stdout);
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return status;
}
