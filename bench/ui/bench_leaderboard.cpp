// A scrolling frame of the leaderboard screen's world board with 500 rows: the UI's layout, event
// and draw-list passes and the row window moving with the list, as the game runs them each frame
// (no GPU: the draw list is built but not drawn). "Culled" is the screen as built; "AllRows" keeps
// every row active, for comparison. Goal: a scroll frame under a millisecond on one core (the
// time column is per frame), so the list scrolls smoothly on a phone.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/scenes/leaderboard_scene.h"

namespace sb::game {
namespace {

void ScrollFrames(benchmark::State& state, bool cull) {
  Engine engine(1);
  SetScreenSize(engine, {540, 960});
  Log::Of(engine).SetToStderr(false);
  Ui::Install(engine);
  Ui::SetDrawing(true);
  Object* canvas = UiBuild::CanvasRoot(engine, "UI", 0);
  LeaderboardSceneOptions options;
  options.rows = {{21, 100, 500}};
  LeaderboardPanel built = BuildLeaderboardPanel(canvas, options);
  built.panel->SetActive(true);
  built.controller->WorldButton();
  Object* list = built.controller->worldPanel->FindDeep("List");
  ScrollView* sv = list->Get<ScrollView>();
  if (!cull) {
    list->Get<ScrolledRowsCuller>()->SetEnabled(false);
    for (Object* row : sv->content->Obj().Children()) row->SetActive(true);
  }
  engine.Frame(1.0 / 60.0);
  const float step = 37;  // canvas units a frame: a brisk fling
  float offset = 0;
  size_t vertices = 0;
  for (auto _ : state) {
    offset += step;
    if (offset > sv->MaxOffset().y) offset = 0;
    sv->SetOffset({0, offset});
    engine.Frame(1.0 / 60.0);
    vertices = FrameUiDrawList().Vertices().size();
  }
  state.counters["ui_vertices"] = double(vertices);
  Ui::SetDrawing(false);
  Ui::Uninstall();
}

void BM_LeaderboardScroll500Culled(benchmark::State& state) { ScrollFrames(state, true); }
void BM_LeaderboardScroll500AllRows(benchmark::State& state) { ScrollFrames(state, false); }
BENCHMARK(BM_LeaderboardScroll500Culled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeaderboardScroll500AllRows)->Unit(benchmark::kMicrosecond);

// Building the screen (it is part of every game scene load) and one opening (three boards made).
void BM_LeaderboardBuild(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine(1);
    Log::Of(engine).SetToStderr(false);
    Object* canvas = UiBuild::CanvasRoot(engine, "UI", 0);
    benchmark::DoNotOptimize(BuildLeaderboardPanel(canvas).panel);
  }
}
void BM_LeaderboardOpen(benchmark::State& state) {
  Engine engine(1);
  Log::Of(engine).SetToStderr(false);
  Object* canvas = UiBuild::CanvasRoot(engine, "UI", 0);
  LeaderboardPanel built = BuildLeaderboardPanel(canvas);
  for (auto _ : state) {
    built.panel->SetActive(true);
    built.panel->SetActive(false);
  }
}
BENCHMARK(BM_LeaderboardBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardOpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sb::game

BENCHMARK_MAIN();
