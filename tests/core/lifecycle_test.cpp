// Component lifecycle: creation on first activation, enable/disable on real transitions only,
// start before the first update, the order of updates, tasks and late updates, the fixed step,
// the dispatch path of contacts, triggers and focus, and destruction.
#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

using Lifecycle = CoreTest;

TEST_F(Lifecycle, HiddenObjectsAreCreatedOnceWhenFirstShown) {
  Object* panel = engine.Create("panel");
  panel->SetActive(false);
  Object* child = engine.Create("child", panel);
  panel->Add<Probe>(&ev, "panel");
  child->Add<Probe>(&ev, "child");
  Frames(3);
  EXPECT_EQ(ev.Joined(), "") << "nothing wakes up while hidden";

  panel->SetActive(true);
  EXPECT_EQ(ev.Count("panel.create"), 1);
  EXPECT_EQ(ev.Count("child.create"), 1);
  // Every creation of a batch runs before any enable.
  EXPECT_LT(ev.IndexOf("child.create"), ev.IndexOf("panel.enable"));
  EXPECT_EQ(ev.Count("panel.enable"), 1);
  EXPECT_EQ(ev.Count("child.enable"), 1);

  Frames(1);
  EXPECT_EQ(ev.Count("panel.start"), 1);
  panel->SetActive(false);
  panel->SetActive(true);
  Frames(2);
  EXPECT_EQ(ev.Count("panel.create"), 1) << "created only once";
  EXPECT_EQ(ev.Count("panel.start"), 1) << "started only once";
  EXPECT_EQ(ev.Count("panel.enable"), 2);
  EXPECT_EQ(ev.Count("panel.disable"), 1);
}

TEST_F(Lifecycle, EnableAndDisableOnlyOnRealTransitions) {
  Object* root = engine.Create("root");
  Object* child = engine.Create("child", root);
  Probe* p = child->Add<Probe>(&ev, "c");
  ev.Clear();

  root->SetActive(true);  // already active: no transition
  p->SetEnabled(true);
  EXPECT_EQ(ev.Joined(), "");

  child->SetActive(false);
  EXPECT_EQ(ev.Joined(), "c.disable");
  ev.Clear();
  root->SetActive(false);  // child is already inactive in the hierarchy
  root->SetActive(true);   // child still hidden by its own flag
  EXPECT_EQ(ev.Joined(), "");
  child->SetActive(true);
  EXPECT_EQ(ev.Joined(), "c.enable");
  ev.Clear();

  // The component alone.
  p->SetEnabled(false);
  p->SetEnabled(false);
  EXPECT_EQ(ev.Joined(), "c.disable");
  ev.Clear();
  root->SetActive(false);
  p->SetEnabled(true);  // enabled while hidden: wakes when shown, once
  EXPECT_EQ(ev.Joined(), "");
  root->SetActive(true);
  EXPECT_EQ(ev.Joined(), "c.enable");
  ev.Clear();

  // Moving under a hidden parent or a template is a transition too.
  Object* hiddenParent = engine.Create("hiddenParent");
  hiddenParent->SetActive(false);
  Object* tpl = engine.CreateTemplate("tpl");
  child->SetParent(hiddenParent);
  child->SetParent(tpl);
  child->SetParent(root);
  EXPECT_EQ(ev.Joined(), "c.disable c.enable");
  ev.Clear();

  // A disabled component stays quiet across object transitions.
  p->SetEnabled(false);
  ev.Clear();
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(ev.Joined(), "");
}

TEST_F(Lifecycle, StartOnceBeforeFirstUpdateThenUpdatesTasksAndLateUpdatesInOrder) {
  Object* o = engine.Create("o");
  Probe* a = o->Add<Probe>(&ev, "a", true);
  Probe* b = engine.Create("b")->Add<Probe>(&ev, "b", true);
  Probe* off = engine.Create("off")->Add<Probe>(&ev, "off", true);
  off->SetEnabled(false);
  struct Cr {
    static Task Run(Events* ev) {
      for (;;) {
        co_await NextFrame();
        ev->Add("task");
      }
    }
  };
  a->StartTask(Cr::Run(&ev));
  ev.Clear();

  Frames(1);
  EXPECT_EQ(ev.Joined(), "a.start b.start a.fixed b.fixed a.update b.update task a.late b.late");
  ev.Clear();
  Frames(1);
  EXPECT_EQ(ev.Joined(), "a.fixed b.fixed a.update b.update task a.late b.late");
  EXPECT_EQ(a->updates, 2);
  EXPECT_EQ(off->updates, 0);

  ev.Clear();
  off->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(ev.Count("off.start"), 1) << "a component disabled at first starts when enabled";
  EXPECT_LT(ev.IndexOf("off.start"), ev.IndexOf("off.update"));
  EXPECT_EQ(b->updates, 3);
}

// A component added while the frame runs waits for the next frame's start.
class Spawner : public ComponentOf<Spawner> {
 public:
  explicit Spawner(Events* ev) : ev_(ev) {}
  void Update() override {
    if (!spawned) spawned = Obj().GetEngine().Create("late")->Add<Probe>(ev_, "late", true);
  }
  Probe* spawned = nullptr;

 private:
  Events* ev_;
};

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  Spawner* s = engine.Create("spawner")->Add<Spawner>(&ev);
  Frames(1);
  ASSERT_NE(s->spawned, nullptr);
  EXPECT_EQ(ev.Joined(), "late.create late.enable") << "created and enabled at once, no update yet";
  ev.Clear();
  Frames(1);
  EXPECT_EQ(ev.Joined(), "late.start late.fixed late.update late.late");
}

// Shows another object from its Start: the start pass must pick up what a Start makes ready.
class Shower : public ComponentOf<Shower> {
 public:
  Shower(Events* ev, Object* target) : ev_(ev), target_(target) {}
  void Start() override {
    ev_->Add("shower.start");
    target_->SetActive(true);
  }

 private:
  Events* ev_;
  Object* target_;
};

TEST_F(Lifecycle, WaitingComponentsStartInCreationOrderBeforeTheirFirstUpdateWhenShownLate) {
  // Many components wait on hidden panels while the frames run idle, as in the game scene.
  std::vector<Object*> panels;
  std::vector<Probe*> probes;
  for (int i = 0; i < 50; ++i) {
    std::string id = std::to_string(i);
    Object* panel = engine.Create("panel");
    panel->SetActive(false);
    probes.push_back(panel->Add<Probe>(&ev, id.insert(0, 1, 'p'), true));
    panels.push_back(panel);
  }
  Probe* off = engine.Create("off")->Add<Probe>(&ev, "off", true);
  off->SetEnabled(false);
  ev.Clear();
  Frames(200);
  EXPECT_EQ(ev.Joined(), "") << "nothing hidden or disabled starts";

  // Shown out of creation order within one frame: they start in creation order.
  panels[40]->SetActive(true);
  panels[7]->SetActive(true);
  panels[23]->SetActive(true);
  ev.Clear();
  Frames(1);
  EXPECT_EQ(ev.Joined(),
            "p7.start p23.start p40.start p7.fixed p23.fixed p40.fixed p7.update p23.update p40.update "
            "p7.late p23.late p40.late");

  // Enabled after many idle frames.
  Frames(100);
  ev.Clear();
  off->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(ev.Count("off.start"), 1);
  EXPECT_LT(ev.IndexOf("off.start"), ev.IndexOf("off.update"));

  // A Start that shows an earlier panel and a later one: both start before their first update.
  Object* late = engine.Create("late");
  late->SetActive(false);
  Probe* lateProbe = late->Add<Probe>(&ev, "late", true);
  Object* showerObj = engine.Create("shower");
  showerObj->SetActive(false);
  Object* later = engine.Create("later");
  later->SetActive(false);
  later->Add<Probe>(&ev, "later", true);
  showerObj->Add<Shower>(&ev, panels[3]);
  Frames(30);
  ASSERT_EQ(probes[3]->updates, 0);
  showerObj->SetActive(true);
  ev.Clear();
  Frames(1);
  EXPECT_EQ(ev.Count("p3.start"), 1) << ev.Joined();
  EXPECT_LT(ev.IndexOf("p3.start"), ev.IndexOf("p3.update"));
  EXPECT_EQ(ev.Count("late.start"), 0) << "still hidden";
  EXPECT_EQ(lateProbe->updates, 0);

  // Hidden and shown again before it ever ran: still starts exactly once.
  later->SetActive(true);
  later->SetActive(false);
  Frames(5);
  later->SetActive(true);
  ev.Clear();
  Frames(2);
  EXPECT_EQ(ev.Count("later.start"), 1);
  EXPECT_LT(ev.IndexOf("later.start"), ev.IndexOf("later.update"));
  for (int i : {7, 23, 40}) EXPECT_EQ(probes[i]->updates, 140);
  for (int i : {0, 1, 49}) EXPECT_EQ(probes[i]->updates, 0);
}

TEST_F(Lifecycle, FixedStepRunsBeforeUpdatesWithTheFixedDeltaTime) {
  Probe* p = engine.Create("body")->Add<Probe>(&ev, "p", true);
  std::vector<float> hookDts, fixedDts;
  engine.AddHook(Phase::Physics, [&](float dt) {
    hookDts.push_back(dt);
    fixedDts.push_back(engine.GetTime().deltaTime);
    ev.Add("physics");
  });
  ev.Clear();
  Frames(1, 1.0 / 30.0);
  EXPECT_EQ(ev.Joined(), "p.start p.fixed physics p.fixed physics p.update p.late");
  ASSERT_EQ(hookDts.size(), 2u);
  for (float dt : hookDts) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
  for (float dt : fixedDts) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
  EXPECT_NEAR(engine.GetTime().deltaTime, 1.0 / 30.0, 1e-6) << "the frame's own delta time is restored";
  EXPECT_EQ(p->fixedUpdates, 2);
}

TEST_F(Lifecycle, CallbacksReachOnlyActiveEnabledComponents) {
  Object* target = engine.Create("target");
  Object* other = engine.Create("other");
  Probe* on = target->Add<Probe>(&ev, "on");
  Probe* off = target->Add<Probe>(&ev, "off");
  off->SetEnabled(false);
  Object* hidden = engine.Create("hidden");
  hidden->Add<Probe>(&ev, "hidden");
  hidden->SetActive(false);
  ev.Clear();

  Engine::DispatchCollisionEnter(target, Collision{other, {}, {0, 1, 0}, {}});
  Engine::DispatchTriggerEnter(target, other);
  Engine::DispatchTriggerStay(target, other);
  engine.DispatchFocus(false);
  engine.DispatchFocus(true);
  Engine::DispatchTriggerEnter(hidden, other);
  Engine::DispatchTriggerEnter(nullptr, other);
  EXPECT_EQ(ev.Joined(), "on.collision on.trigger on.stay on.blur on.focus");
  (void)on;
}

// A director whose creation hides a child that woke up in the same batch (a bot hidden from the
// arena's creation until the field set-up shows it).
class HidesChild : public ComponentOf<HidesChild> {
 public:
  void OnCreate() override {
    if (Object* bot = Obj().Find("bot")) bot->SetActive(false);
  }
};

TEST_F(Lifecycle, ObjectHiddenByASiblingsCreationIsCreatedWhenShown) {
  Object* arena = engine.CreateTemplate("arena");
  arena->Add<HidesChild>();
  Object* bot = engine.Create("bot", arena);
  bot->Add<Probe>(&ev, "bot");

  Object* copy = engine.Clone(arena);
  Object* copyBot = copy->Find("bot");
  ASSERT_NE(copyBot, nullptr);
  EXPECT_FALSE(copyBot->ActiveSelf());
  EXPECT_EQ(ev.Joined(), "") << "the hidden bot has not been created";

  copyBot->SetActive(true);
  EXPECT_EQ(ev.Joined(), "bot.create bot.enable");
  Frames(1);
  EXPECT_EQ(ev.Count("bot.start"), 1);
}

TEST_F(Lifecycle, DestroyDisablesThenDestroysOnlyWhatWasCreated) {
  Object* shown = engine.Create("shown");
  shown->Add<Probe>(&ev, "shown");
  Object* never = engine.Create("never");
  never->SetActive(false);
  never->Add<Probe>(&ev, "never");
  Frames(1);
  ev.Clear();

  engine.Destroy(shown);
  engine.Destroy(never);
  EXPECT_EQ(ev.Joined(), "") << "deferred to the end of the frame";
  Frames(1);
  EXPECT_EQ(ev.Joined(), "shown.disable shown.destroy");
}

struct Counter {
  int n = 0;
  Events* ev = nullptr;
  ~Counter() { if (ev) ev->Add("counter.gone"); }
};
struct Other {
  Events* ev = nullptr;
  ~Other() { if (ev) ev->Add("other.gone"); }
};
// Reads its engine's counter as it is destroyed.
class Leaver : public ComponentOf<Leaver> {
 public:
  explicit Leaver(Events* e) : ev_(e) {}
  void OnDestroy() override {
    ev_->Add("leaver.destroy counter=" + std::to_string(Obj().GetEngine().ModuleState<Counter>().n));
  }

 private:
  Events* ev_;
};

// A module's state of one engine: made on first use, the same value after, and destroyed with
// its engine only after the objects (whose last calls may still reach it), the last made first.
TEST(ModuleState, BelongsToOneEngineAndOutlivesItsObjects) {
  Events ev;
  {
    Engine a;
    EXPECT_EQ(a.FindModuleState<Counter>(), nullptr);
    a.ModuleState<Counter>().ev = &ev;
    a.ModuleState<Counter>().n = 3;
    a.ModuleState<Other>().ev = &ev;
    EXPECT_EQ(&a.ModuleState<Counter>(), a.FindModuleState<Counter>());
    a.Create("leaver")->Add<Leaver>(&ev);
    a.Frame(1.0 / 60);
  }
  EXPECT_EQ(ev.Joined(), "leaver.destroy counter=3 other.gone counter.gone");
  Engine b;
  EXPECT_EQ(b.FindModuleState<Counter>(), nullptr);
  EXPECT_EQ(b.ModuleState<Counter>().n, 0);
}

// The frame loops visit only components whose class has the hook; a hook declared in a base class
// counts for every class built on it, copies included, and a scene reload keeps the lists right.
struct Hooks {
  int updates = 0, lates = 0, fixeds = 0;
};
class Walker : public ComponentOf<Walker> {
 public:
  Hooks* hooks = nullptr;
  void Update() override { ++hooks->updates; }
};
class Runner : public ComponentOf<Runner, Walker> {};  // updates through its base
class Watcher : public ComponentOf<Watcher> {
 public:
  Hooks* hooks = nullptr;
  void LateUpdate() override { ++hooks->lates; }
  void FixedUpdate() override { ++hooks->fixeds; }
};
class Still : public ComponentOf<Still> {};

TEST_F(Lifecycle, FrameHooksReachEveryClassThatHasThem) {
  EXPECT_EQ(Still().FrameHookMask(), 0);
  EXPECT_EQ(Runner().FrameHookMask(), Component::kUpdateHook);
  EXPECT_EQ(Watcher().FrameHookMask(), Component::kLateUpdateHook | Component::kFixedUpdateHook);

  Hooks h;
  Object* a = engine.Create("a");
  a->Add<Still>();
  a->Add<Runner>()->hooks = &h;
  a->Add<Watcher>()->hooks = &h;
  Object* copy = engine.Clone(a);
  Frames(2);
  EXPECT_EQ(h.updates, 4);
  EXPECT_EQ(h.lates, 4);
  EXPECT_EQ(h.fixeds, 4);

  engine.Destroy(copy);
  Frames(1);  // gone at the end of this frame
  int before = h.updates;
  Frames(1);
  EXPECT_EQ(h.updates, before + 1) << "the destroyed copy no longer updates";
  a->SetActive(false);
  Frames(1);
  EXPECT_EQ(h.updates, before + 1) << "nor does a hidden one";
}

}  // namespace
}  // namespace sb::test
