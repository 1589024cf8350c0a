// Controller behaviour as a table of scripted steps on a fighter-like controller: triggers,
// any-state transitions, bools set on entry, Play restarts, int conditions and exit times.
#include <functional>
#include <vector>

#include "tests/anim/fixture.h"

namespace sb::testing {
namespace {

// Each state holds its own x, from 0 for Idle to 8 for Jig, so a position check also tells which
// state is posing. Idle is added first and is therefore the default.
ControllerPtr FighterController() {
  AnimatorControllerBuilder b("Fighter");
  b.Bool("Run").Bool("Bored").Bool("Dancing").Trigger("Punch").Trigger("Won").Trigger("Hop").Int("VictoryRandom");
  b.State("Idle", HoldX("Idle", 0, 1.0f, true));
  // Entry raises the bool because Run is also reached from Attack and Hop by exit time. With the
  // bool still false, the transition back to Idle would fire straight away.
  b.State("Run", HoldX("Run", 1, 0.5f, true)).SetsBool("Run", true);
  b.State("Attack", HoldX("Attack", 2, 0.5f, false));
  b.State("Hop", HoldX("Hop", 3, 0.5f, false));
  b.State("Blink", HoldX("Blink", 4, 0.5f, false));
  b.State("Dance", HoldX("Dance", 5));
  b.State("Dance1", HoldX("Dance1", 6));
  b.State("Sulk", HoldX("Sulk", 7));
  b.State("Jig", HoldX("Jig", 8));
  b.Transition("Idle", "Run").WhenBool("Run", true);
  b.Transition("Run", "Idle").WhenBool("Run", false);
  b.Transition("Run", "Hop").WhenTrigger("Hop");
  // Both must hold: the bool is set and playback reaches the middle of a pass.
  b.Transition("Idle", "Blink").WhenBool("Bored", true).ExitTime(0.5f);
  b.AnyTransition("Attack").WhenTrigger("Punch");
  b.Transition("Attack", "Run").ExitTime(1.0f);
  b.Transition("Hop", "Run").ExitTime(1.0f);
  // The three Won transitions split on the sign of VictoryRandom, so exactly one of them matches
  // any value.
  b.AnyTransition("Dance").WhenTrigger("Won").IntEquals("VictoryRandom", 0);
  b.AnyTransition("Dance1").WhenTrigger("Won").IntGreater("VictoryRandom", 0);
  b.AnyTransition("Sulk").WhenTrigger("Won").IntLess("VictoryRandom", 0);
  // Unlike a trigger, a bool is not used up, so this condition stays true while Jig plays. It must
  // not enter Jig again each frame.
  b.AnyTransition("Jig").WhenBool("Dancing", true);
  return b.Build();
}

// The first six operations act on the animator or let time pass; the three Expect ones only check
// it.
enum class Op { Frames, SetBool, SetInt, SetTrigger, ResetTrigger, Play, ExpectState, ExpectBool, ExpectTime };

// The name is a parameter or a state depending on the operation, and stays empty for Frames and
// ExpectTime.
struct Step {
  Op op;
  std::string name;
  float value = 0;  // frames: seconds; bools: 0/1; ExpectTime: seconds in state
};

struct Case {
  const char* title;
  std::vector<Step> steps;
};

Step Frames(float s) { return {Op::Frames, "", s}; }
Step Expect(const char* state) { return {Op::ExpectState, state}; }

// The table is built once, on the first call, and handed out by reference.
const std::vector<Case>& Cases() {
  // Times add up across the steps of a case. Attack lasts 0.5 s, so it is still there at 0.4 and
  // has gone on to Run by 0.55. In the looping case Bored is set at 0.6, after the 0.5 point of
  // the first pass, so Idle still holds at 0.9 and Blink comes once 1.5 is passed, before the
  // check at 1.55.
  static const std::vector<Case> cases = {
      {"starts in the default state", {Expect("Idle"), Frames(0.2f), Expect("Idle")}},
      {"a trigger fires an any-state transition and is used up",
       {{Op::SetTrigger, "Punch"}, {Op::ExpectBool, "Punch", 1}, Frames(0.05f), Expect("Attack"),
        {Op::ExpectBool, "Punch", 0}}},
      {"any-state trigger works from every state",
       {{Op::Play, "Dance"}, {Op::SetTrigger, "Punch"}, Frames(0.05f), Expect("Attack")}},
      {"a trigger no transition takes stays set until one does",
       {{Op::SetTrigger, "Hop"}, Frames(0.3f), Expect("Idle"), {Op::ExpectBool, "Hop", 1},
        {Op::SetBool, "Run", 1}, Frames(0.05f), Expect("Run"), Frames(0.05f), Expect("Hop"),
        {Op::ExpectBool, "Hop", 0}}},
      {"ResetTrigger cancels a pending trigger",
       {{Op::SetTrigger, "Punch"}, {Op::ResetTrigger, "Punch"}, Frames(0.1f), Expect("Idle")}},
      {"a state raises its bool on entry",
       {{Op::ExpectBool, "Run", 0}, {Op::Play, "Run"}, {Op::ExpectBool, "Run", 1}, Frames(0.2f),
        Expect("Run")}},
      {"bool conditions both ways",
       {{Op::SetBool, "Run", 1}, Frames(0.05f), Expect("Run"), {Op::SetBool, "Run", 0},
        Frames(0.05f), Expect("Idle")}},
      {"Play restarts the state from its beginning",
       {{Op::Play, "Dance"}, Frames(0.3f), {Op::ExpectTime, "", 0.3f}, {Op::Play, "Dance"},
        {Op::ExpectTime, "", 0}, Expect("Dance")}},
      {"Play of an unknown state changes nothing", {{Op::Play, "Nope"}, Expect("Idle")}},
      {"int equals", {{Op::SetInt, "VictoryRandom", 0}, {Op::SetTrigger, "Won"}, Frames(0.05f), Expect("Dance")}},
      {"int greater", {{Op::SetInt, "VictoryRandom", 2}, {Op::SetTrigger, "Won"}, Frames(0.05f), Expect("Dance1")}},
      {"int less", {{Op::SetInt, "VictoryRandom", -1}, {Op::SetTrigger, "Won"}, Frames(0.05f), Expect("Sulk")}},
      {"exit time on a one-shot clip returns when it ends",
       {{Op::Play, "Attack"}, Frames(0.4f), Expect("Attack"), Frames(0.15f), Expect("Run"),
        {Op::ExpectBool, "Run", 1}}},
      {"exit time on a looping state waits for the next pass",
       // Idle loops every 1 s; Blink needs Bored at the 0.5 point of a pass.
       {Frames(0.6f), {Op::SetBool, "Bored", 1}, Frames(0.3f), Expect("Idle"), Frames(0.65f),
        Expect("Blink")}},
      {"an any-state bool does not restart its own state",
       {{Op::SetBool, "Dancing", 1}, Frames(0.05f), Expect("Jig"), Frames(0.5f), Expect("Jig"),
        {Op::ExpectTime, "", 0.5f}}},
  };
  return cases;
}

TEST_F(AnimTest, ControllerTable) {
  // All cases share one controller, while parameters and the current state belong to each
  // animator, so nothing carries over between cases.
  ControllerPtr c = FighterController();
  for (const Case& k : Cases()) {
    SCOPED_TRACE(k.title);
    Object* fighter = engine.Create("Fighter");
    auto* a = fighter->Add<Animator>(c);
    for (size_t i = 0; i < k.steps.size(); ++i) {
      const Step& s = k.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      switch (s.op) {
        case Op::Frames: Run(s.value); break;
        case Op::SetBool: a->SetBool(s.name, s.value != 0); break;
        case Op::SetInt: a->SetInt(s.name, int(s.value)); break;
        case Op::SetTrigger: a->SetTrigger(s.name); break;
        case Op::ResetTrigger: a->ResetTrigger(s.name); break;
        case Op::Play: a->Play(s.name); break;
        // No frame is run before a check, so a Play step directly followed by one shows that Play
        // takes effect at once.
        case Op::ExpectState: EXPECT_EQ(a->CurrentState(), s.name); break;
        // GetBool reads triggers too: true while one is pending, false once a transition has used
        // it up.
        case Op::ExpectBool: EXPECT_EQ(a->GetBool(s.name), s.value != 0); break;
        case Op::ExpectTime: EXPECT_NEAR(a->StateTime(), s.value, 1e-3f); break;
      }
    }
    // Removed at once rather than at the end of a frame, so the next case runs with its own
    // fighter alone.
    engine.DestroyImmediate(fighter);
  }
}

TEST_F(AnimTest, StatePoseFollowsTheController) {
  Object* fighter = engine.Create("Fighter");
  auto* a = fighter->Add<Animator>(FighterController());
  Run(0.1f);
  EXPECT_FLOAT_EQ(fighter->LocalPosition().x, 0);
  a->SetBool("Run", true);
  Run(0.1f);
  EXPECT_FLOAT_EQ(fighter->LocalPosition().x, 1);
}

TEST_F(AnimTest, BuilderDropsWhatRefersToUnknownNames) {
  AnimatorControllerBuilder b("Broken");
  b.Bool("Run");
  // The parameter was never declared, so the entry action is dropped but the state stays.
  b.State("Idle").SetsBool("Missing", true);
  b.State("Run");
  b.Transition("Idle", "Nowhere").WhenBool("Run", true);
  b.Transition("Nowhere", "Run").WhenBool("Run", true);
  // Run is declared as a bool, so a trigger condition on it is invalid and takes the whole
  // transition with it. Keeping the transition without its condition would let it fire unasked.
  b.Transition("Idle", "Run").WhenTrigger("Run");  // not a trigger
  b.Transition("Idle", "Run").WhenBool("Missing", true);
  b.Transition("Run", "Idle");  // no condition, no exit time: becomes "when it ends"
  ControllerPtr c = b.Build();
  ASSERT_EQ(c->StateCount(), 2u);
  EXPECT_TRUE(c->StateAt(0).onEntry.empty());
  // Of the five transitions, two name an unknown state and two have a bad condition. Only the one
  // from Run to Idle is left, and it gets an exit time.
  ASSERT_EQ(c->Transitions().size(), 1u);
  EXPECT_TRUE(c->Transitions()[0].hasExitTime);
  EXPECT_EQ(c->DefaultState(), 0);
}

TEST_F(AnimTest, UnknownParametersAreHarmless) {
  Object* o = engine.Create("Panel");
  auto* a = o->Add<Animator>(FighterController());
  a->SetBool("NoSuch", true);
  a->SetInt("NoSuch", 3);
  a->SetTrigger("NoSuch");
  // The 3 must not turn into true: that would set Run and send the fighter out of Idle, which the
  // last check would catch.
  a->SetInt("Run", 3);  // wrong type: ignored
  EXPECT_FALSE(a->GetBool("NoSuch"));
  EXPECT_EQ(a->GetInt("NoSuch"), 0);
  EXPECT_FALSE(a->GetBool("Run"));
  Run(0.1f);
  EXPECT_EQ(a->CurrentState(), "Idle");
}

TEST_F(AnimTest, AnimatorWithoutControllerDoesNothing) {
  Object* o = engine.Create("Empty");
  auto* a = o->Add<Animator>();
  // With no controller there are no states or parameters to find, so these calls have no effect
  // and the state name is empty.
  a->Play("Idle");
  a->SetBool("Run", true);
  Run(0.1f);
  EXPECT_EQ(a->CurrentState(), "");
  EXPECT_EQ(o->LocalPosition(), Vec3());
}

TEST_F(AnimTest, AddedAtRunTimeAndSwitchedOffAndOn) {
  Object* o = engine.Create("Late");
  Run(0.2f);
  auto* a = o->Add<Animator>(FighterController());
  // Play comes before the animator's first frame and must not be undone by its start in the
  // default state.
  a->Play("Dance");
  Run(0.3f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 5);
  EXPECT_NEAR(a->StateTime(), 0.3f, 1e-3f);

  a->SetEnabled(false);
  // No state holds x at -1, so any write by the animator would show.
  o->SetLocalPosition({-1, 0, 0});
  Run(0.3f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, -1);  // switched off: nothing written
  EXPECT_NEAR(a->StateTime(), 0.3f, 1e-3f);

  a->SetEnabled(true);  // starts over in the default state
  EXPECT_EQ(a->CurrentState(), "Idle");
  Run(0.1f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 0);

  // With this flag, hiding the object keeps both the state and its time. The 0.2 s spent inactive
  // is not counted, so the clock still reads 0.2.
  a->keepStateOnDisable = true;
  a->Play("Dance1");
  Run(0.2f);
  o->SetActive(false);
  Run(0.2f);
  o->SetActive(true);
  EXPECT_EQ(a->CurrentState(), "Dance1");
  EXPECT_NEAR(a->StateTime(), 0.2f, 1e-3f);
}

TEST_F(AnimTest, SystemLivesWhileAnimatorsAreEnabled) {
  EXPECT_EQ(AnimationSystem::Of(engine), nullptr);
  Object* o = engine.Create("A");
  o->Add<Animator>(FighterController());
  ASSERT_NE(AnimationSystem::Of(engine), nullptr);
  EXPECT_EQ(AnimationSystem::Of(engine)->AnimatorCount(), 1u);
  // Deactivating the object disables its animator, the only one, and the system goes at once
  // without waiting for a frame.
  o->SetActive(false);
  EXPECT_EQ(AnimationSystem::Of(engine), nullptr);
  o->SetActive(true);
  Run(0.1f);
  // Destroying the object must also take its animator off the list, or the system would stay on
  // with nothing to animate.
  engine.DestroyImmediate(o);
  EXPECT_EQ(AnimationSystem::Of(engine), nullptr);
}

TEST(AnimEngines, AnEngineTornDownLeavesNothingBehind) {
  // The controller is made outside the loop and outlives all three engines, so no engine may leave
  // anything of its own in it.
  ControllerPtr c = FighterController();
  for (int round = 0; round < 3; ++round) {
    Engine e(1);
    Log::Of(e).SetToStderr(false);
    Object* o = e.Create("Fighter");
    auto* a = o->Add<Animator>(c);
    // Dance is still playing when the engine goes out of scope at the end of each round, so
    // teardown has to cope with a live animator.
    a->Play("Dance");
    for (int i = 0; i < 3; ++i) e.Frame(0.05);
    EXPECT_FLOAT_EQ(o->LocalPosition().x, 5);
  }
}

}  // namespace
}  // namespace sb::testing
