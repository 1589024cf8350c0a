// Property clips for panels: the clip builder, the stock clips, one-shot controllers, Active
// curves and the colour, alpha and fill setters registered by higher layers.
#include <map>
#include <vector>

#include "engine/anim/sample.h"
#include "tests/anim/fixture.h"

namespace sb::testing {
namespace {

// One state and no transitions: the clip plays from its start once the animator runs, and nothing
// can leave it.
ControllerPtr Single(ClipPtr clip) {
  AnimatorControllerBuilder b;
  b.State("S", clip);
  return b.Build();
}

TEST_F(AnimTest, ClipBuilderSortsKeysAndFindsTheLength) {
  auto clip = ClipBuilder("Keys")
                  .Position("A", {{0.5f, {5, 0, 0}}, {0, {0, 0, 0}}})
                  .Position("A", {{0.5f, {6, 0, 0}}})  // a later key at the same time wins
                  .Event(0.8f, "Late")
                  .Event(0.2f, "Early")
                  .Build();
  ASSERT_EQ(clip->curves.size(), 1u);
  EXPECT_EQ(clip->curves[0].times, (std::vector<float>{0, 0.5f}));
  EXPECT_FLOAT_EQ(clip->curves[0].values[1].x, 6);
  // No length was given, so the latest key or event sets it: the event at 0.8 lies past the last
  // key at 0.5.
  EXPECT_FLOAT_EQ(clip->length, 0.8f);
  EXPECT_EQ(clip->events[0].function, "Early");
}

TEST_F(AnimTest, CurveSamplingInterpolatesAndSteps) {
  Curve c;
  c.property = CurveProperty::LocalPosition;
  c.times = {0, 1, 2};
  c.values = {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 4, 0, 0}};
  // Times outside the keys are held to the nearest end: -1 gives the first value, 9 the last.
  EXPECT_FLOAT_EQ(SampleCurve(c, -1).x, 0);
  EXPECT_FLOAT_EQ(SampleCurve(c, 0.25f).x, 2.5f);
  EXPECT_FLOAT_EQ(SampleCurve(c, 1.5f).y, 2);
  EXPECT_FLOAT_EQ(SampleCurve(c, 9).y, 4);
  // Step keeps the earlier key's value until the next key is reached, so even at 0.99 x is still
  // 0.
  c.interp = CurveInterp::Step;
  EXPECT_FLOAT_EQ(SampleCurve(c, 0.99f).x, 0);
  Curve r;
  r.property = CurveProperty::LocalRotation;
  Quat q = Quat::Euler(0, 120, 0);
  r.times = {0, 1};
  // Rotation keys store x, y, z, w. The first is the identity, so the middle of the turn to 120
  // degrees is 60.
  r.values = {{0, 0, 0, 1}, {q.x, q.y, q.z, q.w}};
  Vec4 mid = SampleCurve(r, 0.5f);
  EXPECT_NEAR(Angle(ToQuat(mid), Quat::Euler(0, 60, 0)), 0, 0.01f);  // slerp, not a short cut
}

TEST_F(AnimTest, PopPunchesTheScaleAndSettlesAtRest) {
  ClipPtr pop = Clips::Pop(0.4f, 1.3f);
  float peak = 0;
  // Sampling every 0.01 s can miss the exact top, hence the loose tolerance on the peak.
  for (float t = 0; t <= 0.4f; t += 0.01f) peak = std::max(peak, SampleCurve(pop->curves[0], t).x);
  EXPECT_NEAR(peak, 1.3f, 0.05f);
  // Starting and ending at 1 lets the pop be played over and over without leaving the object
  // resized.
  EXPECT_FLOAT_EQ(SampleCurve(pop->curves[0], 0.4f).x, 1);
  EXPECT_FLOAT_EQ(SampleCurve(pop->curves[0], 0).x, 1);
  ClipPtr pulse = Clips::Pulse(1.0f, 0.1f);
  EXPECT_TRUE(pulse->loop);
  // Half-way through its 1 s period the pulse is at its widest: 1 + 0.1.
  EXPECT_NEAR(SampleCurve(pulse->curves[0], 0.5f).x, 1.1f, 1e-4f);
}

TEST_F(AnimTest, OneShotControllerRestartsOnEachTrigger) {
  Object* timer = engine.Create("TimerParent");
  // The controller rests in Idle, and each named clip gets a trigger and a state of that name.
  auto* a = timer->Add<Animator>(MakeOneShotController("Timer", {{"Pop", Clips::Pop(0.4f, 1.5f)}}));
  Run(0.2f);
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_EQ(timer->LocalScale(), Vec3::One());
  a->SetTrigger("Pop");
  Run(0.15f);
  EXPECT_EQ(a->CurrentState(), "Pop");
  EXPECT_GT(timer->LocalScale().x, 1.3f);
  // This brings the time in the state to about 0.65 s, past the clip's 0.4 s. No transition leads
  // back to Idle.
  Run(0.5f);
  EXPECT_EQ(a->CurrentState(), "Pop");  // holds its last frame
  EXPECT_NEAR(timer->LocalScale().x, 1, 1e-5f);
  // The trigger has to work while its own state is current: the state time falls back to nearly 0
  // instead of growing on.
  a->SetTrigger("Pop");
  Run(0.05f);
  EXPECT_LT(a->StateTime(), 0.06f);
}

TEST_F(AnimTest, SlideInMovesToItsRestPlace) {
  Object* panel = engine.Create("Panel");
  Object* card = engine.Create("Card", panel);
  // The path sends the motion to the child; the panel that carries the animator stays put.
  panel->Add<Animator>(Single(Clips::SlideIn({0, -800, 0}, {0, 0, 0}, 0.3f, "Card")));
  engine.Frame(0.01);
  EXPECT_LT(card->LocalPosition().y, -500);
  Run(0.4f);
  EXPECT_NEAR(card->LocalPosition().y, 0, 1e-4f);
}

TEST_F(AnimTest, ActiveCurveShowsAndHides) {
  Object* root = engine.Create("Respawn");
  Object* badge = engine.Create("Badge", root);
  auto blink = ClipBuilder("Blink").Active("Badge", {{0, true}, {0.5f, false}, {1.0f, true}}).Length(1.5f).Build();
  // The badge starts hidden, so the curve must also reach inactive objects. The checks fall at
  // about 0.1, 0.6 and 1.1 s, one in each stretch between keys.
  badge->SetActive(false);
  root->Add<Animator>(Single(blink));
  Run(0.1f);
  EXPECT_TRUE(badge->ActiveSelf());
  Run(0.5f);
  EXPECT_FALSE(badge->ActiveSelf());
  Run(0.5f);
  EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(AnimTest, PropertySettersReceiveColourAlphaAndFill) {
  std::map<std::string, std::vector<float>> alpha, fill;
  std::vector<Color> colours;
  AnimProperties::SetAlphaHandler(engine, [&](Object* o, float a) { alpha[o->Name()].push_back(a); return true; });
  AnimProperties::SetFillHandler(engine, [&](Object* o, float f) { fill[o->Name()].push_back(f); return true; });
  AnimProperties::SetColorHandler(engine, [&](Object* o, Color c) {
    if (o->Name() != "Tint") return false;  // an object without a graphic
    colours.push_back(c);
    return true;
  });
  Object* panel = engine.Create("Panel");
  engine.Create("Label", panel);
  engine.Create("Bar", panel);
  engine.Create("Tint", panel);
  engine.Create("Plain", panel);
  auto clip = ClipBuilder("Show")
                  .AlphaEased("Label", 0, 1, 0, 0.5f, Ease::OutQuad, 4)
                  .Fill("Bar", {{0, 0.0f}, {1, 1.0f}})
                  .ColorKeys("Tint", {{0, Color::Red()}, {1, Color::Blue()}})
                  .ColorKeys("Plain", {{0, Color::Red()}})
                  .Length(1)
                  .Build();
  panel->Add<Animator>(Single(clip));
  Run(1.2f);
  ASSERT_FALSE(alpha["Label"].empty());
  EXPECT_FLOAT_EQ(alpha["Label"].back(), 1);
  EXPECT_TRUE(std::is_sorted(alpha["Label"].begin(), alpha["Label"].end()));
  // Unchanged values are not sent again: the alpha settles and stops being written.
  size_t sent = alpha["Label"].size();
  EXPECT_LT(sent, 24u);
  EXPECT_FLOAT_EQ(fill["Bar"].back(), 1);
  // The fill rises evenly from 0 to 1, so the middle value sent is near 0.5. That holds because
  // the settled 1 is not sent again after the ramp ends.
  EXPECT_NEAR(fill["Bar"][fill["Bar"].size() / 2], 0.5f, 0.1f);
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back(), Color::Blue());
  Run(0.2f);
  EXPECT_EQ(alpha["Label"].size(), sent);

  // With no setters registered the values go nowhere, quietly.
  AnimProperties::SetAlphaHandler(engine, nullptr);
  AnimProperties::SetFillHandler(engine, nullptr);
  AnimProperties::SetColorHandler(engine, nullptr);
  // Starting over would send the whole alpha ramp again, so an unchanged count shows that the old
  // handler is gone.
  panel->Get<Animator>()->Play("S");
  Run(0.3f);
  EXPECT_EQ(alpha["Label"].size(), sent);
}

// The animation pass and the property setters belong to one engine: a second engine made after
// the first (whose animator was still playing) gets its own pass and none of the first's setters.
TEST(AnimEngineState, TwoEnginesOneAfterTheOtherEachAnimateWithTheirOwnSetters) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first engine" : "second engine");
    // Declared before the engine so that it outlives it: the handler holds a reference to this
    // list, and locals are destroyed in reverse order.
    std::vector<float> fills;
    auto engine = std::make_unique<Engine>(7);
    // A pass exists only once an enabled animator does, so a new engine must have none, also in
    // the second round.
    EXPECT_EQ(AnimationSystem::Of(*engine), nullptr) << "a pass of an earlier engine was found";
    if (round == 0)
      AnimProperties::SetFillHandler(*engine, [&](Object*, float f) { fills.push_back(f); return true; });
    Object* bar = engine->Create("Bar");
    auto clip = ClipBuilder("Grow").Position("", {{0, {0, 0, 0}}, {1, {2, 0, 0}}}).Fill("", {{0, 0.0f}, {1, 1.0f}}).Length(1).Build();
    bar->Add<Animator>(Single(clip));
    ASSERT_NE(AnimationSystem::Of(*engine), nullptr);
    EXPECT_EQ(AnimationSystem::Of(*engine)->AnimatorCount(), 1u);
    // Thirty frames of 1/60 s make 0.5 s, half of the move to 2. The fill curve runs as well in
    // both rounds, but only the first has a handler to receive it.
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60.0);
    EXPECT_NEAR(bar->LocalPosition().x, 1.0f, 0.1f);
    if (round == 0) EXPECT_FALSE(fills.empty());
    else EXPECT_TRUE(fills.empty()) << "the first engine's setter reached the second";
    // Left behind on purpose: the animator still playing, the setter still registered.
  }
}

}  // namespace
}  // namespace sb::testing
