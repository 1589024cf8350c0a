// Binding curves to objects (paths, bare bone names, model swaps, clones, controller swaps) and
// blending between states (cross-fade weights, interrupted fades, the rest pose).
#include <cmath>

#include "tests/anim/fixture.h"

namespace sb::testing {
namespace {

// A skeletal-style clip: the arms swing (rotation) and the hips bob (position), keyed by bare
// bone names.
ClipPtr Swing(const std::string& name, float armDeg, float hipY, float length = 1.0f) {
  // Both keys of each curve hold the same value, so the pose is constant at any clip time and
  // tests can check exact angles and heights. The right arm gets the negated angle, which shows up
  // a mix-up between the two arms.
  return ClipBuilder(name)
      .Rotation("LeftArm", {{0, Quat::Euler(armDeg, 0, 0)}, {length, Quat::Euler(armDeg, 0, 0)}})
      .Rotation("RightArm", {{0, Quat::Euler(-armDeg, 0, 0)}, {length, Quat::Euler(-armDeg, 0, 0)}})
      .Position("Hips", {{0, {0, hipY, 0}}, {length, {0, hipY, 0}}})
      .Length(length)
      .Loop()
      .Build();
}

// The first state added is the default, so an animator given this controller starts in `an`. No
// transition joins the two states: a test changes state with Play or stays in the first.
ControllerPtr TwoStates(ClipPtr a, ClipPtr b, const std::string& an = "A", const std::string& bn = "B") {
  AnimatorControllerBuilder builder("Two");
  builder.State(an, a);
  builder.State(bn, b);
  return builder.Build();
}

TEST_F(AnimTest, BareBoneNamesDriveSkeletonsOfAnyDepth) {
  AnimatorControllerBuilder builder("Imported");
  // States take their clips' names and order, so Run is state 0 and plays by default, and Idle is
  // state 1.
  builder.StatesFromClips({Swing("Run", 40, 0.5f), Swing("Idle", 0, 0)});
  ControllerPtr c = builder.Build();
  ASSERT_EQ(c->FindState("Idle"), 1);
  Object* stock = engine.Create("Stock");
  MakeSkeleton(engine, stock);
  Object* downloaded = engine.Create("Downloaded");
  MakeSkeleton(engine, downloaded, /*extraLevel=*/true);
  stock->Add<Animator>(c);
  downloaded->Add<Animator>(c);
  Run(0.1f);
  for (Object* root : {stock, downloaded}) {
    SCOPED_TRACE(root->Name());
    EXPECT_NEAR(root->FindDeep("Hips")->LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(Angle(root->FindDeep("LeftArm")->LocalRotation(), Quat::Euler(40, 0, 0)), 0, 0.01f);
    EXPECT_NEAR(Angle(root->FindDeep("RightArm")->LocalRotation(), Quat::Euler(-40, 0, 0)), 0, 0.01f);
    // One object for each of the three curves: LeftArm, RightArm and Hips.
    EXPECT_EQ(root->Get<Animator>()->BoundObjectCount(), 3u);
  }
}

TEST_F(AnimTest, FullPathsBindStepByStepThenByLastName) {
  Object* root = engine.Create("Avatar");
  MakeSkeleton(engine, root, true);
  auto clip = ClipBuilder("Paths")
                  .Position("Armature/Hips/Spine", {{0, {0, 1, 0}}})       // exact path
                  .Position("Skeleton/Hips/LeftLeg", {{0, {0, 2, 0}}})     // wrong prefix: by name
                  .Position("Hips/Nothing", {{0, {0, 3, 0}}})              // missing: left unbound
                  .Scale("Avatar", {{0, {2, 2, 2}}})                        // the animator's own object
                  .Length(1)
                  .Build();
  AnimatorControllerBuilder b;
  b.State("S", clip);
  root->Add<Animator>(b.Build());
  Run(0.05f);
  EXPECT_FLOAT_EQ(root->FindDeep("Spine")->LocalPosition().y, 1);
  EXPECT_FLOAT_EQ(root->FindDeep("LeftLeg")->LocalPosition().y, 2);
  EXPECT_FLOAT_EQ(root->LocalScale().x, 2);
  // Spine, LeftLeg and the root itself are bound. The fourth curve finds no object called Nothing
  // and is not counted, nor does it fall back to Hips, its parent in the path.
  EXPECT_EQ(root->Get<Animator>()->BoundObjectCount(), 3u);
}

TEST_F(AnimTest, ControllerSwapKeepsTheSkeleton) {
  Object* root = engine.Create("Avatar");
  MakeSkeleton(engine, root);
  auto* a = root->Add<Animator>(TwoStates(Swing("Run", 40, 0.5f), Swing("Idle", 0, 0)));
  Run(0.1f);
  ASSERT_EQ(a->BindCount(), 1);

  AnimatorControllerBuilder lobby("Lobby");
  lobby.Trigger("Won");
  lobby.State("Idle", Swing("LobbyIdle", 10, 0.1f));
  lobby.State("Dance", Swing("Dance", 80, 0.3f));
  lobby.AnyTransition("Dance").WhenTrigger("Won");
  // The new controller drives the same three bones by the same names, so the existing binding can
  // serve it. Its default state is current at once, before a frame has run.
  a->SetController(lobby.Build());
  EXPECT_EQ(a->CurrentState(), "Idle");
  a->SetTrigger("Won");
  Run(0.1f);
  EXPECT_EQ(a->CurrentState(), "Dance");
  // Dance holds the hips at 0.3 and the arm at 80 degrees, against 0.1 and 10 in the lobby's Idle,
  // so these values show that the new state's clip reaches the old bones.
  EXPECT_NEAR(root->FindDeep("Hips")->LocalPosition().y, 0.3f, 1e-5f);
  EXPECT_NEAR(Angle(root->FindDeep("LeftArm")->LocalRotation(), Quat::Euler(80, 0, 0)), 0, 0.01f);
  EXPECT_EQ(a->BindCount(), 1);  // same bones, no new binding
  EXPECT_EQ(a->BoundObjectCount(), 3u);
}

TEST_F(AnimTest, ModelSwappedInUnderTheAnimatorIsBound) {
  ControllerPtr c = TwoStates(Swing("Run", 40, 0.5f), Swing("Idle", 0, 0));
  Object* holder = engine.Create("AvatarsGO");
  auto* a = holder->Add<Animator>(c);
  Run(0.1f);  // nothing to bind yet
  EXPECT_EQ(a->BoundObjectCount(), 0u);

  Object* first = engine.Create("Model", holder);
  MakeSkeleton(engine, first);
  Run(0.05f);  // more objects below: the unbound curves are tried again
  EXPECT_NEAR(first->FindDeep("Hips")->LocalPosition().y, 0.5f, 1e-5f);

  engine.Destroy(first);  // deferred to the end of the frame
  // Destruction is deferred, so for the coming frame two models with equal bone names hang under
  // the holder. The curves have to find the bones of this one, which also sit a level deeper.
  Object* second = engine.Create("Model", holder);
  MakeSkeleton(engine, second, true);
  // A single frame is run, so a binding that came one frame late would fail the checks below.
  engine.Frame(0.05);  // bones on their way out force a new binding at once
  EXPECT_NEAR(second->FindDeep("Hips")->LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(Angle(second->FindDeep("LeftArm")->LocalRotation(), Quat::Euler(40, 0, 0)), 0, 0.01f);
}

TEST_F(AnimTest, RebindPicksUpRenamedBones) {
  Object* root = engine.Create("Avatar");
  MakeSkeleton(engine, root);
  auto* a = root->Add<Animator>(TwoStates(Swing("Run", 40, 0.5f), Swing("Idle", 0, 0)));
  Run(0.05f);
  Object* oldHips = root->FindDeep("Hips");
  oldHips->SetName("OldHips");
  // The new object starts at height 0 while the clip holds 0.5, so its height tells whether a
  // curve drives it. All three curves are already bound, so adding an object does not start a new
  // binding here, unlike in the model swap test.
  Object* newHips = engine.Create("Hips", root);
  Run(0.05f);
  EXPECT_FLOAT_EQ(newHips->LocalPosition().y, 0);  // still bound to the old object
  // Names are looked up again only on request: Rebind drops the link to the renamed object, and
  // the Hips curve then finds the new one.
  a->Rebind();
  Run(0.05f);
  EXPECT_FLOAT_EQ(newHips->LocalPosition().y, 0.5f);
}

TEST_F(AnimTest, ClonesAnimateTheirOwnBones) {
  Object* root = engine.Create("Avatar");
  MakeSkeleton(engine, root);
  // The states hold the hips at different heights, 0.5 in A and 0.25 in B, so each skeleton's pose
  // shows which animator's state drives it.
  auto* a = root->Add<Animator>(TwoStates(Swing("Run", 40, 0.5f), Swing("Idle", 0, 0.25f)));
  Run(0.1f);
  Object* copy = engine.Clone(root);
  // Only the copy changes state. If the clone still pointed at the source's bones, its 0.25 would
  // turn up on the original.
  copy->Get<Animator>()->Play("B");
  Run(0.1f);
  EXPECT_EQ(a->CurrentState(), "A");
  EXPECT_NEAR(root->FindDeep("Hips")->LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(copy->FindDeep("Hips")->LocalPosition().y, 0.25f, 1e-5f);
}

TEST_F(AnimTest, CrossFadeWeights) {
  Object* o = engine.Create("Mover");
  // An empty path addresses the animator's own object, so no child is needed.
  auto clipA = ClipBuilder("A").Position("", {{0, {0, 0, 0}}}).Rotation("", {{0, Quat::Identity()}}).Length(1).Loop().Build();
  auto clipB = ClipBuilder("B").Position("", {{0, {10, 0, 0}}}).Rotation("", {{0, Quat::Euler(0, 90, 0)}}).Length(1).Loop().Build();
  AnimatorControllerBuilder b;
  b.Trigger("Go");
  b.State("A", clipA);
  b.State("B", clipB);
  // The fade is linear over 1 s, so the weight equals the seconds since it began: at 0.25 s, x is
  // 0 + 0.25 * 10 = 2.5.
  b.Transition("A", "B").WhenTrigger("Go").Fade(1.0f);
  auto* a = o->Add<Animator>(b.Build());
  Run(0.1f);
  a->SetTrigger("Go");
  engine.Frame(0.05);  // the transition starts at weight 0
  EXPECT_TRUE(a->IsInTransition());
  // The destination counts as the current state from the first frame of the fade, not from its
  // end.
  EXPECT_EQ(a->CurrentState(), "B");
  Run(0.25f);
  EXPECT_NEAR(a->TransitionWeight(), 0.25f, 1e-4f);
  EXPECT_NEAR(o->LocalPosition().x, 2.5f, 1e-4f);
  Run(0.25f);
  EXPECT_NEAR(o->LocalPosition().x, 5.0f, 1e-4f);
  EXPECT_NEAR(Angle(o->LocalRotation(), Quat::Identity()), 45, 0.1f);  // half-way on the arc
  // The fade has now had 0.25 + 0.25 + 0.55 = 1.05 s, just past its length. Outside a transition
  // the weight rests at 1.
  Run(0.55f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_FLOAT_EQ(a->TransitionWeight(), 1);
  EXPECT_NEAR(o->LocalPosition().x, 10, 1e-4f);
  EXPECT_NEAR(Angle(o->LocalRotation(), Quat::Euler(0, 90, 0)), 0, 0.01f);
}

TEST_F(AnimTest, InterruptedFadeStartsFromThePoseShown) {
  Object* o = engine.Create("Mover");
  AnimatorControllerBuilder b;
  b.State("A", HoldX("A", 0));
  b.State("B", HoldX("B", 10));
  b.State("C", HoldX("C", 20));
  auto* a = o->Add<Animator>(b.Build());
  Run(0.1f);
  a->CrossFade("B", 1.0f);
  Run(0.5f);
  // The interruption below relies on this value: the pose shown is half-way between 0 and 10.
  ASSERT_NEAR(o->LocalPosition().x, 5, 1e-4f);
  // The new fade starts from the blended 5, not from B's own 10. Half-way that gives 5 + 0.5 * 15
  // = 12.5; starting from B would give 15 and a visible jump.
  a->CrossFade("C", 1.0f);
  Run(0.5f);
  EXPECT_NEAR(o->LocalPosition().x, 12.5f, 1e-3f);  // 5 -> 20, half-way
  Run(0.5f);
  EXPECT_NEAR(o->LocalPosition().x, 20, 1e-4f);
}

TEST_F(AnimTest, BonesOneStateLeavesAloneReturnToRest) {
  Object* root = engine.Create("Avatar");
  MakeSkeleton(engine, root);
  Object* head = root->FindDeep("Head");
  // This is the rest scale the head must come back to. Big alone has a curve for it, so Plain says
  // nothing about the head.
  head->SetLocalScale({1, 1, 1});
  auto big = ClipBuilder("Big").Scale("Head", {{0, {2, 2, 2}}}).Length(1).Loop().Build();
  auto plain = ClipBuilder("Plain").Position("Hips", {{0, {0, 0, 0}}}).Length(1).Loop().Build();
  AnimatorControllerBuilder b;
  b.State("Big", big);
  b.State("Plain", plain);
  auto* a = root->Add<Animator>(b.Build());
  Run(0.1f);
  EXPECT_FLOAT_EQ(head->LocalScale().x, 2);
  a->CrossFade("Plain", 1.0f);
  Run(0.5f);
  // Plain has no curve for the head, so its rest value stands in as the target: half-way from 2 to
  // 1 is 1.5.
  EXPECT_NEAR(head->LocalScale().x, 1.5f, 1e-4f);  // fading towards its rest scale
  // Together with the 0.5 s before, this makes 1.1 s and carries the fade past its end.
  Run(0.6f);
  EXPECT_FLOAT_EQ(head->LocalScale().x, 1);
  a->Play("Big");
  Run(0.05f);
  a->Play("Plain");  // a cut puts it straight back
  Run(0.05f);
  EXPECT_FLOAT_EQ(head->LocalScale().x, 1);
}

TEST_F(AnimTest, RestPoseSurvivesRebinding) {
  // A model without the "Tail" bone keeps one curve unbound, so objects added below (a hat on
  // the head) make the animator bind again while the head is mid-animation.
  Object* root = engine.Create("Avatar");
  MakeSkeleton(engine, root);
  Object* head = root->FindDeep("Head");
  auto big = ClipBuilder("Big").Scale("Head", {{0, {2, 2, 2}}}).Position("Tail", {{0, {0, 1, 0}}}).Length(1).Loop().Build();
  AnimatorControllerBuilder b;
  b.State("Big", big);
  b.State("Plain", ClipBuilder("Plain").Position("Hips", {{0, {0, 0, 0}}}).Length(1).Loop().Build());
  auto* a = root->Add<Animator>(b.Build());
  Run(0.1f);
  // The count so far is kept as a baseline, so the check below measures just what the hats cause.
  int binds = a->BindCount();
  for (int i = 0; i < 3; ++i) {
    engine.Create("Hat" + std::to_string(i), head);
    // Running after each hat lets the animator notice the three additions one at a time, which
    // gives three new bindings.
    Run(0.05f);
  }
  EXPECT_EQ(a->BindCount(), binds + 3);
  EXPECT_FLOAT_EQ(head->LocalScale().x, 2);
  // Each new binding happened while the head's scale was 2. Had one of them taken that as the rest
  // value, the head would stay at 2 here instead of going back to 1.
  a->Play("Plain");
  Run(0.05f);
  EXPECT_FLOAT_EQ(head->LocalScale().x, 1);  // the rest it had before any animation
}

TEST_F(AnimTest, BadCurvesAreSkippedNotFatal) {
  Object* o = engine.Create("Panel");
  Clip clip;
  clip.name = "Broken";
  clip.length = 1;
  // Two key times but a single value, so the lists do not pair up. If applied, it would show as a
  // scale of 2.
  Curve mismatched;
  mismatched.property = CurveProperty::LocalScale;
  mismatched.times = {0, 1};
  mismatched.values = {{2, 2, 2, 0}};
  // The key times run backwards, and sampling needs them ascending. The second value is a half
  // turn about y, so use of this curve would show in the rotation.
  Curve unordered;
  unordered.property = CurveProperty::LocalRotation;
  unordered.times = {1, 0};
  unordered.values = {{0, 0, 0, 1}, {0, 1, 0, 0}};
  // A key time that is not a number has no place in any order. This curve and the next act on the
  // child, apart from the ones on the panel itself.
  Curve notANumber;
  notANumber.path = "Child";
  notANumber.property = CurveProperty::LocalPosition;
  notANumber.times = {0, std::nanf(""), 1};
  notANumber.values = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
  // The copy keeps the Child path but has good times, so that only its value is not a number.
  Curve badValue = notANumber;
  badValue.property = CurveProperty::LocalScale;
  badValue.times = {0, 1};
  badValue.values = {{1, 1, 1, 0}, {std::nanf(""), 1, 1, 0}};
  Curve good;
  good.property = CurveProperty::LocalPosition;
  good.times = {0, 2};
  good.values = {{0, 0, 0, 0}, {4, 0, 0, 0}};
  // Replaces the length of 1 set above. The good curve ends at 2, so the clip becomes 2 s long:
  // after 1 s the normalised time is 0.5 and x is half of 4.
  clip.length = 0;  // none given: the last key sets it
  // The good curve comes after the broken ones, so skipping must go on to the rest of the list.
  // The last entry has no keys at all.
  clip.curves = {mismatched, unordered, notANumber, badValue, good, Curve{}};
  Object* child = engine.Create("Child", o);
  AnimatorControllerBuilder b;
  b.State("S", std::make_shared<const Clip>(clip));
  auto* a = o->Add<Animator>(b.Build());
  Run(1.0f);
  EXPECT_NEAR(o->LocalPosition().x, 2, 1e-4f);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);
  EXPECT_EQ(o->LocalScale(), Vec3::One());
  EXPECT_EQ(o->LocalRotation(), Quat::Identity());
  EXPECT_EQ(child->LocalPosition(), Vec3());
  EXPECT_EQ(child->LocalScale(), Vec3::One());
}

TEST_F(AnimTest, UnscaledAnimatorMovesAtTimeScaleZero) {
  ControllerPtr c = TwoStates(MoveX("Slide", 0, 10, 1.0f), HoldX("Still", 0));
  Object* paused = engine.Create("Scaled");
  Object* panel = engine.Create("Panel");
  paused->Add<Animator>(c);
  // Both animators share the controller, but each has its own clock setting, and only this one
  // ignores the time scale.
  panel->Add<Animator>(c)->unscaled = true;
  Run(0.1f);
  float before = paused->LocalPosition().x;
  engine.SetTimeScale(0);
  Run(0.5f);
  EXPECT_FLOAT_EQ(paused->LocalPosition().x, before);
  // The panel has had 0.1 s before the pause and 0.5 s during it: 0.6 of a 1 s slide from 0 to 10.
  EXPECT_NEAR(panel->LocalPosition().x, 6.0f, 1e-3f);
  engine.SetTimeScale(1);
  Run(0.2f);
  EXPECT_GT(paused->LocalPosition().x, before);
}

TEST_F(AnimTest, SpeedScalesPlayback) {
  ControllerPtr c = TwoStates(MoveX("Slide", 0, 10, 1.0f), HoldX("Still", 0));
  Object* o = engine.Create("Fast");
  auto* a = o->Add<Animator>(c);
  // A quarter second at speed 2 advances the clip by 0.5 s, half of the slide to 10.
  a->speed = 2;
  Run(0.25f);
  EXPECT_NEAR(o->LocalPosition().x, 5, 1e-3f);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace sb::testing
