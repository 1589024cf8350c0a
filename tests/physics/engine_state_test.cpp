// What physics keeps belongs to one engine: a second engine made after the first gets a fresh
// world that steps, collides and fires triggers, and the shared triangle trees of mesh colliders
// are only ever handed out for the very mesh they were built from.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "engine/render/render.h"
#include "tests/physics/arena_fixture.h"

namespace sb::test {
namespace {

TEST(PhysicsEngineState, TwoEnginesOneAfterTheOtherEachGetAFreshWorkingWorld) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first engine" : "second engine");
    auto engine = std::make_unique<Engine>(3);
    Log::Of(*engine).SetToStderr(false);
    EXPECT_EQ(PhysicsWorld::Of(*engine), nullptr) << "a world of an earlier engine was found";
    Object* floor = engine->Create("Floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->Add<BoxCollider>()->SetSize({20, 1, 20});
    Object* zone = engine->Create("Zone");
    zone->SetPosition({0, 1, 0});
    auto* zc = zone->Add<BoxCollider>();
    zc->SetSize({2, 1, 2});
    zc->SetTrigger(true);
    auto* zoneLog = zone->Add<Recorder>();
    Object* ball = engine->Create("Ball");
    ball->SetPosition({0, 4, 0});
    ball->Add<SphereCollider>()->SetRadius(0.5f);
    ball->Add<RigidBody>();
    auto* ballLog = ball->Add<Recorder>();
    PhysicsWorld* world = PhysicsWorld::Of(*engine);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(&PhysicsWorld::Install(*engine), world);
    for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60.0);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
    EXPECT_EQ(ballLog->CollisionsWith(floor), 1);
    EXPECT_EQ(zoneLog->EntersOf("Ball"), 1);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({5, 5, 5}, Vec3::Down(), 10, kAllLayers, &hit));
    EXPECT_EQ(hit.object, floor);
    // Left behind on purpose: a body still in the world as the engine goes.
  }
}

// A mesh built in place in one block of memory, so a later mesh can take the very same address.
struct ReusedBlock {
  alignas(MeshData) unsigned char bytes[sizeof(MeshData)];
  // A flat 6 x 6 square at height `y`.
  std::shared_ptr<const MeshData> Square(float y) {
    auto* m = new (bytes) MeshData();
    m->positions = {{-3, y, -3}, {3, y, -3}, {3, y, 3}, {-3, y, 3}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return std::shared_ptr<const MeshData>(m, [](const MeshData* p) { p->~MeshData(); });
  }
};

class MeshTreeTest : public PhysicsTest {};

TEST_F(MeshTreeTest, AMeshAtAFreedMeshsAddressGetsATreeOfItsOwn) {
  ReusedBlock block;
  float heights[] = {1, 3};
  const MeshData* first = nullptr;
  for (float y : heights) {
    SCOPED_TRACE(y);
    std::shared_ptr<const MeshData> mesh = block.Square(y);
    if (!first) first = mesh.get();
    ASSERT_EQ(mesh.get(), first) << "the second mesh should sit where the first was";
    Object* deck = engine.Create("Deck");
    deck->Add<MeshCollider>()->SetMesh(mesh);
    // A second collider of the same mesh shares its tree, and both hit at the mesh's height.
    Object* twin = engine.Create("Twin");
    twin->SetPosition({10, 0, 0});
    twin->Add<MeshCollider>()->SetMesh(mesh);
    Run(0.05f);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({1, 8, 1}, Vec3::Down(), 10, kAllLayers, &hit));
    EXPECT_EQ(hit.object, deck);
    EXPECT_NEAR(hit.point.y, y, 1e-3f);
    ASSERT_TRUE(world->Raycast({11, 8, 1}, Vec3::Down(), 10, kAllLayers, &hit));
    EXPECT_EQ(hit.object, twin);
    EXPECT_NEAR(hit.point.y, y, 1e-3f);
    engine.DestroyImmediate(deck);
    engine.DestroyImmediate(twin);
    mesh.reset();  // the mesh is gone; its memory is free for the next one
  }
}

}  // namespace
}  // namespace sb::test
