// Whole headless matches with the built-in player, at 60 frames a second, as fast as one core runs
// them (pin it: taskset -c 3 build/bench/bench_match).
//   BM_Match                 the stage: round one on the island (60 s of bomb tag) and, after a
//                            won round one, punch-all to its end, with physics, navigation,
//                            animation and the full fighter logic, no menus
//   BM_GameSceneMatch/GAME   the real game scene as the runner builds it headless (every panel,
//                            three arenas, the show, the wheel, every built second-round game),
//                            one match from the boot scene to the reload that ends it, with GAME
//                            as round two (--round-two GAME); one benchmark per built game
// Reported: simulated seconds per wall second ("x_realtime", and for the game scene per part of
// the match), wall milliseconds per frame, and how many matches reached and won round two.
#include <benchmark/benchmark.h>

#include <time.h>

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
#include "game/arena/match_stage.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/punchall_autoplay.h"
#include "game/minigames/punchall/punchall_stage.h"
#include "game/minigames/registry.h"
#include "game/shell/game_manager.h"
#include "tests/game/scenes/headless_game.h"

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
  Log::Of(engine).SetToStderr(false);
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

// A moment of the run: the wall clock and this thread's CPU clock (on a busy shared machine the
// CPU figures show what one core really does, the wall figures what a player's device would see).
struct Stamp {
  double wall = 0, cpu = 0;
  static Stamp Now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9};
  }
};

// Simulated, wall and CPU seconds of one stretch of a match.
struct Stretch {
  double simulated = 0, wall = 0, cpu = 0;
  void Add(double sim, Stamp from, Stamp to) {
    simulated += sim;
    wall += to.wall - from.wall;
    cpu += to.cpu - from.cpu;
  }
  void Add(const Stretch& o) {
    simulated += o.simulated;
    wall += o.wall;
    cpu += o.cpu;
  }
  double Rate() const { return wall > 0 ? simulated / wall : 0; }
  double CpuRate() const { return cpu > 0 ? simulated / cpu : 0; }
};

struct SceneMatch {
  Stretch roundOne, roundTwo, match;
  uint64_t frames = 0;
  bool reachedRoundTwo = false, wonRoundTwo = false;
};

// One match of the game scene: boot, menu, round one, the show and the wheel, round two, the
// result and what follows, until the game scene reloads (or a lost round one's retry reloads it).
SceneMatch PlaySceneMatch(uint64_t seed, GameType game) {
  SceneMatch r;
  test::HeadlessGameConfig config;
  config.autoplay = true;
  config.options.roundTwo = game;
  config.drawUi = false;  // as the headless runner: no window, no UI draw lists
  test::HeadlessGame g(seed, "sb_bench_match", config);
  int loads = 0;
  g.engine.onSceneLoaded = [&](int index) { loads += index == kGameScene; };
  auto now = [&] { return g.engine.GetTime().unscaledTime; };
  Stamp t0 = Stamp::Now();
  g.Start();
  uint64_t f0 = g.engine.GetTime().frame;
  // Marks of the match: round one decided, round two released, round two's result on screen.
  double oneEnd = -1, twoStart = -1, twoEnd = -1;
  Stamp wOneEnd, wTwoStart, wTwoEnd;
  while (loads < 2 && now() < 600) {
    g.Frame();
    GameManager* gm = GameManager::Instance();
    if (!gm) continue;
    if (oneEnd < 0) {
      auto* one = dynamic_cast<LevelManager*>(gm->GetCurrentLevelManager());
      if (one && one->roundDecided) {
        oneEnd = now();
        wOneEnd = Stamp::Now();
      }
    }
    if (twoStart < 0 && gm->currentGame != GameType::none) {
      size_t i = size_t(RoundTwoIndexOf(gm->currentGame));
      if (i < gm->roundTwoDirectors.size() && gm->roundTwoDirectors[i] && gm->roundTwoDirectors[i]->startGame) {
        twoStart = now();
        wTwoStart = Stamp::Now();
      }
    }
    if (twoStart >= 0 && twoEnd < 0) {
      bool won = (gm->levelCompletePanelRoundTwo && gm->levelCompletePanelRoundTwo->ActiveSelf()) ||
                 (gm->levelCompletePanelCircleOfImmunity && gm->levelCompletePanelCircleOfImmunity->ActiveSelf());
      bool lost = gm->levelFailedPanel && gm->levelFailedPanel->ActiveSelf();
      if (won || lost) {
        twoEnd = now();
        wTwoEnd = Stamp::Now();
        r.wonRoundTwo = won;
      }
    }
  }
  r.frames = g.engine.GetTime().frame - f0;
  r.match.Add(now(), t0, Stamp::Now());
  if (oneEnd >= 0) r.roundOne.Add(oneEnd, t0, wOneEnd);
  r.reachedRoundTwo = twoStart >= 0;
  if (twoStart >= 0 && twoEnd >= 0) r.roundTwo.Add(twoEnd - twoStart, wTwoStart, wTwoEnd);
  return r;
}

void BM_GameSceneMatch(benchmark::State& state, GameType game) {
  uint64_t seed = 1;
  Stretch one, two, match;
  uint64_t frames = 0;
  int reached = 0, won = 0;
  for (auto _ : state) {
    SceneMatch r = PlaySceneMatch(seed++, game);
    one.Add(r.roundOne);
    two.Add(r.roundTwo);
    match.Add(r.match);
    frames += r.frames;
    reached += r.reachedRoundTwo;
    won += r.wonRoundTwo;
  }
  state.counters["x_realtime_round_one"] = one.Rate();
  state.counters["x_realtime_round_two"] = two.Rate();
  state.counters["x_realtime_match"] = match.Rate();
  state.counters["x_cpu_round_two"] = two.CpuRate();
  state.counters["x_cpu_match"] = match.CpuRate();
  state.counters["ms_per_frame"] = frames ? match.wall * 1000.0 / double(frames) : 0;
  state.counters["reached_round_two"] = reached;
  state.counters["won_round_two"] = won;
}

}  // namespace
}  // namespace sb::game

int main(int argc, char** argv) {
  sb::bench::UseBuiltAssets();
  // One game-scene benchmark for every second-round game that is built.
  for (const sb::game::RoundTwoGame& g : sb::game::RoundTwoGames()) {
    if (!g.build) continue;
    std::string name = "BM_GameSceneMatch/" + std::string(g.traceName);
    benchmark::RegisterBenchmark(name.c_str(), sb::game::BM_GameSceneMatch, g.type)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
