// Tweens: every kind of value, eases, delays, loops, sequences, completion, killing (with the
// target too) and scaled or unscaled time.
#include <functional>

#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

// Starts tweens on engine objects, advances the clock in steps of 0.1 s and compares the moved
// values with hand-computed points on the way and at the end. The step equals the engine's
// per-frame clamp, so a larger one would be cut short and the timings would no longer add up.
// Values are mostly read half way, where a wrong start value, ease or loop direction shows up, and
// again past the end, where completion must have fired once. Handles and the engine's tween count
// then show whether anything is still running.
constexpr double kDt = 0.1;

class Tweening : public CoreTest {
 protected:
  void Run(double seconds) { RunFor(seconds, kDt); }
};

TEST_F(Tweening, EveryKindMovesItsValueFromStartToTarget) {
  struct Case {
    const char* name;
    std::function<Tween(Object*)> start;
    std::function<float(Object*)> read;
    float atHalf, atEnd;
  };
  // Static so that the captureless lambdas in the table can use them, and so that they outlive the
  // setters held by running tweens. Cases share them, so those that read their start value reset
  // it first.
  static float value = 0;
  static Color color;
  static Vec3 vec;
  // The parent sits at x = 10, so the world move runs from 10 to 20 and is at 15 half way.
  // RotateLocal to 270 takes the short way through -45, which reads as 315, while RotateBy keeps
  // the full turn: 180 half way, then 360, which reads as 0. ColorTo sums red and alpha, which go
  // from 2 to 0.
  std::vector<Case> cases = {
      {"Move (world)", [](Object* o) { return Tweens::Move(o, {20, 0, 0}, 1); },
       [](Object* o) { return o->Position().x; }, 15, 20},
      {"MoveLocal", [](Object* o) { return Tweens::MoveLocal(o, {4, 0, 0}, 1); },
       [](Object* o) { return o->LocalPosition().x; }, 2, 4},
      {"MoveLocalY", [](Object* o) { return Tweens::MoveLocalY(o, 6, 1); },
       [](Object* o) { return o->LocalPosition().y; }, 3, 6},
      {"Rotate", [](Object* o) { return Tweens::Rotate(o, {0, 90, 0}, 1); }, [](Object* o) { return o->Euler().y; },
       45, 90},
      {"RotateLocal the short way", [](Object* o) { return Tweens::RotateLocal(o, {0, 270, 0}, 1); },
       [](Object* o) { return o->LocalEuler().y; }, 315, 270},
      {"RotateBy a full turn", [](Object* o) { return Tweens::RotateBy(o, {0, 360, 0}, 1); },
       [](Object* o) { return o->LocalEuler().y; }, 180, 0},
      {"Scale uniform", [](Object* o) { return Tweens::Scale(o, 3.0f, 1); },
       [](Object* o) { return o->LocalScale().x; }, 2, 3},
      {"Scale per axis", [](Object* o) { return Tweens::Scale(o, Vec3{1, 5, 1}, 1); },
       [](Object* o) { return o->LocalScale().y; }, 3, 5},
      {"Float (fill)",
       [](Object* o) {
         value = 0;
         return Tweens::Float(o, [] { return value; }, [](float v) { value = v; }, 10, 1);
       },
       [](Object*) { return value; }, 5, 10},
      {"FloatFromTo", [](Object* o) { return Tweens::FloatFromTo(o, 2, 4, 1, [](float v) { value = v; }); },
       [](Object*) { return value; }, 3, 4},
      {"ColorTo",
       [](Object* o) {
         color = Color::White();
         return Tweens::ColorTo(o, [] { return color; }, [](Color c) { color = c; }, Color(0, 0, 0, 0), 1);
       },
       [](Object*) { return color.r + color.a; }, 1, 0},
      {"Vec3To",
       [](Object* o) {
         vec = {};
         return Tweens::Vec3To(o, [] { return vec; }, [](Vec3 v) { vec = v; }, {0, 0, -8}, 1);
       },
       [](Object*) { return vec.z; }, -4, -8},
  };
  Object* parent = engine.Create("parent");
  parent->SetPosition({10, 0, 0});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = engine.Create("o", parent);
    int completed = 0;
    // The half-way values hold for a linear ease; the default out-quad would already be at three
    // quarters.
    Tween t = c.start(o).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.Active());
    // Angles may read back either side of 0/360.
    auto near = [](float got, float want) { return std::min(std::fabs(got - want), std::fabs(DeltaAngle(want, got))); };
    Run(0.5);
    EXPECT_LT(near(c.read(o), c.atHalf), 1e-3) << c.read(o);
    EXPECT_EQ(completed, 0);
    Run(0.6);
    EXPECT_LT(near(c.read(o), c.atEnd), 1e-3) << c.read(o);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.Active());
    // Runs on well past the end to catch a second completion.
    Run(1);
    EXPECT_EQ(completed, 1);
    engine.DestroyImmediate(o);
  }
  EXPECT_EQ(engine.TweenCount(), 0u);
}

TEST_F(Tweening, EasesStartAtZeroEndAtOneAndShapeTheWay) {
  const Ease all[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine,
                      Ease::InBack,    Ease::OutBack,   Ease::InOutBack, Ease::OutBounce, Ease::OutElastic,
                      Ease::InExpo,    Ease::OutExpo};
  for (Ease e : all) {
    SCOPED_TRACE(int(e));
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5);
    EXPECT_NEAR(EaseValue(e, -2), 0, 1e-5) << "input is clamped";
    EXPECT_NEAR(EaseValue(e, 3), 1, 1e-5);
  }
  struct Point {
    Ease e;
    float t, v;
  };
  // In-out-quad mirrors around the middle: 0.25 gives 2 * 0.25 * 0.25 = 0.125, and 0.75 gives 1 -
  // 0.125 = 0.875. Out-bounce first touches 1 at 1/2.75, long before its end.
  const Point points[] = {{Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
                          {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
                          {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
                          {Ease::OutBounce, 1 / 2.75f, 1.0f}};
  for (auto& p : points) EXPECT_NEAR(EaseValue(p.e, p.t), p.v, 1e-4) << int(p.e) << " at " << p.t;
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.05f) << "out-back overshoots";
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);

  // The ease shapes a running tween; out-quad is the default.
  Object* a = engine.Create("a");
  Object* b = engine.Create("b");
  Tweens::MoveLocal(a, {1, 0, 0}, 1).SetEase(Ease::InQuad);
  Tweens::MoveLocal(b, {1, 0, 0}, 1);
  Run(0.5);
  EXPECT_NEAR(a->LocalPosition().x, 0.25f, 1e-3);
  EXPECT_NEAR(b->LocalPosition().x, 0.75f, 1e-3);
}

TEST_F(Tweening, DelayWaitsAndReadsTheStartValueWhenItStarts) {
  Object* o = engine.Create("o");
  Tween t = Tweens::MoveLocal(o, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  // The duration includes the delay: 0.5 + 1.
  EXPECT_NEAR(t.Duration(), 1.5f, 1e-6);
  Run(0.3);
  EXPECT_EQ(o->LocalPosition().x, 0);
  o->SetLocalPosition({4, 0, 0});  // moved during the delay
  // The tween started from 4, so half way is 4 + (10 - 4) * 0.5 = 7. Reading the start value at
  // creation would give 5.
  Run(0.7);                         // 0.5 s into the play
  EXPECT_NEAR(o->LocalPosition().x, 7, 1e-3);
  Run(0.6);
  EXPECT_NEAR(o->LocalPosition().x, 10, 1e-4);
}

TEST_F(Tweening, LoopsRestartYoyoIncrementalAndForever) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float at1_2, atEnd;  // x at 1.2 s, x after 3.5 s
  };
  // At 1.2 s each tween is 0.2 into its second loop: restart gives 2, yoyo runs back from 10 to 8,
  // and incremental adds to the first loop's 10 for 12. At 3.5 s the finite ones rest at their
  // ends, where two yoyo loops are back at 0. The endless ones are half way through the fourth
  // loop, at 5 in either direction.
  const Case cases[] = {
      {"restart twice", 2, LoopType::Restart, 2, 10},
      {"yoyo twice", 2, LoopType::Yoyo, 8, 0},
      {"incremental three times", 3, LoopType::Incremental, 12, 30},
      {"restart forever", -1, LoopType::Restart, 2, 5},
      {"yoyo forever", -1, LoopType::Yoyo, 8, 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = engine.Create("o");
    int completed = 0;
    Tween t = Tweens::MoveLocal(o, {10, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete(
        [&] { ++completed; });
    Run(1.2);
    EXPECT_NEAR(o->LocalPosition().x, c.at1_2, 1e-3);
    Run(2.3);
    EXPECT_NEAR(o->LocalPosition().x, c.atEnd, 1e-3);
    // An endless tween does not complete and its handle stays active, so destroying the object
    // below is what ends it.
    EXPECT_EQ(completed, c.loops < 0 ? 0 : 1);
    EXPECT_EQ(t.Active(), c.loops < 0);
    engine.DestroyImmediate(o);
  }
}

TEST_F(Tweening, SequencesAppendJoinInsertIntervalsAndCallbacks) {
  Object* a = engine.Create("a");
  Object* b = engine.Create("b");
  std::vector<std::string> order;
  Sequence seq = Tweens::NewSequence(a);
  // Append places a child after what is already there, Join starts it with the last appended one,
  // and Insert takes an absolute time. So `a` moves in x from 0 to 1 s and in y from 0 to 2 s, `b`
  // moves and scales from 1 to 2 s, the interval lasts until 2.5 s, and the callback and
  // completion follow there.
  seq.Append(Tweens::MoveLocal(a, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { order.push_back("a"); }))
      .Append(Tweens::MoveLocal(b, {10, 0, 0}, 1).SetEase(Ease::Linear))
      .Join(Tweens::Scale(b, 3.0f, 1).SetEase(Ease::Linear))
      .Insert(0, Tweens::MoveLocalY(a, 4, 2).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { order.push_back("callback"); })
      .OnComplete([&] { order.push_back("done"); });
  Run(0.5);
  EXPECT_NEAR(a->LocalPosition().x, 5, 1e-3);
  // The inserted move is 0.5 s into its 2 s, so y is 4 * 0.25 = 1.
  EXPECT_NEAR(a->LocalPosition().y, 1, 1e-3);
  EXPECT_EQ(b->LocalPosition().x, 0);
  Run(1.0);
  EXPECT_NEAR(a->LocalPosition().x, 10, 1e-3);
  EXPECT_NEAR(b->LocalPosition().x, 5, 1e-3);
  EXPECT_NEAR(b->LocalScale().x, 2, 1e-3) << "joined: runs with the appended one";
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  Run(0.7);  // 2.2 s: in the interval
  EXPECT_NEAR(b->LocalPosition().x, 10, 1e-3);
  EXPECT_NEAR(a->LocalPosition().y, 4, 1e-3);
  EXPECT_EQ(order.size(), 1u);
  Run(0.4);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "callback", "done"}));
  EXPECT_FALSE(seq.Active());
  Run(1);
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(Tweening, LoopingSequenceFiresItsCallbacksEveryLoop) {
  int calls = 0, done = 0, childDone = 0;
  Object* o = engine.Create("o");
  Tweens::NewSequence(o)
      .Append(Tweens::MoveLocal(o, {1, 0, 0}, 0.5f).OnComplete([&] { ++childDone; }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { ++calls; })
      .SetLoops(3)
      .OnComplete([&] { ++done; });
  // One loop is 0.5 s of movement plus the 0.5 s interval, so the callback is due at 1, 2 and 3 s.
  // The child's own completion also fires in each loop, while the sequence's completion waits for
  // the last.
  Run(1.05);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(childDone, 1);
  Run(2.1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(childDone, 3);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweening, KilledWithTheirTargetAndByHand) {
  Object* o = engine.Create("o");
  int completed = 0, sets = 0;
  Tween move = Tweens::MoveLocal(o, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
  // The getter stays at 0 because only the number of setter calls matters here.
  Tweens::Float(o, [] { return 0.0f; }, [&](float) { ++sets; }, 1, 1);
  Sequence seq = Tweens::NewSequence(o).AppendInterval(1).OnComplete([&] { ++completed; });
  Run(0.3);
  int setsBefore = sets;
  // Destroy may take effect during the next frame, so one frame runs before the handles are
  // checked and one more setter call is tolerated.
  engine.Destroy(o);
  Run(0.1);
  EXPECT_FALSE(move.Active());
  EXPECT_FALSE(seq.Active());
  Run(2);
  EXPECT_EQ(completed, 0) << "no completion for a tween killed with its target";
  EXPECT_LE(sets, setsBefore + 1);
  EXPECT_EQ(engine.TweenCount(), 0u);

  Object* p = engine.Create("p");
  int pCompleted = 0;
  Tween toEnd = Tweens::MoveLocal(p, {10, 0, 0}, 1).OnComplete([&] { ++pCompleted; });
  Tween quiet = Tweens::Scale(p, 5.0f, 1).OnComplete([&] { ++pCompleted; });
  Run(0.2);
  // Acts within the call: the target value is set and the completion fires before any further
  // frame, so x is exactly 10.
  toEnd.Kill(true);
  EXPECT_EQ(p->LocalPosition().x, 10) << "kill with completion jumps to the end";
  EXPECT_EQ(pCompleted, 1);
  quiet.Kill();
  EXPECT_FALSE(quiet.Active());
  // A plain Kill leaves the value where it was, part of the way to 5, and the next second must not
  // move it.
  float scale = p->LocalScale().x;
  Run(1);
  EXPECT_EQ(p->LocalScale().x, scale);
  EXPECT_EQ(pCompleted, 1);

  Tween a = Tweens::MoveLocal(p, {0, 0, 0}, 1);
  Tween b = Tweens::Scale(p, 1.0f, 1);
  // Ends both tweens by their target, without needing their handles or a frame.
  Tweens::KillAll(p);
  EXPECT_FALSE(a.Active());
  EXPECT_FALSE(b.Active());
}

TEST_F(Tweening, ScaledTweensFollowTheTimeScaleUnscaledOnesDoNot) {
  Object* o = engine.Create("o");
  Tween scaled = Tweens::MoveLocal(o, {10, 0, 0}, 1).SetEase(Ease::Linear);
  Tween unscaled = Tweens::Scale(o, 3.0f, 1).SetEase(Ease::Linear).SetUnscaled();
  engine.SetTimeScale(0);
  Run(0.5);
  EXPECT_EQ(o->LocalPosition().x, 0);
  EXPECT_NEAR(o->LocalScale().x, 2, 1e-3);
  engine.SetTimeScale(0.5f);
  // The 0.6 s at half speed is 0.3 s of game time, so the scaled move reaches 3. The unscaled
  // tween has by now had 0.5 + 0.6 = 1.1 s and is finished.
  Run(0.6);
  EXPECT_NEAR(o->LocalPosition().x, 3, 1e-3);
  EXPECT_FALSE(unscaled.Active());
  EXPECT_TRUE(scaled.Active());
}

}  // namespace
}  // namespace sb::test
