// Physics and navigation costs per frame: one physics step of a round-one sized scene, a crowd
// update of 20 agents, both together through the engine's frame, and navigation mesh rebuilds.
// Goal: step + crowd under 0.5 ms a frame on one core; a rebuild of a 60 x 60 arena with 100
// obstacles under 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"

namespace sb {
namespace {

// Runs forward and slowly turns, the way fighters move their own objects every frame.
class Circler : public ComponentOf<Circler> {
 public:
  float speed = 4;
  float turn = 40;
  void Update() override {
    float dt = GameTime().deltaTime;
    Obj().Rotate({0, turn * dt, 0}, true);
    Obj().SetPosition(Obj().Position() + Obj().Forward() * speed * dt);
    if (auto* rb = Get<RigidBody>()) rb->SetAngularVelocity({});
  }
};

// Sweeps back and forth (kinematic hazards and rails).
class Sweeper : public ComponentOf<Sweeper> {
 public:
  Vec3 centre;
  float phase = 0;
  void Update() override {
    phase += GameTime().deltaTime;
    Obj().SetPosition(centre + Vec3{std::sin(phase) * 4, 0, 0});
  }
};

struct Scene {
  Engine engine{11};
  PhysicsWorld* world = nullptr;
  NavWorld* nav = nullptr;
  Object* arena = nullptr;
  std::vector<Object*> fighters;
  std::vector<NavAgent*> agents;

  Scene() {
    Log::Of(engine).SetToStderr(false);
    world = &PhysicsWorld::Install(engine);
    nav = &NavWorld::Install(engine);
    arena = engine.Create("Arena");
  }

  // cols x rows tiles of `size` on the walkable layer, centred on the origin.
  void Tiles(int cols, int rows, float size) {
    for (int i = 0; i < cols; ++i)
      for (int j = 0; j < rows; ++j) {
        Object* t = engine.Create("Tile", arena);
        t->SetLayer(kWalkableLayer);
        t->SetPosition({(i - cols * 0.5f + 0.5f) * size, -0.5f, (j - rows * 0.5f + 0.5f) * size});
        t->Add<BoxCollider>()->SetSize({size, 1, size});
      }
  }
  void Obstacles(int n, float span) {
    Random& r = engine.Rand();
    for (int i = 0; i < n; ++i) {
      Object* b = engine.Create("Prop", arena);
      b->SetPosition({r.Range(-span, span), 1, r.Range(-span, span)});
      b->SetEuler({0, r.Range(0.0f, 90.0f), 0});
      if (i % 3 == 0) {
        b->Add<CapsuleCollider>()->SetRadius(0.6f);
      } else {
        b->Add<BoxCollider>()->SetSize({r.Range(0.8f, 2.5f), 2, r.Range(0.8f, 2.5f)});
      }
    }
  }
  Object* Fighter(Vec3 at, bool withAgent) {
    Object* f = engine.Create("Fighter");
    f->SetPosition(at);
    auto* c = f->Add<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(1.8f);
    c->SetCenter({0, 0.9f, 0});
    f->Add<RigidBody>()->SetFreezeRotation(true);
    if (withAgent) {
      auto* a = f->Add<NavAgent>();
      a->speed = 3;
      agents.push_back(a);
    } else {
      auto* run = f->Add<Circler>();
      run->turn = 30.0f + float(fighters.size() % 5) * 10.0f;
    }
    fighters.push_back(f);
    return f;
  }
  void Sweepers(int n) {
    for (int i = 0; i < n; ++i) {
      Object* s = engine.Create("Sweeper");
      s->Add<SphereCollider>()->SetRadius(0.6f);
      s->Add<RigidBody>()->SetKinematic(true);
      auto* sw = s->Add<Sweeper>();
      sw->centre = {float(i % 5) * 3 - 6, 0.6f, float(i / 5) * 6 - 3};
      sw->phase = float(i);
    }
  }
  // Round-one sized: 40 tiles (8 x 5 of 2.5 m), 20 fighters, 10 kinematic spheres.
  void RoundOne(bool agentsDrive) {
    Tiles(8, 5, 2.5f);
    Sweepers(10);
    for (int i = 0; i < 20; ++i) Fighter({float(i % 5) * 3.0f - 6, 0, float(i / 5) * 2.4f - 3.6f}, agentsDrive);
  }
  void Roam() {
    Random& r = engine.Rand();
    for (NavAgent* a : agents) {
      if (!a->HasDestination() || a->Arrived())
        a->SetDestination({r.Range(-9.0f, 9.0f), 0, r.Range(-5.5f, 5.5f)});
      else
        a->SetDestination(a->Destination());  // the fighters set it every frame
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Scene s;
  s.RoundOne(false);
  for (int i = 0; i < 60; ++i) s.engine.Frame(1.0 / 60.0);  // settle
  for (auto _ : state) {
    state.PauseTiming();
    // The frame's own movement (fighters and sweepers write their transforms) is not physics.
    for (Object* f : s.fighters) {
      Circler* c = f->Get<Circler>();
      c->Update();
      if (f->Position().y < -5 || std::fabs(f->Position().x) > 9) {
        f->SetPosition({0, 0.1f, 0});
        f->Get<RigidBody>()->SetVelocity({});
      }
    }
    state.ResumeTiming();
    s.world->Step(1.0f / 60.0f);
  }
  state.counters["pairs"] = double(s.world->TouchingPairs());
  state.counters["objects"] = double(s.world->ObjectCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdate(benchmark::State& state) {
  Scene s;
  s.RoundOne(true);
  s.arena->Add<NavSurface>();
  for (int i = 0; i < 30; ++i) {
    s.Roam();
    s.engine.Frame(1.0 / 60.0);
  }
  for (auto _ : state) {
    s.Roam();
    s.nav->Update(1.0f / 60.0f);
  }
  state.counters["agents"] = double(s.nav->AgentCount());
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond);

// The whole frame of a round: 20 agent-driven fighters, tiles, sweepers, the engine's frame.
void BM_RoundFrame(benchmark::State& state) {
  Scene s;
  s.RoundOne(true);
  s.arena->Add<NavSurface>();
  for (int i = 0; i < 30; ++i) {
    s.Roam();
    s.engine.Frame(1.0 / 60.0);
  }
  for (auto _ : state) {
    s.Roam();
    s.engine.Frame(1.0 / 60.0);
  }
}
BENCHMARK(BM_RoundFrame)->Unit(benchmark::kMicrosecond);

void BM_NavRebuild(benchmark::State& state) {
  Scene s;
  const int side = int(state.range(0));     // metres
  const int obstacles = int(state.range(1));
  int tiles = side / 2;
  s.Tiles(tiles, tiles, 2.0f);
  s.Obstacles(obstacles, side * 0.5f - 2);
  auto* surface = s.arena->Add<NavSurface>();
  // One prop comes and goes between builds, so every build is a real one (as when tiles vanish).
  Object* prop = s.arena->Child(s.arena->ChildCount() - 1);
  for (auto _ : state) {
    prop->SetActive(!prop->ActiveSelf());
    surface->Rebuild();
  }
  state.counters["polys"] = double(s.nav->PolygonCount());
  state.counters["builds"] = double(surface->BuildCount());
}
BENCHMARK(BM_NavRebuild)->Args({20, 10})->Args({60, 100})->Unit(benchmark::kMillisecond);

// Several fighters asking for a rebuild of unchanged ground: the geometry is gathered and
// compared, no build is made.
void BM_NavRebuildUnchanged(benchmark::State& state) {
  Scene s;
  s.Tiles(30, 30, 2.0f);
  s.Obstacles(100, 28);
  auto* surface = s.arena->Add<NavSurface>();
  for (auto _ : state) surface->Rebuild();
  state.counters["builds"] = double(surface->BuildCount());
}
BENCHMARK(BM_NavRebuildUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sb

BENCHMARK_MAIN();
