// Tasks (coroutines owned by a component) and repeating calls: when each segment runs, every
// kind of wait on game and real time, nested tasks, the ways a task ends, refusal on an inactive
// owner, and repeats that pause while their owner is hidden.
#include <functional>

#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

// Drives coroutines and repeating calls through an engine frame by frame and checks when each
// piece of them runs. The coroutines report through an event list, a recorded frame number or a
// flag set when their frame is freed, and the tests compare these after each batch of frames.
// Starting a task already runs its first segment, so some checks come before any frame. Tasks are
// then ended by handle, by owner or by visibility, and more frames follow to show that nothing
// resumes.
class Runner : public ComponentOf<Runner> {};

// Sets `*flag` when the coroutine frame holding it is freed.
struct FrameGuard {
  bool* flag;
  // Runs when the coroutine reaches its end and also when it is destroyed while suspended, so one
  // flag covers both. A null flag is allowed for callers that do not watch the frame.
  ~FrameGuard() {
    if (flag) *flag = true;
  }
};

Task Steps(Events* ev) {
  ev->Add("a");
  co_await NextFrame();
  ev->Add("b");
  // Counted from the frame that resumed the coroutine, not from StartTask: "b" lands in frame 1
  // and 0.5 s is 30 frames of 1/60 s, so "c" comes in frame 31.
  co_await Wait{0.5f};
  ev->Add("c");
}

using Tasks = CoreTest;

TEST_F(Tasks, FirstSegmentRunsInsideTheCallerLaterOnesAfterTheUpdates) {
  Object* o = engine.Create("o");
  Probe* p = o->Add<Probe>(&ev, "p", true);
  ev.Clear();
  TaskHandle h = p->StartTask(Steps(&ev));
  EXPECT_EQ(ev.Joined(), "a");
  EXPECT_TRUE(h.Running());

  Frames(1);
  EXPECT_EQ(ev.Joined(), "a p.start p.fixed p.update b p.late");
  Frames(29);
  EXPECT_EQ(ev.Count("c"), 0);
  Frames(1);  // 0.5 s after the frame that started the wait
  EXPECT_EQ(ev.Count("c"), 1);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(engine.TaskCount(), 0u);
}

// `wait` is taken by value so that it lives in the coroutine frame; `e` and `resumedAt` are plain
// pointers and must outlive the task.
template <class W>
Task AwaitOne(W wait, Engine* e, int64_t* resumedAt) {
  co_await std::move(wait);
  *resumedAt = int64_t(e->GetTime().frame);
}

TEST_F(Tasks, EachWaitResumesOnItsFrameAndOnlyRealTimeMovesAtTimeScaleZero) {
  struct Case {
    const char* name;
    std::function<Task(Engine*, int64_t*)> make;
    int64_t atScaleOne;   // frame it resumes on at time scale 1 (0 = inside StartTask)
    int64_t atScaleZero;  // frame it resumes on when the scale is 0 for frames 1..30, else -1
  };
  // 0.25 s is 15 frames of 1/60 s. Wait{0} still suspends until the next frame, while
  // WaitFrames{0} goes straight on inside StartTask and records frame 0 at either scale. WaitUntil
  // gives -1 at scale 0 although the frame count passes 4, because its task is not resumed while
  // game time stands still.
  std::vector<Case> cases = {
      {"Wait 0.25 s", [](Engine* e, int64_t* r) { return AwaitOne(Wait{0.25f}, e, r); }, 15, -1},
      {"Wait 0 s", [](Engine* e, int64_t* r) { return AwaitOne(Wait{0.0f}, e, r); }, 1, -1},
      {"WaitReal 0.25 s", [](Engine* e, int64_t* r) { return AwaitOne(WaitReal{0.25f}, e, r); }, 15, 15},
      {"NextFrame", [](Engine* e, int64_t* r) { return AwaitOne(NextFrame(), e, r); }, 1, -1},
      {"WaitFrames 3", [](Engine* e, int64_t* r) { return AwaitOne(WaitFrames{3}, e, r); }, 3, -1},
      {"WaitFrames 0", [](Engine* e, int64_t* r) { return AwaitOne(WaitFrames{0}, e, r); }, 0, 0},
      {"WaitUntil frame 4",
       [](Engine* e, int64_t* r) { return AwaitOne(WaitUntil{[e] { return e->GetTime().frame >= 4; }}, e, r); }, 4,
       -1},
  };
  for (float scale : {1.0f, 0.0f}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (scale == 0 ? " at time scale 0" : ""));
      Engine e(1);
      Runner* r = e.Create("owner")->Add<Runner>();
      e.SetTimeScale(scale);
      int64_t resumed = -1;
      r->StartTask(c.make(&e, &resumed));
      for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
      EXPECT_EQ(resumed, scale == 1 ? c.atScaleOne : c.atScaleZero);
      // The longest wait held back by the pause needs 15 frames, so 16 are enough. A result above
      // 30 shows that it resumed here and not during the paused frames.
      if (scale == 0 && resumed < 0) {
        e.SetTimeScale(1);
        for (int i = 0; i < 16; ++i) e.Frame(1.0 / 60.0);
        EXPECT_GT(resumed, 30) << "resumes once game time moves again";
      }
    }
  }
}

TEST_F(Tasks, ARealClockTaskCountsFramesOnAPausedScreen) {
  Runner* r = engine.Create("menu")->Add<Runner>();
  int64_t game = -1, real = -1;
  engine.SetTimeScale(0);
  r->StartTask(AwaitOne(WaitFrames{3}, &engine, &game));
  engine.StartTask(r, AwaitOne(WaitFrames{3}, &engine, &real), TaskClock::Real);
  Frames(5);
  EXPECT_EQ(game, -1);
  EXPECT_EQ(real, 3);
}

// The co_return makes this a coroutine that ends without suspending, so awaiting it must continue
// Outer within the same segment.
Task Immediate(Events* ev) {
  ev->Add("imm");
  co_return;
}
Task Inner(Events* ev, bool* freed) {
  FrameGuard g{freed};
  ev->Add("i1");
  co_await Wait{0.1f};
  ev->Add("i2");
}
Task Middle(Events* ev, bool* innerFreed) {
  ev->Add("m1");
  co_await Inner(ev, innerFreed);
  ev->Add("m2");
  co_await NextFrame();
  ev->Add("m3");
}
Task Outer(Events* ev, bool* freed, bool* innerFreed) {
  FrameGuard g{freed};
  ev->Add("o1");
  co_await Immediate(ev);
  ev->Add("o2");
  co_await Middle(ev, innerFreed);
  ev->Add("o3");
}

TEST_F(Tasks, NestedAwaitsRunSubTasksToTheirEnd) {
  Runner* r = engine.Create("o")->Add<Runner>();
  bool freed = false, innerFreed = false;
  TaskHandle h = r->StartTask(Outer(&ev, &freed, &innerFreed));
  EXPECT_EQ(ev.Joined(), "o1 imm o2 m1 i1");
  // The end of Inner resumes Middle in the same frame, so "m2" directly follows "i2". Middle's own
  // NextFrame then holds "m3" back for one more frame.
  RunFor(0.1);
  EXPECT_EQ(ev.Joined(), "o1 imm o2 m1 i1 i2 m2");
  EXPECT_TRUE(innerFreed);
  Frames(1);
  EXPECT_EQ(ev.Joined(), "o1 imm o2 m1 i1 i2 m2 m3 o3");
  EXPECT_TRUE(freed);
  EXPECT_FALSE(h.Running());

  // Stopped while a sub-task waits: neither level continues and both frames are freed.
  ev.Clear();
  freed = innerFreed = false;
  h = r->StartTask(Outer(&ev, &freed, &innerFreed));
  r->StopTask(h);
  // No frame has run since StopTask, so both suspended frames must be freed within that call.
  EXPECT_TRUE(freed);
  EXPECT_TRUE(innerFreed);
  RunFor(0.5);
  EXPECT_EQ(ev.Joined(), "o1 imm o2 m1 i1");
}

// Has no end of its own, so `freed` can be set only by ending it from outside. The first segment
// adds nothing, so two frames give two ticks.
Task Ticker(Events* ev, bool* freed) {
  FrameGuard g{freed};
  for (;;) {
    co_await NextFrame();
    ev->Add("tick");
  }
}

TEST_F(Tasks, StopAndOwnerEndEndTheTask) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Object* parent, Object* owner, Runner* r, TaskHandle& h)> end;
  };
  std::vector<Case> cases = {
      {"stop by handle", [](Engine&, Object*, Object*, Runner* r, TaskHandle& h) { r->StopTask(h); }},
      {"stop all of the owner", [](Engine&, Object*, Object*, Runner* r, TaskHandle&) { r->StopAllTasks(); }},
      {"engine stop by id", [](Engine& e, Object*, Object*, Runner*, TaskHandle& h) { e.StopTask(h.Id()); }},
      {"owner component destroyed", [](Engine& e, Object*, Object*, Runner* r, TaskHandle&) { e.Destroy(r); }},
      {"owner object destroyed", [](Engine& e, Object*, Object* o, Runner*, TaskHandle&) { e.Destroy(o); }},
      {"destroyed at once", [](Engine& e, Object*, Object* o, Runner*, TaskHandle&) { e.DestroyImmediate(o); }},
      {"owner object hidden", [](Engine&, Object*, Object* o, Runner*, TaskHandle&) { o->SetActive(false); }},
      {"parent hidden", [](Engine&, Object* p, Object*, Runner*, TaskHandle&) { p->SetActive(false); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Events local;
    Object* parent = engine.Create("parent");
    Object* owner = engine.Create("owner", parent);
    Runner* r = owner->Add<Runner>();
    bool freed = false;
    TaskHandle h = r->StartTask(Ticker(&local, &freed));
    Frames(2);
    EXPECT_EQ(local.Count("tick"), 2);
    EXPECT_TRUE(h.Running());
    c.end(engine, parent, owner, r, h);
    // Gives a deferred Destroy one frame to take effect, which is why a third tick is tolerated
    // below.
    Frames(1);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(h.Running());
    parent->SetActive(true);
    // Find returns null where the owner was destroyed. Where it was hidden, showing it again must
    // not bring the task back.
    if (Object* again = parent->Find("owner")) again->SetActive(true);
    Frames(3);
    EXPECT_LE(local.Count("tick"), 3) << "at most the frame of the end itself";
    EXPECT_EQ(engine.TaskCount(), 0u);
    engine.DestroyImmediate(parent);
  }
}

// SetActive ends the task while its code is still running, so the segment carries on to its
// co_await and is not resumed from there.
Task HidesItself(Events* ev, Object* o) {
  o->SetActive(false);
  ev->Add("rest of the segment");
  co_await NextFrame();
  ev->Add("never");
}

TEST_F(Tasks, ATaskThatHidesItsOwnerFinishesItsSegmentOnly) {
  Object* o = engine.Create("o");
  Runner* r = o->Add<Runner>();
  TaskHandle h = r->StartTask(HidesItself(&ev, o));
  EXPECT_FALSE(h.Running());
  o->SetActive(true);
  Frames(3);
  EXPECT_EQ(ev.Joined(), "rest of the segment");
}

TEST_F(Tasks, StartingOnAnInactiveOwnerIsRefusedWithALogLine) {
  Object* o = engine.Create("HiddenPanel");
  Runner* r = o->Add<Runner>();
  o->SetActive(false);
  bool freed = false;
  TaskHandle h = r->StartTask(Ticker(&ev, &freed));
  EXPECT_FALSE(h);
  EXPECT_EQ(h.Id(), 0u);
  EXPECT_TRUE(Logged("HiddenPanel")) << ::testing::PrintToString(logs);
  EXPECT_TRUE(Logged("inactive"));
  int called = 0;
  // Repeat without a delay calls at once when accepted, so `called` staying 0 shows that the
  // refusal comes before the first call. The 30 frames after the owner is shown outlast Invoke's
  // 0.1 s: refused calls are not kept for later.
  EXPECT_FALSE(r->Repeat(1.0f, [&] { ++called; }));
  EXPECT_FALSE(r->Invoke(0.1f, [&] { ++called; }));
  o->SetActive(true);
  Frames(30);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(ev.Joined(), "");

  // Also refused while the owner is being destroyed.
  engine.Destroy(r);
  EXPECT_FALSE(r->StartTask(Ticker(&ev, nullptr)));
}

TEST_F(Tasks, InvokeCallsOnceAfterTheDelay) {
  Runner* r = engine.Create("o")->Add<Runner>();
  int called = 0;
  r->Invoke(0.5f, [&] { ++called; });
  RunFor(0.45);
  EXPECT_EQ(called, 0);
  RunFor(0.1);
  EXPECT_EQ(called, 1);
  RunFor(2);
  EXPECT_EQ(called, 1);
}

using Repeats = CoreTest;

TEST_F(Repeats, FirstCallAtOnceThenEveryPeriodPausedWhileHidden) {
  Object* o = engine.Create("o");
  Runner* r = o->Add<Runner>();
  int n = 0;
  RepeatHandle h = r->Repeat(1.0f, [&] { ++n; });
  EXPECT_TRUE(h);
  EXPECT_EQ(n, 1);
  RunFor(0.5);
  EXPECT_EQ(n, 1);
  RunFor(0.55);
  EXPECT_EQ(n, 2);

  // The second call came at 1.0 s, so 0.05 s of the next period has passed when the owner is
  // hidden, and that part is kept. Another 0.9 s makes 0.95 s and no call; 0.1 s more makes 1.05 s
  // and the third call.
  o->SetActive(false);
  RunFor(5);
  EXPECT_EQ(n, 2) << "paused while hidden";
  o->SetActive(true);
  RunFor(0.9);
  EXPECT_EQ(n, 2) << "the hidden time does not count";
  RunFor(0.1);
  EXPECT_EQ(n, 3);

  engine.SetTimeScale(0);
  RunFor(3);
  EXPECT_EQ(n, 3) << "game time stands still";
  engine.SetTimeScale(1);
  r->CancelRepeat(h);
  EXPECT_FALSE(h);
  RunFor(3);
  EXPECT_EQ(n, 3);
}

TEST_F(Repeats, DelayedFirstCallNoPeriodAndOwnerEnd) {
  Object* o = engine.Create("o");
  Runner* r = o->Add<Runner>();
  int delayed = 0, once = 0, owned = 0;
  // The third argument delays the first call, so calls fall at 2.0 s and 2.5 s; the checks sit at
  // 1.95, 2.05 and 2.55 s.
  r->Repeat(0.5f, [&] { ++delayed; }, 2.0f);
  r->Repeat(0.0f, [&] { ++once; });
  r->Repeat(0.25f, [&] { ++owned; });
  EXPECT_EQ(delayed, 0);
  EXPECT_EQ(once, 1);
  RunFor(1.95);
  EXPECT_EQ(delayed, 0);
  RunFor(0.1);
  EXPECT_EQ(delayed, 1);
  RunFor(0.5);
  EXPECT_EQ(delayed, 2);
  EXPECT_EQ(once, 1) << "no period: called once";
  // One second would bring about four more calls at this period. A single one is tolerated for the
  // frame in which Destroy takes effect.
  int before = owned;
  engine.Destroy(r);
  RunFor(1);
  EXPECT_LE(owned, before + 1);
}

}  // namespace
}  // namespace sb::test
