// Drawn frames of the real game scene's round one, as the runner builds it (boot, menu, the
// built-in player tapping through, bots, the arena, every panel), at 540x960 on whatever GL the
// machine has (llvmpipe here). Pin the cores you mean to measure: `taskset -c 0,1`.
//
//   bench_game_frames                 120 frames at each rung of the quality ladder, offscreen,
//                                     the rungs taking turns in short blocks: the whole frame
//                                     (game update, drawing, the GPU finished) as min/median/max
//                                     milliseconds and frames a second, and the CPU time of all
//                                     threads
//   bench_game_frames --levels N      N frames at each rung
//   --level L                         only rung L
//   --dt S                            game time a measured frame steps (default 1/60)
//   bench_game_frames --window S      S seconds of round one in a real window (needs a display,
//                                     e.g. under xvfb-run) with adaptive quality, paced by the
//                                     real clock as the game's own loop: the level every second
//                                     and where the governor settles
//   --seed N                          the run's seed (default 3)
// Round one lasts 60 s of game time; the offscreen mode steps it at 1/60 s a frame from a few
// seconds after the round's timer started, so every rung is measured on the same stretch of a
// live round (fighters running, punching, the bomb passing).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench/bench_assets.h"
#include "engine/render/render.h"
#include "game/arena/level_manager.h"
#include "game/shell/game_manager.h"
#include "tests/game/scenes/headless_game.h"

namespace sb::game {
namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

LevelManager* RoundOne() {
  GameManager* gm = GameManager::Instance();
  return gm ? dynamic_cast<LevelManager*>(gm->GetCurrentLevelManager()) : nullptr;
}

// Plays (undrawn) until round one's timer has run `seconds`; false when it never got there.
bool PlayIntoRoundOne(test::HeadlessGame& g, double seconds) {
  double startedAt = -1;
  while (g.engine.GetTime().unscaledTime < 120) {
    g.Frame();
    LevelManager* one = RoundOne();
    if (!one || !one->timerStarted) continue;
    if (startedAt < 0) startedAt = g.engine.GetTime().unscaledTime;
    if (g.engine.GetTime().unscaledTime - startedAt >= seconds) return true;
  }
  return false;
}

// Parts left out to see what they cost: SB_BENCH_OFF=shadows,water,sky,fx,ui,fighters,arena
// (fighters: the skinned avatars; arena: every other mesh).
void LeaveOut(Engine& e) {
  const char* off = std::getenv("SB_BENCH_OFF");
  std::string o = off ? off : "";
  auto has = [&](const char* what) { return o.find(what) != std::string::npos; };
  if (has("shadows"))
    if (DirectionalLight* l = DirectionalLight::Active()) l->shadows = false;
  if (has("water"))
    for (auto* w : e.FindComponents<WaterSurface>()) w->SetEnabled(false);
  if (has("sky"))
    for (auto* w : e.FindComponents<SkyDome>()) w->SetEnabled(false);
  if (has("fx")) {
    for (auto* p : e.FindComponents<ParticleSystem>()) p->SetEnabled(false);
    for (auto* p : e.FindComponents<WorldSprite>()) p->SetEnabled(false);
  }
  if (has("fighters"))
    for (auto* p : e.FindComponents<SkinnedMeshRenderer>()) p->SetEnabled(false);
  if (has("arena"))
    for (auto* p : e.FindComponents<MeshRenderer>()) p->SetEnabled(false);
  if (has("ui")) Ui::SetDrawing(false);
}

// CPU time of every thread of the process so far (the rasteriser's threads included), which
// other work on the machine disturbs far less than the wall clock.
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

test::HeadlessGameConfig Autoplay() {
  test::HeadlessGameConfig config;
  config.autoplay = true;
  return config;
}

// Opens the renderer (offscreen or a window), plays undrawn `seconds` into round one and then
// installs it on the game; false (printed) when either fails.
bool StartDrawing(test::HeadlessGame& g, Renderer& renderer, bool offscreen, double seconds) {
  RenderConfig rc;
  rc.offscreen = offscreen;
  rc.resizable = false;
  std::string err;
  if (!renderer.Init(rc, &err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return false;
  }
  g.Start();
  if (!PlayIntoRoundOne(g, seconds)) {
    std::fprintf(stderr, "round one never started\n");
    return false;
  }
  renderer.Install(g.engine);
  std::printf("%s\n", renderer.DeviceDescription().c_str());
  return true;
}

struct Figures {
  double min = 0, median = 0, max = 0;
};
Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return {};
  return {ms.front(), ms[ms.size() / 2], ms.back()};
}

const char* ShadowText(const QualityStep& q, std::string* buf) {
  *buf = q.shadowMap ? "map every " + std::to_string(q.shadowInterval) : std::string("blobs");
  return buf->c_str();
}

int Levels(uint64_t seed, int frames, int only, double dt) {
  test::HeadlessGame g(seed, "sb_bench_game_frames", Autoplay());
  Renderer renderer;
  if (!StartDrawing(g, renderer, true, 3.0)) return 1;
  LeaveOut(g.engine);
  {
    size_t tris = 0, n = 0;
    for (SkinnedMeshRenderer* r : SkinnedMeshRenderer::All())
      if (r->mesh) { tris += r->mesh->indices.size() / 3; ++n; }
    std::printf("%zu skinned renderers, %zu triangles\n", n, tris);
  }
  const auto& ladder = renderer.QualityLevels();
  // The rungs take turns in short blocks, so each is measured over the same stretch of the round
  // (the field thins out as fighters fall in): the first frames after a switch are left out.
  constexpr int kBlock = 12, kSettle = 2;
  struct PerLevel {
    std::vector<double> whole, draw;
    double tris = 0, calls = 0, cpu = 0;
  };
  std::vector<PerLevel> per(ladder.size());
  std::vector<int> levels;
  for (int level = 0; level < int(ladder.size()); ++level)
    if (only < 0 || level == only) levels.push_back(level);
  for (int done = 0; done < frames; done += kBlock - kSettle) {
    for (int level : levels) {
      renderer.SetQualityLevel(level);
      PerLevel& p = per[size_t(level)];
      for (int i = 0; i < kBlock; ++i) {
        double c0 = CpuMs();
        auto t0 = Clock::now();
        g.engine.Frame(dt);
        renderer.Finish();
        if (i < kSettle) continue;
        p.whole.push_back(MsSince(t0));
        p.cpu += CpuMs() - c0;
        p.draw.push_back(renderer.Stats().totalMs);
        p.tris += renderer.Stats().triangles;
        p.calls += renderer.Stats().drawCalls;
      }
    }
  }
  for (int level : levels) {
    const PerLevel& p = per[size_t(level)];
    double n = double(p.whole.size());
    Figures w = Summarise(p.whole), d = Summarise(p.draw);
    const QualityStep& q = ladder[size_t(level)];
    std::string buf;
    std::printf(
        "level %d  scene %3d%%  %-12s %-11s  frame %.1f/%.1f/%.1f ms (min/median/max)  %.0f/%.0f/%.0f fps  "
        "drawing median %.1f ms  cpu %.1f ms/frame  %.0f triangles  %.0f calls\n",
        level, int(q.sceneScale * 100 + 0.5f), ShadowText(q, &buf),
        q.lowDetail ? "low detail" : q.simpleCasters ? "low casters" : "full detail", w.min, w.median, w.max,
        1000.0 / w.max, 1000.0 / w.median, 1000.0 / w.min, d.median, p.cpu / n, p.tris / n, p.calls / n);
  }
  LevelManager* one = RoundOne();
  if (!one || one->roundDecided) std::printf("(round one ended during the measurement)\n");
  renderer.Uninstall();
  renderer.Shutdown();
  return 0;
}

int Window(uint64_t seed, double seconds) {
  test::HeadlessGame g(seed, "sb_bench_game_frames", Autoplay());
  Renderer renderer;
  if (!StartDrawing(g, renderer, false, 1.0)) return 1;
  renderer.InstallEventPump(g.engine);
  auto start = Clock::now(), last = start;
  double nextReport = 1.0, elapsed = 0;
  int framesThisSecond = 0;
  double frameMs = 0, drawMs = 0;
  while (elapsed < seconds) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    elapsed = std::chrono::duration<double>(now - start).count();
    auto f0 = Clock::now();
    g.engine.Frame(dt);
    frameMs += MsSince(f0);
    drawMs += renderer.Stats().totalMs;
    ++framesThisSecond;
    if (elapsed >= nextReport) {
      const RenderStats& st = renderer.Stats();
      LevelManager* one = RoundOne();
      std::printf("t %4.0f s  level %d  scene %3d%%  %3d fps  average %.2f ms  (frame %.1f ms, drawing %.1f)  %d triangles%s\n",
                  elapsed, st.qualityLevel, int(st.renderScale * 100 + 0.5f), framesThisSecond, st.frameAverageMs,
                  frameMs / framesThisSecond, drawMs / framesThisSecond, st.triangles,
                  one && !one->roundDecided ? "" : "  (round one over)");
      frameMs = drawMs = 0;
      std::fflush(stdout);
      framesThisSecond = 0;
      nextReport += 1.0;
    }
  }
  renderer.Uninstall();
  renderer.Shutdown();
  return 0;
}

}  // namespace
}  // namespace sb::game

int main(int argc, char** argv) {
  sb::bench::UseBuiltAssets();
  uint64_t seed = 3;
  int frames = 120;
  double window = 0;
  int only = -1;
  double dt = 1.0 / 60;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (!std::strcmp(argv[i], "--levels")) frames = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--window")) window = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--level")) only = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--dt")) dt = std::max(1e-3, std::atof(argv[i + 1]));
  }
  return window > 0 ? sb::game::Window(seed, window) : sb::game::Levels(seed, frames, only, dt);
}
