// Navigation: building from the arena's colliders, agents walking around obstacles and holes,
// sharing the object with the fighter's own run and the rigid body, and the safe no-op cases.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"

namespace sb::test {
namespace {

class Forward : public ComponentOf<Forward> {
 public:
  float speed = 2;
  void Update() override { Obj().SetPosition(Obj().Position() + Obj().Forward() * speed * GameTime().deltaTime); }
};

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Of(engine).SetToStderr(false);
    PhysicsWorld::Install(engine);
    nav = &NavWorld::Install(engine);
    arena = engine.Create("Arena");
  }

  // A floor of 2 x 2 tiles, `n` by `n`, centred on the origin, top at y = 0.
  void Tiles(int n) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        Object* t = engine.Create("Tile" + std::to_string(i) + "_" + std::to_string(j), arena);
        t->SetLayer(kWalkableLayer);
        t->SetPosition({(i - n / 2) * 2.0f + 1.0f, -0.5f, (j - n / 2) * 2.0f + 1.0f});
        t->Add<BoxCollider>()->SetSize({2, 1, 2});
        tiles.push_back(t);
      }
  }
  Object* Block(Vec3 centre, Vec3 size) {
    Object* b = engine.Create("Block", arena);
    b->SetPosition(centre);
    b->Add<BoxCollider>()->SetSize(size);
    return b;
  }
  NavSurface* Surface() {
    auto* s = arena->Add<NavSurface>();
    return s;
  }
  // A fighter-like body: capsule, dynamic, upright, with an agent.
  NavAgent* Walker(Vec3 feet, float speed = 4) {
    Object* o = engine.Create("Walker");
    o->SetPosition(feet);
    auto* c = o->Add<CapsuleCollider>();
    c->SetRadius(0.4f);
    c->SetHeight(1.8f);
    c->SetCenter({0, 0.9f, 0});
    o->Add<RigidBody>()->SetFreezeRotation(true);
    auto* a = o->Add<NavAgent>();
    a->speed = speed;
    a->radius = 0.4f;
    a->angularSpeed = 360;
    return a;
  }
  void Run(float seconds, const std::function<void()>& each = {}) {
    int frames = int(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (each) each();
      engine.Frame(1.0 / 60.0);
    }
  }

  Engine engine{3};
  NavWorld* nav = nullptr;
  Object* arena = nullptr;
  std::vector<Object*> tiles;
};

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(NavTest, AgentReachesADestinationAroundAnObstacle) {
  Tiles(10);
  Block({0, 1, 0}, {12, 2, 1});  // a wall across the middle, open at both ends
  ASSERT_TRUE(Surface()->IsCurrent());
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->FindPath({0, 0, -5}, {0, 0, 5}, &corners));
  EXPECT_GT(corners.size(), 2u) << "the path bends around the wall";
  NavAgent* agent = Walker({0, 0, -5});
  Object& o = agent->Obj();
  const Vec3 goal{0, 0, 5};
  bool crossedWall = false;
  float lowest = 0;
  Run(10, [&] {
    agent->SetDestination(goal);
    Vec3 p = o.Position();
    if (std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f) crossedWall = true;
    lowest = std::min(lowest, p.y);
  });
  EXPECT_TRUE(agent->IsOnMesh());
  EXPECT_LT(Flat(o.Position(), goal), 0.3f);
  EXPECT_TRUE(agent->Arrived());
  EXPECT_FALSE(crossedWall);
  EXPECT_GT(lowest, -0.05f) << "walked on the floor all the way";
  // Facing its last direction of travel (towards +z, it came round the end of the wall).
  EXPECT_GT(o.Forward().z, 0.0f);
}

TEST_F(NavTest, RebuildAfterRemovingTilesRoutesAroundTheHole) {
  Tiles(10);  // x and z from -10 to 10
  NavSurface* surface = Surface();
  const Vec3 from{-8, 0, -6}, to{-8, 0, 8};
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->FindPath(from, to, &corners));
  EXPECT_EQ(corners.size(), 2u) << "straight across at first";
  // Take out the row of tiles at z in [0, 2] except the two at the far +x end.
  for (Object* t : tiles) {
    Vec3 p = t->Position();
    if (p.z > 0 && p.z < 2 && p.x < 6) engine.Destroy(t);
  }
  ASSERT_TRUE(surface->Rebuild()) << "tiles being destroyed are already left out";
  EXPECT_EQ(surface->BuildCount(), 2);
  for (int i = 0; i < 7; ++i) surface->Rebuild();  // every fighter asks again: nothing changed
  EXPECT_EQ(surface->BuildCount(), 2);
  ASSERT_TRUE(nav->FindPath(from, to, &corners));
  bool viaGap = false;
  for (Vec3 c : corners) viaGap = viaGap || c.x > 6;
  EXPECT_TRUE(viaGap) << "goes round through the gap at the +x end";
  Vec3 onHole;
  EXPECT_FALSE(nav->SamplePosition({-4, 0, 1}, 0.3f, &onHole));

  NavAgent* agent = Walker(from, 5);
  Object& o = agent->Obj();
  bool overHole = false;
  Run(12, [&] {
    agent->SetDestination(to);
    Vec3 p = o.Position();
    if (p.z > 0.2f && p.z < 1.8f && p.x < 5.8f) overHole = true;
  });
  EXPECT_FALSE(overHole);
  EXPECT_LT(Flat(o.Position(), to), 0.3f);
  EXPECT_NEAR(o.Position().y, 0.0f, 0.05f);
}

TEST_F(NavTest, BuildHonoursScaleAndLayers) {
  Object* floor = engine.Create("Floor", arena);
  floor->SetLayer(kWalkableLayer);
  floor->SetLocalScale({2, 1, 2});
  floor->SetPosition({0, -0.5f, 0});
  floor->Add<BoxCollider>()->SetSize({10, 1, 10});  // 20 x 20 once scaled
  // Not ground: a floor on another layer, one outside the root, and a trigger.
  Object* other = engine.Create("Other", arena);
  other->SetPosition({40, -0.5f, 0});
  other->Add<BoxCollider>()->SetSize({10, 1, 10});
  Object* outside = engine.Create("Outside");
  outside->SetLayer(kWalkableLayer);
  outside->SetPosition({0, -0.5f, 40});
  outside->Add<BoxCollider>()->SetSize({10, 1, 10});
  Object* pool = engine.Create("Pool", arena);
  pool->SetLayer(kWalkableLayer);
  pool->SetPosition({-40, -0.5f, 0});
  auto* pc = pool->Add<BoxCollider>();
  pc->SetSize({10, 1, 10});
  pc->SetTrigger(true);
  Surface();
  Vec3 p;
  EXPECT_TRUE(nav->SamplePosition({8, 0, -8}, 0.3f, &p));
  EXPECT_NEAR(p.y, 0.0f, 0.15f);
  EXPECT_FALSE(nav->SamplePosition({40, 0, 0}, 0.5f, &p));
  EXPECT_FALSE(nav->SamplePosition({0, 0, 40}, 0.5f, &p));
  EXPECT_FALSE(nav->SamplePosition({-40, 0, 0}, 0.5f, &p));
  EXPECT_GT(nav->PolygonCount(), 0);
  // A tall block on the floor leaves no standing room inside it or on it.
  Block({4, 2, 4}, {3, 4, 3});
  arena->Get<NavSurface>()->Rebuild();
  EXPECT_FALSE(nav->SamplePosition({4, 0, 4}, 0.5f, &p));
  EXPECT_FALSE(nav->SamplePosition({4, 4, 4}, 0.5f, &p));
}

TEST_F(NavTest, SurfaceBuildsWhenItsArenaIsSwitchedOn) {
  // The surface sits on the arena root and wakes up before the tiles under it do.
  arena->SetActive(false);
  Tiles(6);
  Surface();
  EXPECT_FALSE(nav->HasMesh());
  arena->SetActive(true);
  ASSERT_TRUE(nav->HasMesh());
  Vec3 p;
  EXPECT_TRUE(nav->SamplePosition({4, 0, 4}, 0.3f, &p));
  arena->SetActive(false);
  EXPECT_FALSE(nav->HasMesh()) << "a hidden arena takes its mesh with it";
}

TEST_F(NavTest, ASceneWideSurfaceSeesOnlyTheActiveArena) {
  // One surface for the whole scene (on the game director), two arenas, one shown at a time.
  Tiles(4);  // under "Arena", around the origin
  Object* second = engine.Create("Second");
  Object* ground = engine.Create("Ground", second);
  ground->SetLayer(kWalkableLayer);
  ground->SetPosition({50, -0.5f, 0});
  ground->Add<BoxCollider>()->SetSize({8, 1, 8});
  second->SetActive(false);
  Object* director = engine.Create("Director");
  auto* surface = director->Add<NavSurface>();
  surface->collectAll = true;
  surface->Rebuild();
  Vec3 p;
  EXPECT_TRUE(nav->SamplePosition({0, 0, 0}, 0.3f, &p));
  EXPECT_FALSE(nav->SamplePosition({50, 0, 0}, 0.3f, &p));
  arena->SetActive(false);
  second->SetActive(true);
  surface->Rebuild();
  EXPECT_FALSE(nav->SamplePosition({0, 0, 0}, 0.3f, &p));
  EXPECT_TRUE(nav->SamplePosition({50, 0, 0}, 0.3f, &p));
}

TEST_F(NavTest, LargeArenaWithCoarserCellsStillRoutesAroundWalls) {
  Object* floor = engine.Create("Floor", arena);
  floor->SetLayer(kWalkableLayer);
  floor->SetPosition({0, -0.5f, 0});
  floor->Add<BoxCollider>()->SetSize({60, 1, 60});
  Block({-5, 1, 0}, {50, 2, 1});  // open only at the +x end
  Surface();
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->FindPath({-20, 0, -10}, {-20, 0, 10}, &corners));
  bool round = false;
  for (Vec3 c : corners) round = round || c.x > 19;
  EXPECT_TRUE(round);
  Vec3 p;
  EXPECT_FALSE(nav->SamplePosition({-5, 0, 0}, 0.4f, &p)) << "nothing under the wall";
}

TEST_F(NavTest, AgentStepAddsUpWithTheFightersOwnRun) {
  Tiles(10);
  Surface();
  NavAgent* agent = Walker({0, 0, -8}, 2);
  agent->Obj().Add<Forward>()->speed = 2;  // the fighter code runs forward too
  Run(0.5f, [&] { agent->SetDestination({0, 0, 9}); });
  float z0 = agent->Obj().Position().z;
  Run(1.0f, [&] { agent->SetDestination({0, 0, 9}); });
  EXPECT_NEAR(agent->Obj().Position().z - z0, 4.0f, 0.3f);
  EXPECT_NEAR(agent->Obj().Position().x, 0.0f, 0.05f);
  EXPECT_NEAR(agent->Obj().Position().y, 0.0f, 0.05f);
}

TEST_F(NavTest, AgentTurnsItsObjectAtItsAngularSpeed) {
  Tiles(10);
  Surface();
  NavAgent* agent = Walker({0, 0, 0}, 3);
  agent->angularSpeed = 90;
  Run(0.5f, [&] { agent->SetDestination({8, 0, 0}); });  // to the right: a 90 degree turn
  float yaw = agent->Obj().Euler().y;
  EXPECT_GT(yaw, 30.0f);
  EXPECT_LT(yaw, 50.0f) << "at most 90 degrees a second";
  Run(1.0f, [&] { agent->SetDestination({8, 0, 0}); });
  EXPECT_NEAR(agent->Obj().Euler().y, 90.0f, 3.0f);
}

TEST_F(NavTest, StoppingDistanceSpeedAndTimeScale) {
  Tiles(10);
  Surface();
  NavAgent* agent = Walker({0, 0, -6});
  agent->stoppingDistance = 2;
  Run(5, [&] { agent->SetDestination({0, 0, 6}); });
  EXPECT_TRUE(agent->Arrived());
  EXPECT_NEAR(agent->Obj().Position().z, 4.0f, 0.2f);
  // Speed may change at any time; zero holds it.
  agent->stoppingDistance = 0;
  agent->speed = 0;
  Vec3 held = agent->Obj().Position();
  Run(1, [&] { agent->SetDestination({0, 0, -6}); });
  EXPECT_LT(Flat(agent->Obj().Position(), held), 0.01f);
  agent->speed = 4;
  engine.SetTimeScale(0);
  Run(1, [&] { agent->SetDestination({0, 0, -6}); });
  EXPECT_LT(Flat(agent->Obj().Position(), held), 0.01f);
  engine.SetTimeScale(1);
  Run(1, [&] { agent->SetDestination({0, 0, -6}); });
  EXPECT_GT(Flat(agent->Obj().Position(), held), 2.0f);
}

TEST_F(NavTest, DisabledOrOffTheMeshIsANoOp) {
  Tiles(6);  // -6 .. 6
  NavSurface* surface = Surface();
  NavAgent* agent = Walker({0, 0, 0});
  Object& o = agent->Obj();
  ASSERT_TRUE(agent->IsOnMesh());
  agent->SetEnabled(false);
  Run(0.5f, [&] { agent->SetDestination({4, 0, 4}); });
  EXPECT_LT(Flat(o.Position(), {0, 0, 0}), 0.01f);
  EXPECT_FALSE(agent->IsOnMesh());
  agent->SetEnabled(true);
  // Thrown high into the air: the agent lets go, physics carries the body.
  o.Get<RigidBody>()->SetVelocity({0, 12, 0});
  Run(0.5f, [&] { agent->SetDestination({4, 0, 4}); });
  EXPECT_FALSE(agent->IsOnMesh());
  EXPECT_LT(Flat(o.Position(), {0, 0, 0}), 0.2f);
  // Landed: it takes over again and gets there.
  Run(6, [&] { agent->SetDestination({4, 0, 4}); });
  EXPECT_TRUE(agent->IsOnMesh());
  EXPECT_LT(Flat(o.Position(), {4, 0, 4}), 0.3f);
  // Warp: refused off the mesh, done on it.
  EXPECT_FALSE(agent->Warp({30, 0, 30}));
  EXPECT_LT(Flat(o.Position(), {4, 0, 4}), 0.3f);
  EXPECT_TRUE(agent->Warp({-4, 0, -4}));
  EXPECT_EQ(o.Position(), Vec3(-4, 0, -4));
  // Knocked off the edge into the void: a no-op while it falls.
  o.SetPosition({5.9f, 0, 0});
  o.Get<RigidBody>()->SetVelocity({6, 0, 0});
  Run(2, [&] { agent->SetDestination({0, 0, 0}); });
  EXPECT_FALSE(agent->IsOnMesh());
  EXPECT_LT(o.Position().y, -5.0f);
  // No mesh at all: the surface switched off.
  agent->Warp({0, 0, 0});
  o.Get<RigidBody>()->SetVelocity({});
  surface->SetEnabled(false);
  EXPECT_FALSE(nav->HasMesh());
  Vec3 before = o.Position();
  Run(0.5f, [&] { agent->SetDestination({4, 0, 4}); });
  EXPECT_LT(Flat(o.Position(), before), 0.2f);
  EXPECT_FALSE(agent->Warp({1, 0, 1}));
}

TEST_F(NavTest, BotPunchedOffTheArenaLandsInTheWater) {
  // A bot as the game builds it: body, agent and its own forward run, hunting a target.
  class Splash : public ComponentOf<Splash> {
   public:
    int splashes = 0;
    void OnTriggerEnter(Object& other) override { splashes += other.CompareTag("OceanBed"); }
  };
  Tiles(8);  // -8 .. 8
  Surface();
  Object* water = engine.Create("Water");
  water->SetTag("OceanBed");
  water->SetPosition({0, -10, 0});
  auto* wc = water->Add<BoxCollider>();
  wc->SetSize({100, 4, 100});
  wc->SetTrigger(true);
  NavAgent* bot = Walker({0, 0, 0}, 3);
  bot->Obj().Add<Forward>()->speed = 1;
  auto* splash = bot->Obj().Add<Splash>();
  Run(1, [&] { bot->SetDestination({-5, 0, 5}); });
  EXPECT_TRUE(bot->IsOnMesh());
  bot->Obj().Get<RigidBody>()->SetVelocity({14, 4, 0});  // punched hard towards +x
  Run(3, [&] { bot->SetDestination({-5, 0, 5}); });
  EXPECT_FALSE(bot->IsOnMesh());
  EXPECT_EQ(splash->splashes, 1);
  EXPECT_LT(bot->Obj().Position().y, -7.0f);
}

TEST_F(NavTest, ChasingBotsRunIntoEachOther) {
  class Bumps : public ComponentOf<Bumps> {
   public:
    int n = 0;
    void OnCollisionEnter(const Collision& c) override { n += c.other->Name() == "Walker"; }
  };
  Tiles(10);
  Surface();
  // With avoidance on, the crowd would keep these two apart for ever; it is off by default.
  NavAgent* a = Walker({-5, 0, 0}, 3);
  NavAgent* b = Walker({5, 0, 2}, 3);
  auto* bumpsA = a->Obj().Add<Bumps>();
  auto* bumpsB = b->Obj().Add<Bumps>();
  Run(4, [&] {
    a->SetDestination(b->Obj().Position());
    b->SetDestination(a->Obj().Position());
  });
  EXPECT_GE(bumpsA->n, 1);
  EXPECT_GE(bumpsB->n, 1);
}

TEST_F(NavTest, ManyAgentsAndAClonedAgent) {
  Tiles(10);
  Surface();
  Object* tmpl = engine.CreateTemplate("BotTemplate");
  tmpl->Add<NavAgent>()->speed = 3;
  std::vector<NavAgent*> bots;
  for (int i = 0; i < 40; ++i) {
    Object* b = engine.CloneAt(tmpl, {-8.0f + (i % 8) * 2.0f, 0, -8.0f + (i / 8) * 0.9f}, Quat::Identity());
    bots.push_back(b->Get<NavAgent>());
  }
  EXPECT_EQ(nav->AgentCount(), 40u);
  Run(8, [&] {
    for (size_t i = 0; i < bots.size(); ++i) bots[i]->SetDestination({-8.0f + float(i % 8) * 2.0f, 0, 7});
  });
  int arrived = 0;
  for (NavAgent* b : bots) arrived += b->Obj().Position().z > 3.0f;
  EXPECT_GE(arrived, 36) << "most of a crowd of 40 crossed the arena";
  engine.Destroy(bots[0]->GetObject());
  Run(0.1f);
  EXPECT_EQ(nav->AgentCount(), 39u);
}

}  // namespace
}  // namespace sb::test

namespace sb::test {
namespace {

// Navigation belongs to one engine: a second engine made after the first gets a fresh world that
// builds and walks, and holds nothing of the first.
TEST(NavEngineState, TwoEnginesOneAfterTheOtherEachBuildAndWalk) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first engine" : "second engine");
    auto engine = std::make_unique<Engine>(3);
    Log::Of(*engine).SetToStderr(false);
    EXPECT_EQ(NavWorld::Of(*engine), nullptr) << "a world of an earlier engine was found";
    PhysicsWorld::Install(*engine);
    NavWorld& nav = NavWorld::Install(*engine);
    EXPECT_EQ(NavWorld::Of(*engine), &nav);
    EXPECT_EQ(nav.AgentCount(), 0u);
    EXPECT_FALSE(nav.HasMesh());
    Object* arena = engine->Create("Arena");
    Object* floor = engine->Create("Floor", arena);
    floor->SetLayer(kWalkableLayer);
    floor->SetPosition({0, -0.5f, 0});
    floor->Add<BoxCollider>()->SetSize({12, 1, 12});
    ASSERT_TRUE(arena->Add<NavSurface>()->IsCurrent());
    Object* walker = engine->Create("Walker");
    walker->SetPosition({-4, 0, -4});
    NavAgent* agent = walker->Add<NavAgent>();
    agent->speed = 4;
    agent->radius = 0.4f;
    EXPECT_EQ(nav.AgentCount(), 1u);
    for (int i = 0; i < 240; ++i) {
      agent->SetDestination({4, 0, 4});
      engine->Frame(1.0 / 60.0);
    }
    EXPECT_LT(Flat(walker->Position(), {4, 0, 4}), 0.3f);
    // Left behind on purpose: an agent walking and a built mesh as the engine goes.
  }
}

}  // namespace
}  // namespace sb::test
