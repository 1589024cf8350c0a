// The quality governor fed made-up frame times (each level costing what a table says, with
// noise), the ladder it walks, and a renderer that must keep its level when it draws offscreen.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace sb {
namespace {

struct Trace {
  std::vector<int> changes;  // the level after each change
  std::vector<double> at;    // when each change happened (ms)
  int finalLevel = 0;
};

// Feeds `seconds` of frames; `cost(level, i)` is the time of frame i at that level.
Trace Simulate(QualityGovernor& g, double seconds, const std::function<double(int, int)>& cost) {
  Trace r;
  for (int i = 0; g.NowMs() < seconds * 1000; ++i) {
    if (g.AddFrame(cost(g.Level(), i))) {
      r.changes.push_back(g.Level());
      r.at.push_back(g.NowMs());
    }
  }
  r.finalLevel = g.Level();
  return r;
}

// Frame cost by level with uniform noise of +-`noise` ms.
std::function<double(int, int)> Model(std::vector<double> mean, double noise, uint64_t seed = 7) {
  auto rng = std::make_shared<Random>(seed);
  return [mean, noise, rng](int level, int) { return mean[size_t(level)] + double(rng->Range(-float(noise), float(noise))); };
}

TEST(QualityGovernor, StepsDownWhileOverBudgetAndStopsAtTheFirstLevelThatFits) {
  struct Case {
    const char* name;
    std::vector<double> cost;
    int settles;
    int changes;
  };
  const Case cases[] = {
      {"fits already", {14, 11, 9, 8, 7}, 0, 0},
      {"one step", {22, 15, 13, 11, 9}, 1, 1},
      {"far over: two steps at once, then one", {30, 26, 21, 16, 12}, 3, 2},
      {"nothing fits: the cheapest", {60, 50, 45, 40, 35}, 4, 2},
  };
  for (const Case& c : cases) {
    QualityGovernor g(5);
    Trace r = Simulate(g, 60, Model(c.cost, 3.0));
    EXPECT_EQ(r.finalLevel, c.settles) << c.name;
    EXPECT_EQ(int(r.changes.size()), c.changes) << c.name << ": straight down, never back";
  }
}

TEST(QualityGovernor, WaitsForAFullSecondBeforeJudging) {
  QualityGovernor g(5);
  double t = 0;
  while (t < 900) {
    EXPECT_FALSE(g.AddFrame(25));
    t += 25;
  }
  EXPECT_EQ(g.Level(), 0);
  EXPECT_EQ(g.AverageMs(), 0) << "no average before a window of frames";
  Trace r = Simulate(g, 2.5, [](int, int) { return 25.0; });
  ASSERT_FALSE(r.changes.empty());
  EXPECT_NEAR(r.at[0], 1000, 60) << "the first step comes once a second of slow frames is in";
}

TEST(QualityGovernor, StepsBackUpOnlyAfterLastingHeadroom) {
  QualityGovernor g(5);
  // A slow patch (another program busy) pushes it down; once frames are cheap again it climbs.
  bool busy = true;
  auto cost = [&](int level, int) { return busy ? 30.0 : 8.0 + level * 0.5; };
  Simulate(g, 20, cost);
  EXPECT_EQ(g.Level(), 4);
  busy = false;
  double calmFrom = g.NowMs();
  Trace r = Simulate(g, 60, cost);
  EXPECT_EQ(r.finalLevel, 0);
  ASSERT_EQ(r.changes.size(), 4u);
  EXPECT_GE(r.at[0] - calmFrom, g.Params().upHoldMs) << "headroom must last before the first step up";
  for (size_t i = 1; i < r.at.size(); ++i)
    EXPECT_GE(r.at[i] - r.at[i - 1], g.Params().windowMs + g.Params().upHoldMs) << "one step at a time";
}

TEST(QualityGovernor, NeverOscillatesOnANoisySeries) {
  // Level 0 averages just under the step-down line and level 1 just over the step-up line,
  // with frame noise far wider than either gap. A level that sits between the lines stays; a
  // borderline one may be left once, and is never flipped back and forth.
  GovernorParams p;
  double down = p.budgetMs * p.downRatio, up = p.budgetMs * p.upRatio;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    QualityGovernor g(3, p);
    Trace r = Simulate(g, 120, Model({down - 0.6, up + 0.6, up - 3}, 6.0, seed));
    EXPECT_LE(r.changes.size(), 1u) << "seed " << seed;
    QualityGovernor between(3, p);
    between.Reset(1);
    r = Simulate(between, 120, Model({down - 0.6, up + 0.6, up - 3}, 6.0, seed));
    EXPECT_TRUE(r.changes.empty()) << "seed " << seed << ": level 1 sits between the lines";
  }
}

TEST(QualityGovernor, ALevelThatAlmostFitsIsRetriedEverMoreRarely) {
  // Level 0 is over budget, level 1 has headroom: it goes down, tries up, fails, goes down...
  QualityGovernor g(2);
  Trace r = Simulate(g, 300, Model({19, 10}, 2.0));
  std::vector<double> ups;
  for (size_t i = 0; i < r.changes.size(); ++i)
    if (r.changes[i] == 0) ups.push_back(r.at[i]);
  ASSERT_GE(ups.size(), 3u);
  EXPECT_LE(ups.size(), 7u) << "at most a handful of tries in five minutes";
  for (size_t i = 2; i < ups.size(); ++i) EXPECT_GT(ups[i] - ups[i - 1], ups[i - 1] - ups[i - 2]) << "try " << i;
  EXPECT_EQ(r.finalLevel, 1);
}

TEST(QualityGovernor, LoadingHitchesAreLeftOut) {
  QualityGovernor g(5);
  // Steady 12 ms frames with a 400 ms scene load every few seconds and single 90 ms stalls.
  Trace r = Simulate(g, 60, [](int, int i) { return i % 300 == 5 ? 400.0 : i % 97 == 0 ? 90.0 : 12.0; });
  EXPECT_TRUE(r.changes.empty());
  EXPECT_NEAR(g.AverageMs(), 12, 0.5);
}

TEST(QualityGovernor, AMachineThatIsAlwaysSlowIsNotMistakenForHitches) {
  QualityGovernor g(5);
  Trace r = Simulate(g, 30, [](int, int) { return 70.0; });
  EXPECT_EQ(r.finalLevel, 4) << "70 ms frames from the start are the machine, not a hitch";
}

TEST(QualityGovernor, APinnedLevelNeverMoves) {
  for (int pin : {0, 2, 4}) {
    QualityGovernor g(5);
    g.Pin(pin);
    Trace r = Simulate(g, 30, [](int, int i) { return (i / 200) % 2 ? 40.0 : 3.0; });
    EXPECT_TRUE(r.changes.empty()) << pin;
    EXPECT_EQ(g.Level(), pin);
    EXPECT_GT(g.AverageMs(), 0) << "still measured for the stats";
  }
  QualityGovernor g(5);
  g.Pin(99);
  EXPECT_EQ(g.Level(), 4) << "clamped to the ladder";
  g.Unpin();
  Simulate(g, 30, [](int, int) { return 5.0; });
  EXPECT_EQ(g.Level(), 0) << "unpinned, it adapts again";
}

TEST(QualityLadder, EachRungIsCheaperThanTheOneBefore) {
  struct Case {
    float scale;
    int interval;
    bool shadows;
    size_t rungs;
  };
  const Case cases[] = {
      {0.75f, 2, true, 6},   // software rasteriser: 0.75, low detail, 0.6, every 4th, 0.5, blobs
      {1.0f, 1, true, 8},    // GPU: 1, low detail, 0.85, 0.75, 0.6, every 4th, 0.5, blobs
      {0.75f, 2, false, 4},  // no shadow map: low detail, 0.6, 0.5
      {0.4f, 4, true, 3},    // already small and rare: the triangles, then the blobs
  };
  for (const Case& c : cases) {
    auto l = QualityLadder(c.scale, c.interval, c.shadows);
    ASSERT_EQ(l.size(), c.rungs) << c.scale;
    EXPECT_FLOAT_EQ(l[0].sceneScale, c.scale) << "level 0 is the device's own pick";
    EXPECT_EQ(l[0].shadowInterval, c.interval);
    EXPECT_EQ(l[0].shadowMap, c.shadows);
    EXPECT_FALSE(l[0].lowDetail || l[0].simpleCasters) << "level 0 draws every mesh in full";
    EXPECT_FALSE(l[0].cheapShading) << "... with the full shaders";
    for (size_t i = 1; i < l.size(); ++i) {
      int cheaper = (l[i].sceneScale < l[i - 1].sceneScale) + (l[i].shadowInterval > l[i - 1].shadowInterval) +
                    (l[i - 1].shadowMap && !l[i].shadowMap) + (!l[i - 1].lowDetail && l[i].lowDetail);
      EXPECT_EQ(cheaper, 1) << "rung " << i << " changes exactly one thing";
      EXPECT_LE(l[i].sceneScale, l[i - 1].sceneScale);
      EXPECT_GE(l[i].sceneScale, 0.4f);
      EXPECT_TRUE(l[i].lowDetail >= l[i - 1].lowDetail && l[i].simpleCasters >= l[i - 1].simpleCasters &&
                  l[i].cheapShading >= l[i - 1].cheapShading)
          << "what a rung gave up stays given up";
    }
    // Triangles and shading go before pixels: level 1 is the low-detail rung (with simple shadow
    // casters where there is a map) and the cheap shaders, at the device's own scene size.
    EXPECT_TRUE(l[1].lowDetail);
    EXPECT_TRUE(l[1].cheapShading);
    EXPECT_EQ(l[1].simpleCasters, c.shadows);
    EXPECT_FLOAT_EQ(l[1].sceneScale, c.scale);
    EXPECT_EQ(l[1].shadowInterval, c.interval);
  }
}

// An offscreen renderer (screenshots, tests, benchmarks) never adapts, however slow it is.
TEST(RendererQuality, OffscreenNeverAdaptsButHonoursAPinnedLevel) {
  Engine engine(1);
  Renderer r;
  RenderConfig cfg;
  cfg.width = 96;
  cfg.height = 160;
  cfg.offscreen = true;
  cfg.adaptiveQuality = true;
  cfg.frameBudgetMs = 0.01;  // every frame is far over budget
  cfg.renderScale = 0.75f;
  std::string err;
  ASSERT_TRUE(r.Init(cfg, &err)) << err;
  Object* cam = engine.Create("Camera");
  cam->SetPosition({0, 2, -6});
  cam->Add<Camera>();
  Object* sun = engine.Create("Sun");
  sun->SetEuler({50, 20, 0});
  sun->Add<DirectionalLight>();
  r.Install(engine);
  for (int i = 0; i < 240; ++i) engine.Frame(1.0 / 60);  // four seconds of frames
  EXPECT_EQ(r.Stats().qualityLevel, 0);
  EXPECT_FALSE(r.Stats().adaptive);
  EXPECT_FLOAT_EQ(r.Stats().renderScale, 0.75f);
  ASSERT_GE(r.Stats().qualityLevels, 3);

  int last = r.Stats().qualityLevels - 1;
  r.SetQualityLevel(last);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(r.Stats().qualityLevel, last);
  EXPECT_FLOAT_EQ(r.Stats().renderScale, r.QualityLevels().back().sceneScale);
  r.SetQualityLevel(-1);  // back to where it started: offscreen has no governor to hand it to
  engine.Frame(1.0 / 60);
  EXPECT_EQ(r.Stats().qualityLevel, 0);
  r.Shutdown();
}

// The web build compiles the same shader sources as GLSL ES 3.00: in an ES context every rung
// builds its programs and draws with the ones it asks for.
TEST(RendererQuality, EveryRungsShadersBuildUnderGlslEs) {
  Engine engine(1);
  Renderer r;
  RenderConfig cfg;
  cfg.width = 96;
  cfg.height = 160;
  cfg.offscreen = true;
  cfg.gles = true;
  std::string err;
  if (!r.Init(cfg, &err)) {
    ASSERT_EQ(err.find("shader"), std::string::npos) << err;
    GTEST_SKIP() << "no GLES 3.0 context here: " << err;
  }
  Object* cam = engine.Create("Camera");
  cam->SetPosition({0, 4, -6});
  cam->LookAt({0, 0, 0});
  cam->Add<Camera>();
  Object* sun = engine.Create("Sun");
  sun->SetEuler({50, 20, 0});
  sun->Add<DirectionalLight>();
  auto* box = engine.Create("Box")->Add<MeshRenderer>();
  box->mesh = MakeBox({2, 1, 2});
  box->material = MakeMaterial(Color::Hex(0xd0d0d0));
  Object* sea = engine.Create("Water");
  sea->SetPosition({0, -1, 0});
  sea->Add<WaterSurface>()->size = 40;
  for (int level = 0; level < int(r.QualityLevels().size()); ++level) {
    r.SetQualityLevel(level);
    r.RenderFrame(engine);
    EXPECT_EQ(r.Stats().cheapShading, r.QualityLevels()[size_t(level)].cheapShading) << "level " << level;
  }
  r.Shutdown();
}

// A light grey tile lit straight from above, seen from above and in front, with skinned meshes
// of one bone hung over it: what the ground looks like under them at a given level.
class LitTile : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderConfig cfg;
    cfg.width = 160;
    cfg.height = 240;
    cfg.offscreen = true;
    std::string err;
    ASSERT_TRUE(r.Init(cfg, &err)) << err;
    co = engine.Create("Camera");
    co->SetPosition({0, 4, -4});
    co->LookAt({0, 0, 0});
    cam = co->Add<Camera>();
    cam->clear = CameraClear::Color;
    Object* sun = engine.Create("Sun");
    sun->SetEuler({90, 0, 0});
    sun->Add<DirectionalLight>();
    Object* tile = engine.Create("Tile");
    tile->SetPosition({0, -0.25f, 0});
    auto* tr = tile->Add<MeshRenderer>();
    tr->mesh = MakeBox({8, 0.5f, 8});
    tr->material = MakeMaterial(Color::Hex(0xd0d0d0));
    tileTris = int(tr->mesh->indices.size() / 3);
  }
  void TearDown() override { r.Shutdown(); }

  // `m` moved by `shift`, every vertex led by joint 0.
  static std::shared_ptr<MeshData> Skinned(std::shared_ptr<const MeshData> m, Vec3 shift = {}) {
    auto out = std::make_shared<MeshData>(*m);
    for (Vec3& p : out->positions) p += shift;
    out->joints.assign(out->positions.size(), {0, 0, 0, 0});
    out->weights.assign(out->positions.size(), {1, 0, 0, 0});
    return out;
  }
  // A red skinned mesh whose one bone stands at `at`; the bone is the renderer's bones[0].
  SkinnedMeshRenderer* Hang(std::shared_ptr<const MeshData> mesh, Vec3 at) {
    Object* bone = engine.Create("Hips");
    bone->SetPosition(at);
    auto* body = engine.Create("Body")->Add<SkinnedMeshRenderer>();
    body->mesh = std::move(mesh);
    body->material = MakeMaterial(Color::Red());
    body->bones = {bone};
    body->inverseBind = {Mat4::Identity()};
    return body;
  }
  // The colour seen at `p` in a frame drawn at `level`.
  std::vector<uint8_t> Pixel(int level, Vec3 p) {
    r.SetQualityLevel(level);
    r.RenderFrame(engine);
    Vec2 px;
    EXPECT_TRUE(cam->WorldToScreen(p, r.Size(), &px, nullptr));
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(r.ReadPixels(int(px.x), int(px.y), 1, 1, &rgba));
    if (rgba.size() < 3) rgba.assign(4, 0);
    return rgba;
  }
  // ... and its brightness.
  int Ground(int level, Vec3 p) {
    std::vector<uint8_t> c = Pixel(level, p);
    return int(c[0]) + c[1] + c[2];
  }
  int Triangles(int level) {
    r.SetQualityLevel(level);
    r.RenderFrame(engine);
    return r.Stats().triangles;
  }

  Engine engine{1};
  Renderer r;
  Object* co = nullptr;
  Camera* cam = nullptr;
  int tileTris = 0;
};

// The cheapest level draws no shadow map; a character still gets a soft spot on the ground.
TEST_F(LitTile, TheBlobLevelPutsASpotUnderEachCharacter) {
  // A thin skinned post standing on the tile, its one bone at its middle.
  SkinnedMeshRenderer* body = Hang(Skinned(MakeBox({0.2f, 2, 0.2f})), {0, 1, 0});
  Object* bone = body->bones[0].Get();
  const int blobs = int(r.QualityLevels().size()) - 1;
  ASSERT_FALSE(r.QualityLevels().back().shadowMap);

  Vec3 front{0, 0, -0.3f}, aside{1.3f, 0, -0.3f};
  int lit = Ground(blobs, aside);
  EXPECT_LT(Ground(blobs, front), lit - 30) << "a spot in front of the feet";
  bone->SetPosition({0, 6, 0});  // jumped far up: the spot has faded out
  EXPECT_NEAR(Ground(blobs, front), lit, 6);
  bone->SetPosition({0, 1, 0});
  body->castShadows = false;
  EXPECT_NEAR(Ground(blobs, front), lit, 6) << "only shadow casters get one";
}

// Meshes with a low-detail stand-in: at the levels that ask for it they cast their shadow with it,
// and draw it while they are small on screen among more than a few; close up, or when only a few
// are in view, they keep their full mesh.
TEST_F(LitTile, FarMeshesDrawTheirLowDetailStandIn) {
  // Balls hanging over the tile, one under the camera and four further off; each one's stand-in
  // is a box to its side, so whichever is drawn or cast shows.
  std::vector<SkinnedMeshRenderer*> balls;
  for (Vec3 at : {Vec3{0, 1.5f, 0}, Vec3{-6, 1.5f, 8}, Vec3{5, 1.5f, 9}, Vec3{0, 1.5f, 12}, Vec3{-3, 1.5f, 14}}) {
    balls.push_back(Hang(Skinned(MakeSphere(0.75f, 24, 16)), at));
    balls.back()->lowMesh = Skinned(MakeBox({1, 1, 1}), {3, 0, 0});
  }
  const int full = int(balls[0]->mesh->indices.size() / 3), low = int(balls[0]->lowMesh->indices.size() / 3);
  const auto& ladder = r.QualityLevels();
  const int lowLevel = 1;
  ASSERT_TRUE(ladder.size() > 1 && ladder[1].lowDetail && ladder[1].simpleCasters);

  Vec3 under{0, 0, 0}, aside{-2, 0, 1};
  int lit = Ground(0, aside);
  EXPECT_LT(Ground(0, under), lit - 30) << "the near ball's own shadow";
  EXPECT_NEAR(Ground(lowLevel, under), lit, 6) << "the stand-in casts instead";
  EXPECT_EQ(Triangles(0), tileTris + 5 * full) << "level 0 draws everything in full";
  EXPECT_EQ(Triangles(lowLevel), tileTris + full + 4 * low) << "the near ball in full, the far ones as stand-ins";
  EXPECT_EQ(Triangles(int(ladder.size()) - 1), tileTris + full + 4 * low);
  for (int i : {3, 4}) balls[size_t(i)]->GetObject()->SetActive(false);
  EXPECT_EQ(Triangles(lowLevel), tileTris + 3 * full) << "a view of a few draws them in full";
  for (int i : {3, 4}) balls[size_t(i)]->GetObject()->SetActive(true);

  co->SetPosition({0, 40, -40});
  co->LookAt({0, 0, 0});
  EXPECT_EQ(Triangles(lowLevel), tileTris + 5 * low) << "far away: every one a stand-in";
  balls[0]->lowMesh = nullptr;
  EXPECT_EQ(Triangles(lowLevel), tileTris + full + 4 * low) << "no stand-in: the mesh itself";
}

// The cheap rungs' shaders (the sun per vertex, one shadow tap, plainer water) keep the picture
// in the large: a lit face as bright, a shadow as dark, the water its own colour.
TEST_F(LitTile, CheapShadingKeepsTheLightShadowsAndWater) {
  Hang(Skinned(MakeSphere(0.75f, 24, 16)), {0, 1.5f, 0});  // no stand-in: it casts at every level
  Object* sea = engine.Create("Water");
  sea->SetPosition({0, -1, 0});
  sea->Add<WaterSurface>()->size = 60;
  const int cheap = 1;
  ASSERT_TRUE(r.QualityLevels().size() > 1 && r.QualityLevels()[1].cheapShading);

  Vec3 under{0, 0, 0}, aside{-2, 0, 1}, far{0, -1, 9};
  int lit = Ground(0, aside);
  EXPECT_FALSE(r.Stats().cheapShading);
  int cheapLit = Ground(cheap, aside);
  EXPECT_TRUE(r.Stats().cheapShading) << "the cheap programs built and drew";
  EXPECT_NEAR(cheapLit, lit, 6) << "a flat face is lit the same per vertex";
  int shadow = Ground(0, under), cheapShadow = Ground(cheap, under);
  EXPECT_LT(cheapShadow, cheapLit - 30) << "the ball's shadow with one tap";
  EXPECT_NEAR(cheapShadow, shadow, 12);
  std::vector<uint8_t> water = Pixel(0, far), cheapWater = Pixel(cheap, far);
  EXPECT_GT(cheapWater[2], cheapWater[0] + 40) << "water is blue";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cheapWater[size_t(i)], water[size_t(i)], 24) << "channel " << i;
}

}  // namespace
}  // namespace sb
