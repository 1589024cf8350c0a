// Contacts and triggers: enter once per touching pair on both sides, the normal's direction,
// trigger enter / stay, run-time trigger switches, and objects leaving the world.
#include "tests/physics/arena_fixture.h"

namespace sb::test {
namespace {

TEST_F(PhysicsTest, RunnerOffTheEdgeEntersTheWaterOnce) {
  Object* runner = Capsule("Runner", {0, 0, 5});
  runner->Add<Runner>()->speed = 4;
  auto* log = runner->Add<Recorder>();
  Run(0.5f);
  // After half a second at speed 4 the runner is only near z 7.
  EXPECT_TRUE(log->triggerEnters.empty()) << "still on the floor";
  Run(5.0f);
  // One enter however long the runner stays in the water; the time spent inside shows up in the
  // stay counts, which both the trigger and the visitor receive.
  EXPECT_EQ(log->EntersOf("Water"), 1);
  EXPECT_EQ(waterLog->EntersOf("Runner"), 1);
  EXPECT_GT(log->triggerStays, 0);
  EXPECT_GT(waterLog->triggerStays, 0);
  EXPECT_LT(runner->Position().y, -5.0f);
  EXPECT_GT(runner->Position().z, 10.0f);
}

TEST_F(PhysicsTest, TwoCapsulesDrivenTogetherEachGetOneEnter) {
  Object* a = Capsule("A", {-3, 0, 0});
  Object* b = Capsule("B", {3, 0, 0});
  a->SetRotation(Quat::LookRotation({1, 0, 0}));
  b->SetRotation(Quat::LookRotation({-1, 0, 0}));
  a->Add<Runner>()->speed = 3;
  b->Add<Runner>()->speed = 3;
  auto* la = a->Add<Recorder>();
  auto* lb = b->Add<Recorder>();
  // The capsules start 6 apart and close at 6 m/s, so they meet within the first second and then
  // press against each other. That lasting contact must not add enters.
  Run(3.0f);
  // Asserted, because the searches below leave null pointers when no such collision was recorded,
  // and those are dereferenced.
  ASSERT_EQ(la->CollisionsWith(b), 1);
  ASSERT_EQ(lb->CollisionsWith(a), 1);
  // The floor contact also came once each, at the first step.
  EXPECT_EQ(la->CollisionsWith(floor), 1);
  EXPECT_EQ(lb->CollisionsWith(floor), 1);
  const Collision* ca = nullptr;
  const Collision* cb = nullptr;
  // The pointers go into the recorders' lists and hold only while nothing is added, so no frame
  // may run between here and the checks.
  for (auto& c : la->collisions) if (c.other == b) ca = &c;
  for (auto& c : lb->collisions) if (c.other == a) cb = &c;
  // The normal points from the other body towards the receiver.
  EXPECT_LT(ca->normal.x, -0.9f);
  EXPECT_GT(cb->normal.x, 0.9f);
  EXPECT_NEAR(ca->point.x, 0.0f, 0.2f);
  // Upright capsules touch along their straight sides, so the contact may lie anywhere around
  // mid-height, 0.9 of 1.8, and the tolerance is wide.
  EXPECT_NEAR(ca->point.y, 0.9f, 0.5f);
  EXPECT_FALSE(la->collisions.empty());
}

TEST_F(PhysicsTest, BallLandingOnTheFloorIsPushedUp) {
  Object* ball = Ball("Ball", {0, 3, 0});
  auto* log = ball->Add<Recorder>();
  auto* floorLog = floor->Add<Recorder>();
  Run(2.0f);
  // Exactly one entry on each side, so a small bounce on landing would fail here. The assert also
  // guards the [0] accesses below.
  ASSERT_EQ(log->collisions.size(), 1u);
  ASSERT_EQ(floorLog->collisions.size(), 1u);
  EXPECT_EQ(log->collisions[0].other, floor);
  EXPECT_GT(log->collisions[0].normal.y, 0.95f);
  EXPECT_LT(floorLog->collisions[0].normal.y, -0.95f);
  // It hit the floor falling at about sqrt(2 g h) = 7 m/s.
  EXPECT_GT(log->collisions[0].relativeVelocity.y, 5.0f);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, EnterFiresAgainAfterThePairSeparated) {
  Object* ball = Ball("Ball", {0, 0.5f, 0});
  auto* rb = ball->Get<RigidBody>();
  auto* log = ball->Add<Recorder>();
  Run(0.5f);
  ASSERT_EQ(log->CollisionsWith(floor), 1);
  rb->SetVelocity({0, 6, 0});
  // At 6 m/s the ball rises about 1.8 and is back after 1.2 s. The second enter shows that the
  // pair was forgotten when it separated.
  Run(2.0f);
  EXPECT_EQ(log->CollisionsWith(floor), 2);
}

TEST_F(PhysicsTest, TriggerSwitchedAtRunTime) {
  // A pad the ball rests on turns into a trigger: the ball drops through it and enters it.
  Object* pad = engine.Create("Pad");
  pad->SetPosition({0, 2, 0});
  auto* padBox = pad->Add<BoxCollider>();
  padBox->SetSize({4, 0.5f, 4});
  auto* padLog = pad->Add<Recorder>();
  Object* ball = Ball("Ball", {0, 3, 0});
  auto* log = ball->Add<Recorder>();
  Run(1.0f);
  EXPECT_NEAR(ball->Position().y, 2.75f, 0.05f);
  EXPECT_EQ(log->CollisionsWith(pad), 1);
  // Switched under a ball already touching the pad. The old solid contact must end, the ball must
  // start to fall, and the overlap must count as a fresh trigger enter although the two never
  // parted.
  padBox->SetTrigger(true);
  Run(1.0f);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f) << "fell through to the floor";
  EXPECT_EQ(log->EntersOf("Pad"), 1);
  EXPECT_EQ(padLog->EntersOf("Ball"), 1);
  EXPECT_EQ(log->CollisionsWith(floor), 1);
  // And back to solid: a ball dropped on it rests on it again.
  padBox->SetTrigger(false);
  // The first ball lies on the floor with its top at 1.0, below the pad's underside at 1.75, so
  // the pad turning solid does not disturb it.
  Object* second = Ball("Second", {1, 3, 1});
  Run(1.0f);
  EXPECT_NEAR(second->Position().y, 2.75f, 0.05f);
}

TEST_F(PhysicsTest, DisabledObjectLeavesTheWorldAndFiresNothing) {
  Object* zone = engine.Create("Zone");
  zone->SetPosition({0, 1, 0});
  auto* zc = zone->Add<BoxCollider>();
  zc->SetSize({4, 2, 4});
  zc->SetTrigger(true);
  Object* ball = Ball("Ball", {0, 0.5f, 0});
  auto* log = ball->Add<Recorder>();
  Run(0.25f);
  ASSERT_EQ(log->EntersOf("Zone"), 1);
  size_t before = world->ObjectCount();
  ball->SetActive(false);
  // The object leaves the world at once, with no frame in between.
  EXPECT_EQ(world->ObjectCount(), before - 1);
  int stays = log->triggerStays;
  int zoneStays = 0;
  // Added only now, after the first enter, so this recorder sees just the second one: it ends at 1
  // where the ball's own log ends at 2. While the ball is off, it must not receive stays either.
  auto* zoneLog = zone->Add<Recorder>();
  Run(0.5f);
  EXPECT_EQ(log->triggerStays, stays);
  EXPECT_EQ(zoneLog->triggerStays, zoneStays);
  // The sphere sits right where the ball was, so a collider left behind would make two results.
  EXPECT_TRUE(world->OverlapSphere({0, 0.5f, 0}, 0.3f, LayerBit(0)).size() == 1) << "only the zone";
  // Back on: a new enter.
  ball->SetActive(true);
  Run(0.25f);
  EXPECT_EQ(log->EntersOf("Zone"), 2);
  EXPECT_EQ(zoneLog->EntersOf("Ball"), 1);
}

TEST_F(PhysicsTest, DestroyedInsideACallbackIsSafe) {
  // A hazard that destroys whatever touches it at once; the other side's callback is skipped.
  class Hazard : public ComponentOf<Hazard> {
   public:
    // Runs while contacts are being delivered, so the world loses one object of the pair before
    // the other side has had its turn.
    void OnCollisionEnter(const Collision& c) override { Obj().GetEngine().DestroyImmediate(c.other); }
  };
  floor->Add<Hazard>();
  Object* ball = Ball("Ball", {0, 1, 0});
  ball->Add<Recorder>();
  // The raw pointer dangles once the hazard has struck; the reference turns false instead and can
  // still be asked.
  ObjRef ref(ball);
  Run(1.0f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world->ObjectCount(), 2u);  // floor and water
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsParentAndMeetsTriggers) {
  Object* carrier = engine.Create("Carrier");
  carrier->SetPosition({-8, 1, 0});
  Object* paddle = Ball("Paddle", {-8, 1, 0}, 0.5f);
  // Parenting keeps the paddle's place in the world. Were its -8 taken as an offset from the
  // carrier, it would end at -4 and not at 4.
  paddle->SetParent(carrier);
  paddle->Get<RigidBody>()->SetKinematic(true);
  auto* log = paddle->Add<Recorder>();
  Object* gate = engine.Create("Gate");
  gate->SetPosition({0, 1, 0});
  auto* gc = gate->Add<BoxCollider>();
  gc->SetSize({1, 2, 4});
  gc->SetTrigger(true);
  Object* target = Ball("Target", {4, 0.5f, 0});
  auto* targetLog = target->Add<Recorder>();
  for (int i = 0; i < 120; ++i) {
    // Only the parent is moved; the paddle's body has to pick up the motion through the hierarchy.
    // 120 frames of 0.1 lead from -8 to 4, through the gate at 0 and into the target.
    carrier->SetPosition(carrier->Position() + Vec3{0.1f, 0, 0});
    engine.Frame(1.0 / 60.0);
  }
  EXPECT_NEAR(paddle->Position().x, 4.0f, 1e-4f) << "a kinematic body is never moved by physics";
  EXPECT_EQ(log->EntersOf("Gate"), 1);
  EXPECT_GE(targetLog->CollisionsWith(paddle), 1);
  // The centres differ by 0.5 in height, so the two balls touch at a horizontal distance of sqrt(1
  // - 0.25) = 0.87. With the paddle at 4, a target that was really pushed lies at about 4.87 or
  // beyond.
  EXPECT_GT(target->Position().x, 4.5f) << "pushed along";
}

TEST_F(PhysicsTest, HeldGrowingTriggerThrownAsASolidBody) {
  // A snowball: held by its maker as a kinematic trigger that grows, then thrown as a solid body.
  class Grow : public ComponentOf<Grow> {
   public:
    // Adds one unit of scale per second, so the 30 frames below take it from 1 to 1.5.
    void Update() override { Obj().SetLocalScale(Obj().LocalScale() + Vec3::One() * GameTime().deltaTime); }
  };
  Object* maker = Capsule("Maker", {0, 0, 0});
  Object* ball = engine.Create("Snowball", maker);
  ball->SetLocalPosition({0, 1, 0.6f});
  auto* sc = ball->Add<SphereCollider>();
  sc->SetRadius(0.3f);
  sc->SetTrigger(true);
  auto* rb = ball->Add<RigidBody>();
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  auto* grow = ball->Add<Grow>();
  auto* ballLog = ball->Add<Recorder>();
  Object* target = Capsule("Target", {0, 0, 7});
  auto* targetLog = target->Add<Recorder>();
  for (int i = 0; i < 30; ++i) {
    maker->SetPosition(maker->Position() + Vec3{0, 0, 0.02f});  // the maker walks on
    engine.Frame(1.0 / 60.0);
  }
  // The local offset 0.6 plus the maker's 30 * 0.02 of walking.
  EXPECT_NEAR(ball->Position().z, 1.2f, 0.02f) << "carried along";
  EXPECT_NEAR(ball->LocalScale().x, 1.5f, 0.02f);
  EXPECT_TRUE(ballLog->triggerEnters.empty()) << "never meets its own maker";
  RaycastHit hit;
  // Starts between the ball and the target and looks back along z, so the target at 7 is not in
  // the way. Triggers are asked for, as the held ball is still one.
  ASSERT_TRUE(world->Raycast({0, 1, 4}, Vec3::Back(), 10, kAllLayers, &hit, true));
  EXPECT_EQ(hit.object, ball);
  EXPECT_NEAR(hit.point.z, 1.2f + 0.45f, 0.02f) << "its radius grew with it";
  // Throw.
  grow->SetEnabled(false);
  // Detached first, so that the maker no longer carries it, then made dynamic and solid. The
  // velocity comes last, when the body is free to move by it.
  ball->SetParent(nullptr);
  rb->SetKinematic(false);
  rb->SetUseGravity(true);
  sc->SetTrigger(false);
  rb->SetVelocity({0, 1, 12});
  // Covers the flight: about 5.8 to the target at 12 m/s takes half a second, and the ball is
  // still well above the floor when it hits.
  Run(1.0f);
  EXPECT_EQ(targetLog->CollisionsWith(ball), 1);
  EXPECT_EQ(ballLog->CollisionsWith(target), 1);
}

TEST_F(PhysicsTest, ContactsCanBeTraced) {
  Trace& trace = Trace::Of(engine);
  trace.CaptureToMemory(true);
  // Has to be on before the frames run, since the lines are written as the contacts happen.
  world->SetTraceContacts(true);
  Ball("Ball", {0, 1, 0});
  // Starts beyond the floor's edge, so it falls straight to the water, whose surface is at -7; 1.5
  // s of falling covers about 11.
  Object* diver = Ball("Diver", {15, 0, 0});
  Run(1.5f);
  const std::string& lines = trace.Captured();
  // The order of the two names in a solid contact is not fixed, so either is accepted. A trigger
  // line names the trigger first.
  EXPECT_TRUE(lines.find(R"("ev":"collide","a":"Ball","b":"Floor")") != std::string::npos ||
              lines.find(R"("ev":"collide","a":"Floor","b":"Ball")") != std::string::npos)
      << lines;
  EXPECT_NE(lines.find(R"("ev":"trigger","a":"Water","b":"Diver")"), std::string::npos) << lines;
  EXPECT_LT(diver->Position().y, -6.0f);
  world->SetTraceContacts(false);
}

}  // namespace
}  // namespace sb::test
