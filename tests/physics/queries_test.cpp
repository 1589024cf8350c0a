// Queries: the grounded ray of the fighters, ray layer masks and scale, sphere overlaps.
#include <algorithm>

#include "engine/render/render.h"
#include "tests/physics/arena_fixture.h"

namespace sb::test {
namespace {

bool Grounded(PhysicsWorld& w, const Object& o, RaycastHit* hit = nullptr) {
  return w.Raycast(o.Position() + Vec3{0, 2, 0}, Vec3::Down(), 5, LayerBit(kWalkableLayer), hit);
}

TEST_F(PhysicsTest, GroundRayFindsTheFloorOnlyOnTheWalkableLayer) {
  Object* body = Capsule("Body", {2, 0, 3});
  RaycastHit hit;
  ASSERT_TRUE(Grounded(*world, *body, &hit)) << "works before the first step";
  EXPECT_EQ(hit.object, floor);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.99f);
  // Without the mask the body's own capsule (top at 1.8) is first.
  ASSERT_TRUE(world->Raycast(body->Position() + Vec3{0, 2, 0}, Vec3::Down(), 5, kAllLayers, &hit));
  EXPECT_EQ(hit.object, body);
  EXPECT_NEAR(hit.distance, 0.2f, 0.02f);
  // Lifted 4 units the floor is 6 away: out of reach.
  body->SetPosition({2, 4, 3});
  EXPECT_FALSE(Grounded(*world, *body));
  body->SetPosition({2, 0, 3});
  // The same floor on another layer is not ground.
  floor->SetLayer(0);
  EXPECT_FALSE(Grounded(*world, *body));
  floor->SetLayer(kWalkableLayer);
  EXPECT_TRUE(Grounded(*world, *body));
  // A floor destroyed this frame is already no ground.
  Object* tile = engine.Create("Tile");
  tile->SetLayer(kWalkableLayer);
  tile->SetPosition({2, 1, 3});
  tile->Add<BoxCollider>();
  ASSERT_TRUE(Grounded(*world, *body, &hit));
  EXPECT_EQ(hit.object, tile);
  engine.Destroy(tile);
  ASSERT_TRUE(Grounded(*world, *body, &hit));
  EXPECT_EQ(hit.object, floor);
  // Past the edge there is nothing below but water, which is not ground.
  body->SetPosition({12, 0, 0});
  EXPECT_FALSE(Grounded(*world, *body));
}

TEST_F(PhysicsTest, RaySkipsTriggersWhenAskedAndHonoursScale) {
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({15, 0, 0}, Vec3::Down(), 100, kAllLayers, &hit));
  EXPECT_EQ(hit.object, water);
  EXPECT_NEAR(hit.point.y, -7.0f, 1e-3f);
  EXPECT_FALSE(world->Raycast({15, 0, 0}, Vec3::Down(), 100, kAllLayers, &hit, /*hitTriggers=*/false));
  // A unit box scaled by 3 through its parent reaches 1.5 from its centre.
  Object* parent = engine.Create("Parent");
  parent->SetLocalScale({3, 3, 3});
  Object* crate = engine.Create("Crate", parent);
  crate->Add<BoxCollider>()->SetCenter({0, 0.5f, 0});
  parent->SetPosition({0, 5, 0});
  ASSERT_TRUE(world->Raycast({0, 20, 0}, Vec3::Down(), 30, kAllLayers, &hit));
  EXPECT_EQ(hit.object, crate);
  EXPECT_NEAR(hit.point.y, 5 + 3.0f, 1e-3f) << "centre (0, 0.5) scaled to 1.5, half size 1.5";
  ASSERT_TRUE(world->Raycast({10, 6.5f, 0}, Vec3::Left(), 30, kAllLayers, &hit));
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
  // Growing afterwards moves the surface too.
  parent->SetLocalScale({4, 4, 4});
  ASSERT_TRUE(world->Raycast({10, 6.5f, 0}, Vec3::Left(), 30, kAllLayers, &hit));
  EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
  EXPECT_FALSE(world->Raycast({0, 0, 0}, Vec3::Zero(), 10, kAllLayers, &hit)) << "no direction";
}

TEST_F(PhysicsTest, OverlapSphereFindsExactlyTheBodiesWithinReach) {
  const Vec3 centre{0, 3, 0};
  struct Case {
    const char* name;
    float distance;  // from the centre to the collider's surface
    bool found;
  };
  const Case cases[] = {{"near", 1.0f, true},    {"mid", 3.0f, true},     {"edge", 4.9f, true},
                        {"past", 5.1f, false},   {"far", 7.0f, false},    {"above", 4.5f, true}};
  std::vector<Object*> expected;
  int i = 0;
  for (const Case& c : cases) {
    float angle = float(i++) * 1.1f;
    Vec3 dir = std::string(c.name) == "above" ? Vec3::Up() : Vec3{std::cos(angle), 0, std::sin(angle)};
    Object* o = Ball(c.name, centre + dir * (c.distance + 0.25f), 0.25f, false);  // static
    if (c.found) expected.push_back(o);
  }
  // A kinematic body with two colliders is reported once; a trigger counts unless excluded.
  Object* twin = engine.Create("twin");
  twin->SetPosition(centre + Vec3{0, 0, -2});
  twin->Add<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  twin->Add<SphereCollider>()->SetCenter({0, 0, -0.5f});
  twin->Add<RigidBody>()->SetKinematic(true);
  expected.push_back(twin);
  Object* zone = engine.Create("zone");
  zone->SetPosition(centre + Vec3{-2, 0, 0});
  auto* zc = zone->Add<SphereCollider>();
  zc->SetRadius(0.5f);
  zc->SetTrigger(true);

  auto found = world->OverlapSphere(centre, 5, ~LayerBit(kWalkableLayer), /*hitTriggers=*/false);
  auto names = [](const std::vector<Object*>& v) {
    std::string s;
    for (Object* o : v) s += o->Name() + " ";
    return s;
  };
  std::vector<Object*> sortedFound = found, sortedExpected = expected;
  std::sort(sortedFound.begin(), sortedFound.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedFound, sortedExpected) << "found: " << names(found) << " expected: " << names(expected);
  auto withTriggers = world->OverlapSphere(centre, 5, ~LayerBit(kWalkableLayer));
  EXPECT_EQ(withTriggers.size(), expected.size() + 1);
  // The floor's top is 3 below the centre: inside with its layer, absent without.
  auto all = world->OverlapSphere(centre, 5);
  EXPECT_NE(std::find(all.begin(), all.end(), floor), all.end());
  EXPECT_TRUE(world->OverlapSphere(centre, 0).empty());
}

TEST_F(PhysicsTest, MeshCollidersCarryBodies) {
  // A triangle-mesh ramp floor raised to y = 1, and a convex-hull crate falling onto it.
  auto quad = std::make_shared<MeshData>();
  quad->positions = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
  quad->indices = {0, 2, 1, 0, 3, 2};
  Object* deck = engine.Create("Deck");
  deck->SetPosition({0, 1, 0});
  deck->Add<MeshCollider>()->SetMesh(quad);
  auto cube = std::make_shared<MeshData>();
  for (int k = 0; k < 8; ++k)
    cube->positions.push_back({(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f});
  Object* crate = engine.Create("Crate");
  crate->SetPosition({0, 4, 0});
  auto* mc = crate->Add<MeshCollider>();
  mc->SetMesh(cube);
  mc->SetConvex(true);
  crate->Add<RigidBody>();
  Run(2.0f);
  EXPECT_NEAR(crate->Position().y, 1.5f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({2, 5, 2}, Vec3::Down(), 10, kAllLayers, &hit));
  EXPECT_EQ(hit.object, deck);
  EXPECT_FALSE(world->Raycast({5, 5, 5}, Vec3::Down(), 4.5f, kAllLayers, &hit)) << "past the deck's edge";
  deck->SetLocalScale({2, 1, 2});  // the same mesh, twice as wide
  ASSERT_TRUE(world->Raycast({5, 5, 5}, Vec3::Down(), 4.5f, kAllLayers, &hit));
  EXPECT_EQ(hit.object, deck);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  // A mesh collider without a mesh is left out with a warning, nothing breaks.
  Object* empty = engine.Create("Empty");
  empty->Add<MeshCollider>();
  Run(0.1f);
  EXPECT_FALSE(world->Raycast({0, 20, 0}, Vec3::Down(), 15, kAllLayers, &hit) && hit.object == empty);
}

}  // namespace
}  // namespace sb::test
