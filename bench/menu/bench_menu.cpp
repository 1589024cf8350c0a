// How long the main menu takes to appear: the wall time from the start of a game-scene load (every
// panel, the arenas, the mini-games, the show) to the end of the first frame with the main menu
// shown, headless as the runner builds the game. The goal is under 0.5 s on this machine
// ("menu_ms" below 500). The first load of the process is warmed up outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_assets.h"
#include "engine/core/core.h"
#include "game/scenes/run_flags.h"
#include "game/shell/game_manager.h"
#include "tests/game/scenes/headless_game.h"

namespace sb::game {
namespace {

bool MenuShows() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->startPanel && gm->startPanel->ActiveInHierarchy();
}

void BM_MenuAppears(benchmark::State& state) {
  test::HeadlessGameConfig config;
  PrefWrite tutorialDone;  // straight to the game scene, as for a returning player
  tutorialDone.key = "Tutorial";
  tutorialDone.intValue = 1;
  config.options.prefs.push_back(tutorialDone);
  config.drawUi = true;  // the menu's draw lists are built, as in a window
  test::HeadlessGame g(1, "sb_bench_menu", config);
  g.Start();
  while (!MenuShows() && g.engine.GetTime().unscaledTime < 30) g.Frame();
  double total = 0, worst = 0;
  int runs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    g.engine.LoadScene(kGameScene);
    int frames = 0;
    do {
      g.Frame();
    } while (!MenuShows() && ++frames < 600);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    total += ms;
    worst = std::max(worst, ms);
    ++runs;
  }
  state.counters["menu_ms"] = runs ? total / runs : 0;
  state.counters["worst_menu_ms"] = worst;
}
BENCHMARK(BM_MenuAppears)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace sb::game

SB_BENCHMARK_MAIN_WITH_ASSETS()
