// Whole headless rounds of round one with the built-in player: the three arenas, the stock
// avatar models, physics, navigation, animation and the full fighter logic at 60 frames a
// second, as fast as one core runs them. Reported per round: simulated seconds per wall second
// ("x_realtime") and wall milliseconds per frame ("ms_per_frame"). Goal: at least 200x.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_assets.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "game/arena/arena_stage.h"
#include "game/arena/autoplay.h"
#include "game/arena/level_manager.h"

namespace sb::game {
namespace {

constexpr double kDt = 1.0 / 60.0;

struct RoundResult {
  double simulated = 0;
  double wall = 0;
  uint64_t frames = 0;
  bool won = false;
};

RoundResult PlayRound(int shape, uint64_t seed) {
  RoundResult r;
  Engine engine(seed);
  Log::Of(engine).SetToStderr(false);
  PhysicsWorld::Install(engine);
  NavWorld::Install(engine);
  Input::Install(engine);
  engine.RegisterScene(1, "arena", [shape](Engine& e) { BuildArenaStage(e, shape, true); });
  engine.LoadScene(1);
  arena::Autoplay::Install(engine);
  auto t0 = std::chrono::steady_clock::now();
  uint64_t f0 = engine.GetTime().frame;
  StartStageRound(engine, seed % 2 == 0, true, kDt);
  LevelManager* lm = StageArena();
  double start = engine.GetTime().unscaledTime;
  while (lm && !lm->roundDecided && engine.GetTime().unscaledTime - start < 70) engine.Frame(kDt);
  auto t1 = std::chrono::steady_clock::now();
  r.simulated = engine.GetTime().unscaledTime;
  r.wall = std::chrono::duration<double>(t1 - t0).count();
  r.frames = engine.GetTime().frame - f0;
  r.won = lm && lm->playerWon;
  arena::Autoplay::Uninstall();
  Input::Uninstall();
  return r;
}

void BM_RoundOne(benchmark::State& state) {
  // The profile lives in the platform's in-memory store (no file is touched).
  int shape = int(state.range(0));
  uint64_t seed = 1;
  double simulated = 0, wall = 0;
  uint64_t frames = 0;
  int wins = 0, rounds = 0;
  for (auto _ : state) {
    RoundResult r = PlayRound(shape, seed++);
    simulated += r.simulated;
    wall += r.wall;
    frames += r.frames;
    wins += r.won;
    ++rounds;
  }
  state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
  state.counters["ms_per_frame"] = frames ? wall * 1000.0 / double(frames) : 0;
  state.counters["sim_s_per_round"] = rounds ? simulated / rounds : 0;
  state.counters["wins"] = wins;
}
BENCHMARK(BM_RoundOne)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace sb::game

SB_BENCHMARK_MAIN_WITH_ASSETS()
