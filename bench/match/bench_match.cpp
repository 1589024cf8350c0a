// A whole headless match with the built-in player: round one on the island (60 s of bomb tag)
// and, after a won round one, punch-all to its end, with physics, navigation, animation and the
// full fighter logic at 60 frames a second, as fast as one core runs them. Reported: simulated
// seconds per wall second ("x_realtime"), wall milliseconds per frame, and how many matches
// reached and won punch-all.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/prefs.h"
#include "game/arena/arena_stage.h"
#include "game/arena/match_stage.h"
#include "game/arena/autoplay.h"
#include "game/arena/level_manager.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/punchall_autoplay.h"
#include "game/minigames/punchall/punchall_stage.h"

namespace sb::game {
namespace {

constexpr double kDt = 1.0 / 60.0;

struct MatchResult {
  double simulated = 0;
  double wall = 0;
  uint64_t frames = 0;
  bool reachedRoundTwo = false;
  bool wonRoundTwo = false;
};

MatchResult PlayMatch(uint64_t seed) {
  MatchResult r;
  Engine engine(seed);
  PhysicsWorld::Install(engine);
  NavWorld::Install(engine);
  Input::Install(engine);
  PunchAllStageOptions options;
  options.useAvatarModels = true;
  options.unlockPowerups = true;
  engine.RegisterScene(1, "match", [options](Engine& e) { BuildMatchStage(e, options); });
  engine.LoadScene(1);
  arena::Autoplay::Install(engine);
  auto t0 = std::chrono::steady_clock::now();
  uint64_t f0 = engine.GetTime().frame;
  StartStageRound(engine, seed % 2 == 0, true, kDt);
  LevelManager* one = StageArena();
  double start = engine.GetTime().unscaledTime;
  while (one && !one->roundDecided && engine.GetTime().unscaledTime - start < 70) engine.Frame(kDt);
  if (one && one->playerWon) {
    r.reachedRoundTwo = true;
    engine.SetTimeScale(1);
    StartStagePunchAll(engine, kDt);
    LevelManagerRoundTwo* two = StagePunchAll();
    double s2 = engine.GetTime().unscaledTime;
    while (two && !two->result.Decided() && engine.GetTime().unscaledTime - s2 < 120) engine.Frame(kDt);
    // The end of the round plays out (the dance, the panel).
    double s3 = engine.GetTime().unscaledTime;
    while (engine.GetTime().unscaledTime - s3 < 2) engine.Frame(kDt);
    r.wonRoundTwo = two && two->result.Won();
  }
  auto t1 = std::chrono::steady_clock::now();
  r.simulated = engine.GetTime().unscaledTime;
  r.wall = std::chrono::duration<double>(t1 - t0).count();
  r.frames = engine.GetTime().frame - f0;
  punchall::UninstallAutoplay();
  arena::Autoplay::Uninstall();
  Input::Uninstall();
  return r;
}

void BM_Match(benchmark::State& state) {
  SetLogToStderr(false);
  uint64_t seed = 1;
  double simulated = 0, wall = 0;
  uint64_t frames = 0;
  int reached = 0, won = 0, matches = 0;
  for (auto _ : state) {
    MatchResult r = PlayMatch(seed++);
    simulated += r.simulated;
    wall += r.wall;
    frames += r.frames;
    reached += r.reachedRoundTwo;
    won += r.wonRoundTwo;
    ++matches;
  }
  state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
  state.counters["ms_per_frame"] = frames ? wall * 1000.0 / double(frames) : 0;
  state.counters["sim_s_per_match"] = matches ? simulated / matches : 0;
  state.counters["reached_punchall"] = reached;
  state.counters["won_punchall"] = won;
}
BENCHMARK(BM_Match)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
}  // namespace sb::game

BENCHMARK_MAIN();
