// Rigid bodies: launching by a set velocity, time scale, teleports, kinematic and gravity
// switches, clones, the layer matrix and fast time.
#include "tests/physics/arena_fixture.h"

namespace sb::test {
namespace {

TEST_F(PhysicsTest, SetVelocityLaunchesAndTimeScaleZeroFreezes) {
  Object* body = Capsule("Body", {0, 0, 0});
  auto* rb = body->Get<RigidBody>();
  Run(0.5f);
  // A capsule's position is at its feet, so it rests at y 0, while a ball's position is its centre
  // and it rests at its radius, 0.5.
  EXPECT_NEAR(body->Position().y, 0.0f, 0.02f);
  rb->SetVelocity({0, 8, 4});
  Run(0.25f);
  Vec3 flying = body->Position();
  // A quarter second at 8 m/s up, less about 0.3 for gravity, gives roughly 1.7 in y; along z it
  // is 4 * 0.25 = 1.
  EXPECT_GT(flying.y, 1.0f);
  EXPECT_GT(flying.z, 0.9f);
  engine.SetTimeScale(0);
  Vec3 v = rb->Velocity();
  Run(1.0f);
  // Compared exactly, not with a tolerance: frames go on at time scale 0, but no game time passes,
  // so neither position nor velocity may change by a single bit.
  EXPECT_EQ(body->Position(), flying);
  EXPECT_EQ(rb->Velocity(), v);
  engine.SetTimeScale(1);
  // The whole flight lasts about 2 * 8 / 9.8 = 1.6 s and 0.25 s of it is spent, so two seconds
  // cover the landing.
  Run(2.0f);
  EXPECT_NEAR(body->Position().y, 0.0f, 0.02f) << "came down again";
  EXPECT_GT(body->Position().z, flying.z + 2.0f) << "and flew on along z";
}

TEST_F(PhysicsTest, WritingTheTransformTeleportsAndKeepsTheVelocity) {
  Object* ball = Ball("Ball", {0, 5, 0});
  auto* rb = ball->Get<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({2, 0, 0});
  Run(0.5f);
  EXPECT_NEAR(ball->Position().x, 1.0f, 0.05f);
  ball->SetPosition({-5, 5, 5});
  Run(0.5f);
  // The new place plus half a second at the old velocity: -5 + 2 * 0.5 = -4. The jump itself must
  // not be read as motion, or z would drift away from 5 as well.
  EXPECT_NEAR(ball->Position().x, -4.0f, 0.05f);
  EXPECT_NEAR(ball->Position().z, 5.0f, 1e-3f);
  EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f);
  // Gravity back on: it falls and lands.
  rb->SetUseGravity(true);
  Run(2.0f);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicSwitchAtRunTime) {
  Object* ball = Ball("Ball", {0, 6, 0});
  auto* rb = ball->Get<RigidBody>();
  Run(0.3f);
  float y = ball->Position().y;
  EXPECT_LT(y, 6.0f);
  rb->SetKinematic(true);
  Run(1.0f);
  EXPECT_EQ(ball->Position().y, y) << "held where it was";
  rb->AddForce({0, 1000, 0});  // ignored while kinematic
  rb->SetKinematic(false);
  // A force stored during the kinematic phase would kick the ball upwards here. The fall from
  // about 5.6 to 0.5 takes close to one second, so two are enough to come to rest.
  Run(2.0f);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ImpulseAndForceAndDrag) {
  Object* a = Ball("A", {-5, 5, 0});
  Object* b = Ball("B", {5, 5, 0});
  auto* ra = a->Get<RigidBody>();
  auto* rbB = b->Get<RigidBody>();
  ra->SetUseGravity(false);
  rbB->SetUseGravity(false);
  ra->SetMass(2);
  ra->AddImpulse({4, 0, 0});  // 2 m/s for 2 kg
  // Read before any frame has run: an impulse changes the velocity at once, by impulse / mass = 4
  // / 2, without waiting for a step.
  EXPECT_NEAR(ra->Velocity().x, 2.0f, 1e-4f);
  rbB->SetDrag(1.0f);
  rbB->SetVelocity({0, 0, 3});
  Run(1.0f);
  EXPECT_NEAR(a->Position().x, -3.0f, 0.05f);
  // Drag 1: v /= (1 + dt) each step -> about 3 / e after a second.
  EXPECT_NEAR(rbB->Velocity().z, 3.0f * std::pow(1.0f / (1.0f + 1.0f / 60.0f), 60.0f), 0.05f);
  // A force counts for one step, so it is added again before each frame: 60 steps of 1 m/s^2 for
  // 1/60 s make 1 m/s. If forces persisted they would pile up to about 30 m/s.
  for (int i = 0; i < 60; ++i) {
    ra->AddForce({0, 2 * 1.0f, 0});  // 1 m/s^2 on 2 kg
    engine.Frame(1.0 / 60.0);
  }
  EXPECT_NEAR(ra->Velocity().y, 1.0f, 0.02f);
  ra->SetMass(-1);  // refused with a warning
  EXPECT_EQ(ra->Mass(), 2.0f);
}

TEST_F(PhysicsTest, FrozenRotationAndAngularVelocity) {
  Object* body = Capsule("Body", {0, 0, 0});
  auto* rb = body->Get<RigidBody>();
  rb->SetAngularVelocity({0, 3, 0});
  EXPECT_EQ(rb->AngularVelocity(), Vec3::Zero()) << "all axes frozen";
  // Frees the y axis alone. The same call that was dropped above now takes effect, and x and z
  // stay locked, which is what keeps the capsule upright below.
  rb->SetFreezeRotation(true, false, true);
  rb->SetAngularVelocity({0, 3, 0});
  EXPECT_NEAR(rb->AngularVelocity().y, 3.0f, 1e-4f);
  // Without drag the turn is 3 rad/s * 0.5 s = 1.5 rad, about 86 degrees, well past the 30 asked
  // for.
  rb->SetAngularDrag(0);
  Run(0.5f);
  EXPECT_GT(Angle(body->Rotation(), Quat::Identity()), 30.0f);
  EXPECT_LT(std::fabs(body->Up().y - 1.0f), 1e-3f) << "still upright";
  rb->SetAngularVelocity({});
  Quat q = body->Rotation();
  Run(0.5f);
  EXPECT_LT(Angle(body->Rotation(), q), 1.0f);
}

TEST_F(PhysicsTest, CloneOfABodyIsItsOwnBody) {
  Object* tmpl = engine.CreateTemplate("BallTemplate");
  tmpl->Add<SphereCollider>()->SetRadius(0.5f);
  auto* trb = tmpl->Add<RigidBody>();
  trb->SetMass(3);
  tmpl->Add<Recorder>();
  size_t before = world->ObjectCount();
  EXPECT_EQ(before, 2u) << "a template is not in the world";
  Object* one = engine.CloneAt(tmpl, {-2, 3, 0}, Quat::Identity());
  Object* two = engine.CloneAt(tmpl, {2, 3, 0}, Quat::Identity());
  EXPECT_EQ(world->ObjectCount(), before + 2);
  // Set on one clone after both exist. If clones shared a body, the second would drift along z
  // too; instead it must land where it was dropped. The first falls 2.5 in about 0.7 s and covers
  // some 1.4 along z before it lands.
  one->Get<RigidBody>()->SetVelocity({0, 0, 2});
  Run(2.0f);
  EXPECT_NEAR(one->Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(two->Position().y, 0.5f, 0.05f);
  EXPECT_GT(one->Position().z, 1.0f);
  EXPECT_NEAR(two->Position().z, 0.0f, 1e-3f);
  EXPECT_EQ(two->Get<RigidBody>()->Mass(), 3.0f);
  EXPECT_EQ(one->Get<Recorder>()->CollisionsWith(floor), 1);
  EXPECT_EQ(tmpl->Position(), Vec3::Zero());
  engine.Destroy(one);
  Run(0.1f);
  EXPECT_EQ(world->ObjectCount(), before + 1);
}

TEST_F(PhysicsTest, LayerMatrixLetsBodiesPass) {
  world->SetLayerCollision(3, kWalkableLayer, false);
  // Asked with the layers the other way round, since the matrix has to be symmetric: one write
  // covers both orders of the pair.
  EXPECT_FALSE(world->LayersCollide(kWalkableLayer, 3));
  Object* ghost = Ball("Ghost", {-2, 1, 0});
  ghost->SetLayer(3);
  Object* solid = Ball("Solid", {2, 1, 0});
  Run(1.5f);
  EXPECT_LT(ghost->Position().y, -2.0f) << "fell through the floor";
  EXPECT_NEAR(solid->Position().y, 0.5f, 0.05f);
  // A layer change at run time counts from the next step.
  solid->SetLayer(3);
  Run(1.0f);
  EXPECT_LT(solid->Position().y, -1.0f);
}

TEST_F(PhysicsTest, StableAtTenTimesSpeed) {
  // Ten steps a frame: runners moved by the frame still meet, rest on the floor and fall off the
  // edge into the water; a ball resting on a box stays put.
  engine.SetTimeScale(10);
  Object* a = Capsule("A", {-3, 0, 0});
  Object* b = Capsule("B", {3, 0, 0});
  a->SetRotation(Quat::LookRotation({1, 0, 0}));
  b->SetRotation(Quat::LookRotation({-1, 0, 0}));
  a->Add<Runner>()->speed = 2;
  b->Add<Runner>()->speed = 2;
  auto* la = a->Add<Recorder>();
  auto* lb = b->Add<Recorder>();
  Object* crate = engine.Create("Crate");
  crate->SetPosition({0, 0.5f, 6});
  crate->Add<BoxCollider>();
  Object* ball = Ball("Ball", {0, 1.5f, 6});
  // The step counter runs from the creation of the world, so the test compares a difference.
  uint64_t steps = world->StepCount();
  Run(0.2f);  // two seconds of game time
  // 0.2 s at ten times speed is 2 s of game time, or 120 steps of 1/60 s; the bound leaves two
  // steps for rounding in the frame times.
  EXPECT_GE(world->StepCount() - steps, 118u);
  // At least one, not exactly one: runners that keep pressing at this speed may part and touch
  // again, and each new touch is a new enter.
  EXPECT_GE(la->CollisionsWith(b), 1);
  EXPECT_GE(lb->CollisionsWith(a), 1);
  EXPECT_NEAR(a->Position().y, 0.0f, 0.05f);
  EXPECT_NEAR(b->Position().y, 0.0f, 0.05f);
  EXPECT_NEAR(ball->Position().y, 1.5f, 0.02f);
  Run(1.0f);
  EXPECT_EQ(la->EntersOf("Water"), 1);
  EXPECT_EQ(lb->EntersOf("Water"), 1);
  EXPECT_NEAR(ball->Position().y, 1.5f, 0.02f);
}

TEST_F(PhysicsTest, SleepingBodiesWakeWhenTheirGroundMovesOrGoes) {
  Object* pad = engine.Create("Pad");
  pad->SetPosition({0, 2, 0});
  pad->Add<BoxCollider>()->SetSize({3, 0.5f, 3});
  Object* lift = engine.Create("Lift");
  lift->SetPosition({5, 2, 0});
  lift->Add<BoxCollider>()->SetSize({3, 0.5f, 3});
  Object* a = Ball("A", {0, 2.75f, 0});
  Object* b = Ball("B", {5, 2.75f, 0});
  // Long enough for both balls to settle at 2.75 (pad centre 2, half height 0.25, radius 0.5) and
  // fall asleep. The asserts matter: with a ball still awake, the rest would pass without testing
  // any waking.
  Run(4.0f);
  ASSERT_TRUE(a->Get<RigidBody>()->IsSleeping());
  ASSERT_TRUE(b->Get<RigidBody>()->IsSleeping());
  engine.Destroy(pad);  // a crumbling tile
  for (int i = 0; i < 50; ++i) {  // a rising platform
    // The lift has no body of its own, so it moves by transform writes alone, and these have to
    // wake what rests on it. 50 * 0.02 raises it by 1, taking the ball from 2.75 to 3.75.
    lift->SetPosition(lift->Position() + Vec3{0, 0.02f, 0});
    engine.Frame(1.0 / 60.0);
  }
  Run(0.7f);
  EXPECT_NEAR(a->Position().y, 0.5f, 0.05f) << "fell to the floor";
  EXPECT_NEAR(b->Position().y, 3.75f, 0.05f) << "carried up";
}

TEST_F(PhysicsTest, AGroundPieceFallsAwayWithTheFighterOnIt) {
  // A raised ground piece stops being ground and gets a body of its own at run time.
  Object* piece = engine.Create("Piece");
  piece->SetLayer(kWalkableLayer);
  piece->SetPosition({0, 5, 0});
  piece->Add<BoxCollider>()->SetSize({4, 1, 4});
  Object* fighter = Capsule("Fighter", {0, 5.5f, 0});
  Run(0.5f);
  EXPECT_NEAR(fighter->Position().y, 5.5f, 0.02f);
  piece->SetLayer(0);
  // The ray starts at 7.5 and ends at 2.5, so it cannot reach the real floor at 0. Only the piece,
  // with its top at 5.5, could answer, and its new layer must hide it without waiting for a step.
  EXPECT_FALSE(world->Raycast(fighter->Position() + Vec3{0, 2, 0}, Vec3::Down(), 5, LayerBit(kWalkableLayer)));
  piece->Add<RigidBody>()->SetMass(20);
  Run(1.5f);
  EXPECT_NEAR(piece->Position().y, 0.5f, 0.05f) << "fell onto the floor";
  // The piece is 1 thick and lies on the floor, so its top, and the fighter's feet, end at 1.0.
  EXPECT_NEAR(fighter->Position().y, 1.0f, 0.1f) << "and the fighter with it";
}

TEST_F(PhysicsTest, NumbersThatAreNotNumbersAreRefused) {
  Object* ball = Ball("Ball", {0, 0.5f, 0});
  auto* rb = ball->Get<RigidBody>();
  Run(0.2f);
  const float nan = std::nanf("");
  rb->SetVelocity({nan, 0, 0});
  rb->AddForce({0, nan, 0});
  EXPECT_TRUE(Approx(rb->Velocity(), Vec3::Zero(), 1e-3f));
  // The transform may hold the bad value for a while, but it must not reach the simulation, where
  // one NaN spreads to whatever is computed from it. The valid write afterwards has to bring the
  // ball back as if nothing had happened.
  ball->SetPosition({nan, 1, 0});
  Run(0.2f);
  ball->SetPosition({3, 0.5f, 0});
  Run(0.5f);
  EXPECT_NEAR(ball->Position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
  RaycastHit hit;
  // Queries have to work again too: the ray down at x 3 must meet the ball before the floor
  // beneath it.
  ASSERT_TRUE(world->Raycast({3, 5, 0}, Vec3::Down(), 10, kAllLayers, &hit));
  EXPECT_EQ(hit.object, ball);
}

TEST_F(PhysicsTest, DisabledComponentsLeaveAndComeBack) {
  Object* ball = Ball("Ball", {0, 0.5f, 0});
  auto* col = ball->Get<SphereCollider>();
  auto* rb = ball->Get<RigidBody>();
  Run(0.3f);
  rb->SetEnabled(false);  // now a static collider
  ball->SetPosition({0, 3, 0});
  Run(0.5f);
  EXPECT_EQ(ball->Position().y, 3.0f);
  rb->SetEnabled(true);
  col->SetEnabled(false);  // a body without shape falls through everything
  Run(1.0f);
  EXPECT_LT(ball->Position().y, -1.0f);
  // The ray starts 2 above the ball's centre and is 3 long, so it would hit the ball if its
  // collider were still there. The mask leaves out the floor, which is on the walkable layer and
  // may lie in the ray's path.
  EXPECT_FALSE(world->Raycast(ball->Position() + Vec3{0, 2, 0}, Vec3::Down(), 3, LayerBit(0)));
}

}  // namespace
}  // namespace sb::test
