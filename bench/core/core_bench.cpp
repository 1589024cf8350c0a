// Per-frame cost of the engine core. Each benchmark builds its scene once, then times
// Engine::Frame at 60 fps (or one clone), so the figures are the core's own overhead:
//   2,000 objects with one updating component, 1,000 waiting tasks, 500 running tweens,
//   cloning a 50-object template, and a round-one-sized scene (300 objects, 100 tasks,
//   50 tweens) whose goal is under 0.1 ms a frame on one core.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"

namespace {

using namespace sb;

constexpr double kFrame = 1.0 / 60.0;

// A typical light update: drift along a direction.
class Drifter : public ComponentOf<Drifter> {
 public:
  Vec3 velocity{0.1f, 0, 0.2f};
  void Update() override {
    Object& o = Obj();
    o.SetLocalPosition(o.LocalPosition() + velocity * GameTime().deltaTime);
  }
};

// A component that only owns tasks.
class Owner : public ComponentOf<Owner> {};

// A template part with references into its own subtree (re-pointed by every clone).
class Part : public ComponentOf<Part> {
 public:
  ObjRef root, sibling;
  int value = 3;
};

Task WaitLong() { co_await Wait{1e6f}; }
Task TickForever(int* ticks) {
  for (;;) {
    co_await NextFrame();
    ++*ticks;
  }
}
Task WaitShortLoop(int* ticks) {
  for (;;) {
    co_await Wait{0.25f};
    ++*ticks;
  }
}

void Quiet(Engine& e) { Log::Of(e).SetToStderr(false); }

void BM_UpdateObjects(benchmark::State& state) {
  Engine e(1);
  Quiet(e);
  const int n = int(state.range(0));
  Object* root = e.Create("root");
  for (int i = 0; i < n; ++i) e.Create("o", root)->Add<Drifter>();
  e.Frame(kFrame);
  for (auto _ : state) e.Frame(kFrame);
  state.counters["objects"] = n;
}
BENCHMARK(BM_UpdateObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_WaitingTasks(benchmark::State& state) {
  Engine e(1);
  Quiet(e);
  const int n = int(state.range(0));
  Owner* owner = e.Create("owner")->Add<Owner>();
  for (int i = 0; i < n; ++i) (void)owner->StartTask(WaitLong());
  e.Frame(kFrame);
  for (auto _ : state) e.Frame(kFrame);
  state.counters["tasks"] = double(e.TaskCount());
}
BENCHMARK(BM_WaitingTasks)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TasksResumingEveryFrame(benchmark::State& state) {
  Engine e(1);
  Quiet(e);
  const int n = int(state.range(0));
  int ticks = 0;
  Owner* owner = e.Create("owner")->Add<Owner>();
  for (int i = 0; i < n; ++i) (void)owner->StartTask(TickForever(&ticks));
  e.Frame(kFrame);
  for (auto _ : state) e.Frame(kFrame);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TasksResumingEveryFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RunningTweens(benchmark::State& state) {
  Engine e(1);
  Quiet(e);
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    Object* o = e.Create("t");
    Tweens::MoveLocal(o, {float(i), 1, 0}, 1.0f + 0.001f * i).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
  }
  e.Frame(kFrame);
  for (auto _ : state) e.Frame(kFrame);
  state.counters["tweens"] = double(e.TweenCount());
}
BENCHMARK(BM_RunningTweens)->Arg(500)->Unit(benchmark::kMicrosecond);

// A 50-object template: a root, 7 branches of 7 leaves; every object carries a Part whose
// references point at the root and at a sibling.
Object* MakeTemplate(Engine& e) {
  Object* tpl = e.CreateTemplate("fighter");
  tpl->Add<Part>()->root = tpl;
  for (int b = 0; b < 7; ++b) {
    Object* branch = e.Create("branch", tpl);
    Part* bp = branch->Add<Part>();
    bp->root = tpl;
    Object* prev = branch;
    for (int l = 0; l < 6; ++l) {
      Object* leaf = e.Create("leaf", branch);
      Part* p = leaf->Add<Part>();
      p->root = tpl;
      p->sibling = prev;
      prev = leaf;
    }
  }
  return tpl;
}

// Clones into a live scene of `background` objects; clones are destroyed at the end of each
// frame, so a clone's full life is measured (creation, placement, wake-up, teardown).
void BM_CloneTemplate50(benchmark::State& state) {
  Engine e(1);
  Quiet(e);
  Object* tpl = MakeTemplate(e);
  Object* bg = e.Create("background");
  for (int i = 0; i < state.range(0); ++i) e.Create("o", bg)->Add<Drifter>();
  int clones = 0;
  for (auto _ : state) {
    Object* c = e.CloneAt(tpl, {1, 0, 1});
    e.Destroy(c);
    if (++clones % 8 == 0) e.Frame(kFrame);
  }
  state.counters["objects"] = 50;
}
BENCHMARK(BM_CloneTemplate50)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// About the size of round one: 300 objects (8 fighters of 20 parts, arena props, panels),
// 100 tasks (directors' waits and per-frame loops), 50 tweens (UI pulses, pickups bobbing).
void BM_RoundOneScene(benchmark::State& state) {
  Engine e(1);
  Quiet(e);
  int ticks = 0;
  Object* arena = e.Create("arena");
  for (int f = 0; f < 8; ++f) {
    Object* fighter = e.Create("fighter", arena);
    fighter->Add<Drifter>();
    for (int p = 0; p < 19; ++p) e.Create("part", fighter);
  }
  Object* props = e.Create("props", arena);
  for (int i = 0; i < 60; ++i) {
    Object* prop = e.Create("prop", props);
    if (i % 2 == 0) prop->Add<Drifter>();
  }
  Object* ui = e.Create("canvas");
  std::vector<Object*> pulsing;
  for (int i = 0; i < 78; ++i) {
    Object* panel = e.Create("panel", ui);
    if (i >= 10) panel->SetActive(i % 3 != 0);
    pulsing.push_back(panel);
  }
  Owner* director = e.Create("GameManager")->Add<Owner>();
  for (int i = 0; i < 40; ++i) (void)director->StartTask(TickForever(&ticks));
  for (int i = 0; i < 40; ++i) (void)director->StartTask(WaitShortLoop(&ticks));
  for (int i = 0; i < 20; ++i) (void)director->StartTask(WaitLong());
  for (int i = 0; i < 50; ++i)
    Tweens::Scale(pulsing[size_t(i)], 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  e.Frame(kFrame);
  for (auto _ : state) e.Frame(kFrame);
  state.counters["objects"] = double(e.ObjectCount());
  state.counters["tasks"] = double(e.TaskCount());
  state.counters["tweens"] = double(e.TweenCount());
}
BENCHMARK(BM_RoundOneScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
