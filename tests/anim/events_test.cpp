// Animation events: delivered to every receiver on the animated object with their argument,
// exactly once per pass of the clip, and safely when a receiver redirects or hides the animator.
#include <string>
#include <vector>

#include "tests/anim/fixture.h"

namespace sb::testing {
namespace {

struct Recorder : ComponentOf<Recorder>, AnimEventReceiver {
  std::vector<AnimEvent> got;
  std::function<void(Recorder&, const AnimEvent&)> onEvent;
  void OnAnimEvent(const AnimEvent& e) override {
    got.push_back(e);
    if (onEvent) onEvent(*this, e);
  }
  int Count(const std::string& fn) const {
    int n = 0;
    for (auto& e : got) n += e.function == fn;
    return n;
  }
};

struct NotAReceiver : ComponentOf<NotAReceiver> {};

ControllerPtr OneState(ClipPtr clip, bool loop) {
  AnimatorControllerBuilder b("Events");
  b.State("S", clip).Loop(loop);
  b.State("Other");
  return b.Build();
}

ClipPtr Countdown() {
  return ClipBuilder("Countdown")
      .Event(0, "Start")
      .Event(0.25f, "SetTextAs", 3)
      .Event(0.75f, "SetRespawningText", std::string("2"))
      .Event(1.0f, "End")
      .Length(1.0f)
      .Build();
}

TEST_F(AnimTest, EventsReachEveryReceiverWithTheirArgumentOncePerPass) {
  Object* o = engine.Create("Image");
  Object* child = engine.Create("Text", o);
  o->Add<NotAReceiver>();
  auto* r1 = o->Add<Recorder>();
  auto* r2 = o->Add<Recorder>();
  auto* other = child->Add<Recorder>();  // below the animator: not the animated object
  o->Add<Animator>(OneState(Countdown(), /*loop=*/true));
  Run(2.9f, 0.1f);  // three passes, wrapping twice
  for (Recorder* r : {r1, r2}) {
    EXPECT_EQ(r->Count("SetTextAs"), 3);
    EXPECT_EQ(r->Count("SetRespawningText"), 3);
    // "Start" at 0 and "End" at the clip's end meet at each wrap.
    EXPECT_EQ(r->Count("Start"), 3);
    EXPECT_EQ(r->Count("End"), 2);
  }
  // In playback order, the end of a pass before the start of the next.
  std::vector<std::string> order;
  for (auto& e : r1->got) order.push_back(e.function);
  ASSERT_GE(order.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
            (std::vector<std::string>{"Start", "SetTextAs", "SetRespawningText", "End", "Start"}));
  EXPECT_EQ(r1->got[1].intArg, 3);
  EXPECT_EQ(r1->got[2].stringArg, "2");
  EXPECT_TRUE(other->got.empty());
}

TEST_F(AnimTest, OneShotEventsFireOnceUntilReplayed) {
  Object* o = engine.Create("Image");
  auto* r = o->Add<Recorder>();
  auto* a = o->Add<Animator>(OneState(Countdown(), /*loop=*/false));
  Run(2.5f, 1.0f / 60);
  EXPECT_EQ(r->Count("SetTextAs"), 1);
  EXPECT_EQ(r->Count("End"), 1);
  a->Play("S");
  Run(1.1f, 1.0f / 60);
  EXPECT_EQ(r->Count("SetTextAs"), 2);
  EXPECT_EQ(r->Count("Start"), 2);
}

TEST_F(AnimTest, EventsDoNotFireWhilePaused) {
  Object* o = engine.Create("Image");
  auto* r = o->Add<Recorder>();
  o->Add<Animator>(OneState(Countdown(), true));
  Run(0.2f);
  engine.SetTimeScale(0);
  Run(2.0f);
  EXPECT_EQ(r->Count("SetTextAs"), 0);
  engine.SetTimeScale(1);
  Run(0.1f);
  EXPECT_EQ(r->Count("SetTextAs"), 1);
}

TEST_F(AnimTest, FadingOutStateStillDeliversItsEvents) {
  Object* o = engine.Create("Fighter");
  auto* r = o->Add<Recorder>();
  auto attack = ClipBuilder("Attack").Event(0.5f, "SetAttackFalse").Length(0.5f).Build();
  AnimatorControllerBuilder b;
  b.State("Attack", attack);
  b.State("Run");
  b.Transition("Attack", "Run").ExitTime(0.8f).Fade(0.2f);
  auto* a = o->Add<Animator>(b.Build());
  Run(0.6f);
  EXPECT_EQ(a->CurrentState(), "Run");
  EXPECT_EQ(r->Count("SetAttackFalse"), 1);
}

TEST_F(AnimTest, ReceiverMayRedirectOrHideTheAnimator) {
  auto clip = ClipBuilder("Both").Event(0.1f, "First").Event(0.1f, "Second").Length(1).Build();
  {
    Object* o = engine.Create("Redirect");
    auto* r = o->Add<Recorder>();
    auto* a = o->Add<Animator>(OneState(clip, true));
    r->onEvent = [a](Recorder&, const AnimEvent& e) { if (e.function == "First") a->Play("Other"); };
    Run(0.3f);
    EXPECT_EQ(r->Count("First"), 1);
    EXPECT_EQ(r->Count("Second"), 0);  // belonged to the pass that was cut short
    EXPECT_EQ(a->CurrentState(), "Other");
  }
  {
    Object* o = engine.Create("Hide");
    auto* r = o->Add<Recorder>();
    o->Add<Animator>(OneState(clip, true));
    r->onEvent = [](Recorder& self, const AnimEvent&) { self.Obj().SetActive(false); };
    Run(0.3f);
    EXPECT_EQ(r->got.size(), 1u);
    EXPECT_FALSE(o->ActiveSelf());
  }
  {
    Object* o = engine.Create("Destroy");
    auto* r = o->Add<Recorder>();
    o->Add<Animator>(OneState(clip, true));
    int seen = 0;
    r->onEvent = [this, &seen](Recorder& self, const AnimEvent&) {
      ++seen;
      engine.Destroy(self.GetObject());
    };
    Run(0.3f);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(engine.FindByName("Destroy"), nullptr);
  }
}

TEST_F(AnimTest, CountdownCallsEachNumberThenItsEnd) {
  Object* o = engine.Create("RespawningImage");
  auto* r = o->Add<Recorder>();
  o->Add<Animator>(OneState(Clips::Countdown("SetTextAs", 3, 1, 1.0f, "RespawnPlayer"), false));
  Run(2.5f);
  ASSERT_EQ(r->got.size(), 3u);
  Run(2.0f);
  ASSERT_EQ(r->got.size(), 4u);
  EXPECT_EQ(r->got[0].intArg, 3);
  EXPECT_EQ(r->got[2].intArg, 1);
  EXPECT_EQ(r->got[3].function, "RespawnPlayer");
}

TEST_F(AnimTest, LastAnimatorGoingMidPassSkipsNoOtherHook) {
  // The event hides the only animator, so the animation system removes its own hook while the
  // phase runs; a hook registered after it must still run in that frame.
  Object* o = engine.Create("Lonely");
  auto* r = o->Add<Recorder>();
  o->Add<Animator>(OneState(ClipBuilder("Hide").Event(0.1f, "Hide").Length(1).Build(), true));
  r->onEvent = [](Recorder& self, const AnimEvent&) { self.Obj().SetActive(false); };
  int calls = 0;
  engine.AddHook(Phase::Animation, [&calls](float) { ++calls; });
  Run(0.3f);
  EXPECT_EQ(r->got.size(), 1u);
  EXPECT_EQ(AnimationSystem::Of(engine), nullptr);
  EXPECT_EQ(calls, 6);
}

}  // namespace
}  // namespace sb::testing
