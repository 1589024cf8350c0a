// One offscreen frame at 540x960 of a round-one-sized scene on whatever GL the machine has
// (llvmpipe here): 20 fighters (half skinned), 40 tiles, 100 props, water, sky, shadows,
// particles and two UI panels' worth of quads. Reports milliseconds per frame (GPU finished)
// and the share of it spent in our own CPU code (gathering, sorting, building vertex data).
//
//   bench_render                      run the benchmark
//   bench_render --shot FILE          write a PNG of the benchmark scene
//   bench_render --demo-shot FILE     write a PNG of BuildRenderDemo after one second
//   bench_render --cpu-frames N       N frames; wall and all-thread CPU time per frame
//   bench_render --levels N           N frames at each rung of the quality ladder
//   bench_render --window S           S seconds in a real window (needs a display, e.g. under
//                                     xvfb-run) with adaptive quality: where the governor goes
// Environment: SB_RENDER_SCALE, SB_SHADOW_SIZE override the device's picks; SB_RENDER_QUALITY=N
// pins quality level N;
// SB_BENCH_OFF=shadows,water,sky,fx,ui,meshes leaves parts out to see what they cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>

#include "engine/render/render.h"

namespace sb {
namespace {

// A capsule bent by two bones (hips and chest), like a fighter's skinned body.
std::shared_ptr<MeshData> SkinnedBody() {
  auto m = std::make_shared<MeshData>(*MakeCapsule(0.42f, 1.3f, 16, 4));
  for (const Vec3& p : m->positions) {
    float w = Clamp01((p.y + 0.3f) / 0.6f);
    m->joints.push_back({0, 1, 0, 0});
    m->weights.push_back({1.0f - w, w, 0, 0});
  }
  return m;
}

void BuildBenchScene(Engine& e) {
  Object* sun = e.Create("Sun");
  sun->SetEuler({45, 65, 0});
  sun->Add<DirectionalLight>();
  e.Create("Ambient")->Add<SceneAmbient>();
  e.Create("Sky")->Add<SkyDome>();
  Object* cam = e.Create("Camera");
  cam->SetPosition({0, 17, -19});
  cam->LookAt({0, 0, 1.5f});
  cam->Add<Camera>()->fieldOfView = 50;
  auto* water = e.Create("Water")->Add<WaterSurface>();
  water->GetObject()->SetPosition({0, -0.35f, 0});
  water->foam.push_back({0, 0, 8.2f});

  auto tile = MakeRoundedBox({1.9f, 0.5f, 1.9f}, 0.18f, 2);
  int tiles = 0;
  for (int z = -4; z < 4 && tiles < 40; ++z)
    for (int x = -5; x < 5 && tiles < 40; ++x) {
      float cx = x * 2.0f + 1.0f, cz = z * 2.0f + 1.0f;
      if (cx * cx + cz * cz > 8.2f * 8.2f) continue;
      Object* t = e.Create("Tile");
      t->SetPosition({cx, -0.1f, cz});
      auto* r = t->Add<MeshRenderer>();
      r->mesh = tile;
      r->material = MakeMaterial(((x + z) & 1) ? Color::Hex(0x7ed957) : Color::Hex(0x5cc94a));
      ++tiles;
    }
  std::shared_ptr<MeshData> props[] = {MakeCylinder(0.3f, 0.6f, 16), MakeRoundedBox({0.6f, 0.6f, 0.6f}, 0.08f, 2),
                                       MakeSphere(0.3f, 12, 8), MakeCone(0.3f, 0.8f, 16)};
  for (int i = 0; i < 100; ++i) {
    float a = i * 2.39996f, rad = 2.0f + std::fmod(i * 0.77f, 6.0f);
    Object* p = e.Create("Prop");
    p->SetPosition({std::cos(a) * rad, 0.45f, std::sin(a) * rad});
    auto* r = p->Add<MeshRenderer>();
    r->mesh = props[i % 4];
    r->material = MakeMaterial(Color::Hex(0xff7a59 + uint32_t(i) * 0x0a0b03 % 0x505050));
  }
  auto body = MakeCapsule(0.42f, 1.3f, 16, 4);
  auto skinned = SkinnedBody();
  auto head = MakeSphere(0.36f, 16, 10);
  for (int i = 0; i < 20; ++i) {
    float a = i * 2 * kPi / 20;
    Object* f = e.Create("Fighter");
    f->SetPosition({std::cos(a) * 5.0f, 0.15f, std::sin(a) * 5.0f});
    Object* b = e.Create("Body", f);
    b->SetLocalPosition({0, 0.65f, 0});
    auto mat = MakeMaterial(Color::Hex(i % 2 ? 0xff4d4d : 0x4da6ff));
    if (i % 2) {
      Object* hips = e.Create("Hips", f);
      Object* chest = e.Create("Chest", hips);
      hips->SetLocalPosition({0, 0.65f, 0});
      chest->SetLocalEuler({0, 0, 15});
      auto* s = b->Add<SkinnedMeshRenderer>();
      s->mesh = skinned;
      s->material = mat;
      s->bones = {hips, chest};
      s->inverseBind = {Mat4::Identity(), Mat4::Identity()};
    } else {
      auto* r = b->Add<MeshRenderer>();
      r->mesh = body;
      r->material = mat;
    }
    Object* h = e.Create("Head", f);
    h->SetLocalPosition({0, 1.55f, 0});
    auto* hr = h->Add<MeshRenderer>();
    hr->mesh = head;
    hr->material = MakeMaterial(Color::Hex(0xffd9b8));
    Object* ring = e.Create("Ring");
    ring->SetPosition(f->Position() + Vec3{0, 0.17f, 0});
    auto* sp = ring->Add<WorldSprite>();
    sp->texture = BuiltinTextures::Ring().id;
    sp->size = {1.5f, 1.5f};
  }
  void (*presets[])(ParticleSystem&) = {ParticlePresets::Explosion, ParticlePresets::Splash, ParticlePresets::Confetti,
                                        ParticlePresets::Sparkles, ParticlePresets::Trail};
  for (int i = 0; i < 5; ++i) {
    Object* o = e.Create("Fx");
    o->SetPosition({-4.0f + i * 2.0f, 1.0f, 0});
    auto* ps = o->Add<ParticleSystem>();
    presets[i](*ps);
    ps->loop = true;
    ps->rate = std::max(ps->rate, 30.0f);
    ps->endAction = ParticleEnd::None;
  }
}

// Two panels: a backing, a title bar, buttons and about 300 glyph quads.
void BuildUiQuads() {
  UiDrawList& ui = FrameUiDrawList();
  static TextureHandle glyphs = Textures::Create(ImageData{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)});
  for (int p = 0; p < 2; ++p) {
    float y0 = p == 0 ? 40.0f : 620.0f;
    ui.AddQuad({30, y0}, {510, y0 + 280}, {0, 0}, {1, 1}, Color::Hex(0x2a3350, 0.85f), 0);
    ui.AddQuad({30, y0}, {510, y0 + 50}, {0, 0}, {1, 1}, Color::Hex(0xffc93c), 0);
    for (int b = 0; b < 3; ++b) ui.AddQuad({60.0f + b * 150, y0 + 200}, {180.0f + b * 150, y0 + 260}, {0, 0}, {1, 1}, Color::Hex(0x5ce65c), 0);
    ui.PushClip(30, y0 + 60, 480, 130);
    for (int g = 0; g < 150; ++g) {
      float x = 40.0f + (g % 30) * 15.0f, y = y0 + 70.0f + (g / 30) * 22.0f;
      ui.AddQuad({x, y}, {x + 12, y + 18}, {0, 0}, {0.2f, 0.3f}, Color::White(), glyphs.id);
    }
    ui.PopClip();
  }
}

struct Setup {
  Engine engine{1};
  Renderer renderer;
  bool ok = false;
  std::string error;
  explicit Setup(bool window = false) {
    RenderConfig cfg;
    cfg.offscreen = !window;
    cfg.resizable = false;
    if (const char* sz = std::getenv("SB_SHADOW_SIZE")) cfg.shadowMapSize = std::atoi(sz);
    if (const char* rs = std::getenv("SB_RENDER_SCALE")) cfg.renderScale = float(std::atof(rs));
    ok = renderer.Init(cfg, &error);
    if (ok) BuildBenchScene(engine);
    // Switches to see where the time goes: SB_BENCH_OFF=shadows,water,sky,fx,ui,meshes
    const char* off = std::getenv("SB_BENCH_OFF");
    std::string o = off ? off : "";
    if (o.find("shadows") != std::string::npos) DirectionalLight::Active()->shadows = false;
    if (o.find("water") != std::string::npos) engine.FindComponent<WaterSurface>()->SetEnabled(false);
    if (o.find("sky") != std::string::npos) engine.FindComponent<SkyDome>()->SetEnabled(false);
    if (o.find("fx") != std::string::npos) {
      for (auto* p : engine.FindComponents<ParticleSystem>()) p->SetEnabled(false);
      for (auto* p : engine.FindComponents<WorldSprite>()) p->SetEnabled(false);
    }
    if (o.find("meshes") != std::string::npos)
      for (auto* p : engine.FindComponents<MeshRenderer>()) p->SetEnabled(false);
    noUi = o.find("ui") != std::string::npos;
  }
  bool noUi = false;
};

void BM_RenderFrame(benchmark::State& state) {
  Setup s;
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  // Warm up: uploads, shader variants.
  for (int i = 0; i < 10; ++i) {
    s.engine.Frame(1.0 / 60);
    BuildUiQuads();
    s.renderer.RenderFrame(s.engine);
    s.renderer.Finish();
  }
  double prep = 0, total = 0;
  int frames = 0;
  for (auto _ : state) {
    s.engine.Frame(1.0 / 60);  // simulation (particles, sky) is part of a frame too
    if (!s.noUi) BuildUiQuads();
    auto t0 = std::chrono::steady_clock::now();
    s.renderer.RenderFrame(s.engine);
    s.renderer.Finish();
    auto t1 = std::chrono::steady_clock::now();
    prep += s.renderer.Stats().prepareMs;
    total += std::chrono::duration<double, std::milli>(t1 - t0).count();
    ++frames;
  }
  const RenderStats& st = s.renderer.Stats();
  state.counters["ms_per_frame"] = total / frames;
  state.counters["fps"] = 1000.0 / (total / frames);
  state.counters["our_cpu_ms"] = prep / frames;
  state.counters["our_share_pct"] = 100.0 * prep / total;
  state.counters["render_scale"] = st.renderScale;
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["particles"] = st.particles;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Renders `frames` frames and prints wall time and the CPU time of all threads per frame; the
// CPU figure does not depend on what else the machine is running.
int CpuFrames(int frames) {
  Setup s;
  if (!s.ok) {
    std::fprintf(stderr, "%s\n", s.error.c_str());
    return 1;
  }
  auto frame = [&] {
    s.engine.Frame(1.0 / 60);
    if (!s.noUi) BuildUiQuads();
    s.renderer.RenderFrame(s.engine);
    s.renderer.Finish();
  };
  for (int i = 0; i < 10; ++i) frame();
  auto cpu = CpuMs;
  double c0 = cpu();
  auto t0 = std::chrono::steady_clock::now();
  double prep = 0;
  for (int i = 0; i < frames; ++i) {
    frame();
    prep += s.renderer.Stats().prepareMs;
  }
  double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  double used = cpu() - c0;
  std::printf("frames %d  wall %.2f ms/frame  cpu %.2f ms/frame (all threads)  ours %.3f ms/frame (%.1f%% of cpu)  scale %.2f\n",
              frames, wall / frames, used / frames, prep / frames, 100.0 * prep / used, s.renderer.Stats().renderScale);
  return 0;
}

// Every rung of the ladder in turn, `frames` frames each (after a short warm-up).
int Levels(int frames) {
  Setup s;
  if (!s.ok) {
    std::fprintf(stderr, "%s\n", s.error.c_str());
    return 1;
  }
  auto frame = [&] {
    s.engine.Frame(1.0 / 60);
    if (!s.noUi) BuildUiQuads();
    s.renderer.RenderFrame(s.engine);
    s.renderer.Finish();
  };
  const auto& ladder = s.renderer.QualityLevels();
  for (int level = 0; level < int(ladder.size()); ++level) {
    s.renderer.SetQualityLevel(level);
    for (int i = 0; i < 10; ++i) frame();
    double c0 = CpuMs();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
    const QualityStep& q = ladder[size_t(level)];
    // The stage's fighters have no low-detail twins: the first rungs cost what level 0 does here.
    std::printf("level %d  scene %3d%%  %-22s  %-11s  wall %.2f ms/frame (%.0f fps)  cpu %.2f ms/frame\n", level,
                int(std::lround(q.sceneScale * 100)),
                q.shadowMap ? ("shadow map every " + std::to_string(q.shadowInterval)).c_str() : "blob shadows",
                q.lowDetail ? "low detail" : q.simpleCasters ? "low casters" : "full detail", wall, 1000.0 / wall,
                (CpuMs() - c0) / frames);
  }
  return 0;
}

// The benchmark scene in a real window, paced like the game's own loop (real frame time, the
// renderer's hook drawing and presenting), for `seconds`: the level every second and where the
// governor settles.
int Window(double seconds) {
  Setup s(true);
  if (!s.ok) {
    std::fprintf(stderr, "%s\n", s.error.c_str());
    return 1;
  }
  s.renderer.Install(s.engine);
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now(), last = start;
  double nextReport = 1.0, elapsed = 0;
  int framesThisSecond = 0;
  while (elapsed < seconds) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    elapsed = std::chrono::duration<double>(now - start).count();
    if (!s.noUi) BuildUiQuads();
    s.engine.Frame(dt);
    s.renderer.PumpEvents();
    ++framesThisSecond;
    if (elapsed >= nextReport) {
      const RenderStats& st = s.renderer.Stats();
      std::printf("t %4.0f s  level %d  scene %3d%%  %3d fps  average %.2f ms\n", elapsed, st.qualityLevel,
                  int(std::lround(st.renderScale * 100)), framesThisSecond, st.frameAverageMs);
      std::fflush(stdout);
      framesThisSecond = 0;
      nextReport += 1.0;
    }
  }
  return 0;
}

int Shot(const std::string& path, bool demo) {
  Engine e(1);
  Renderer r;
  RenderConfig c;
  c.offscreen = true;
  std::string err;
  if (!r.Init(c, &err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  if (demo) BuildRenderDemo(e);
  else BuildBenchScene(e);
  r.Install(e);
  for (int i = 0; i < 60; ++i) {
    if (!demo) BuildUiQuads();
    e.Frame(1.0 / 60);
  }
  if (!demo) BuildUiQuads();
  r.RenderFrame(e);
  if (!r.SaveScreenshot(path, &err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace sb

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--shot")) return sb::Shot(argv[i + 1], false);
    if (!std::strcmp(argv[i], "--demo-shot")) return sb::Shot(argv[i + 1], true);
    if (!std::strcmp(argv[i], "--cpu-frames")) return sb::CpuFrames(std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--levels")) return sb::Levels(std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--window")) return sb::Window(std::atof(argv[i + 1]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
