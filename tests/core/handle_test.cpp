// Weak handles and destruction: handles read as none once their target is gone, `Instance`
// singletons held as handles clear with their object, destruction waits for the end of the
// frame or for seconds of game time, and destroying twice is harmless.
#include <utility>

#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

using Handles = CoreTest;

// The singleton pattern the game uses: the first one created sets Instance.
class Director : public ComponentOf<Director> {
 public:
  static inline Ref<Director> Instance;
  void OnCreate() override {
    if (!Instance) Instance = this;
  }
};

TEST_F(Handles, HandlesReadNoneOnceTheirTargetIsDestroyed) {
  Object* root = engine.Create("root");
  Object* child = engine.Create("child", root);
  Probe* p = child->Add<Probe>(&ev, "p");
  ObjRef rootRef = root, childRef = child;
  Ref<Probe> probeRef = p;
  Ref<Component> asBase = probeRef;
  EXPECT_EQ(probeRef.Get(), p);
  EXPECT_EQ(asBase.Get(), p);

  engine.Destroy(root);
  EXPECT_TRUE(root->IsDestroying());
  EXPECT_TRUE(child->IsDestroying());
  EXPECT_EQ(rootRef.Get(), root) << "still there until the end of the frame";
  Frames(1);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(asBase);
  EXPECT_TRUE(probeRef == nullptr);

  // A new object may reuse the storage; old handles stay none.
  for (int i = 0; i < 4; ++i) engine.Create("fresh");
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
}

TEST_F(Handles, DestroyingAComponentLeavesItsObject) {
  Object* o = engine.Create("o");
  Probe* p = o->Add<Probe>(&ev, "p");
  Ref<Probe> ref = p;
  ev.Clear();
  engine.Destroy(p);
  EXPECT_EQ(o->Get<Probe>(), nullptr) << "a component being destroyed is no longer found";
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ev.Joined(), "p.disable p.destroy");
  EXPECT_TRUE(o->Components().empty());
  EXPECT_EQ(engine.FindByName("o"), o);
}

TEST_F(Handles, InstanceSingletonClearsWithItsObjectAndIsSetAfresh) {
  Director::Instance = nullptr;
  engine.RegisterScene(1, "game", [](Engine& e) { e.Create("GameManager")->Add<Director>(); });
  engine.LoadScene(1);
  Director* first = Director::Instance.Get();
  ASSERT_NE(first, nullptr);
  Object* second = engine.Create("another");
  second->Add<Director>();
  EXPECT_EQ(Director::Instance.Get(), first) << "a later one leaves it unchanged";

  engine.Destroy(&first->Obj());
  Frames(1);
  EXPECT_FALSE(Director::Instance);
  engine.ReloadScene();
  ASSERT_TRUE(Director::Instance);
  EXPECT_EQ(Director::Instance->Obj().Name(), "GameManager");
  Director::Instance = nullptr;
}

// Destroys another object from its update.
class Killer : public ComponentOf<Killer> {
 public:
  Killer(Events* ev, Object* victim) : ev_(ev), victim_(victim) {}
  void Update() override {
    ev_->Add("killer.update");
    if (++updates == 2) Obj().GetEngine().Destroy(victim_.Get());
  }
  void LateUpdate() override { ev_->Add("killer.late"); }

 private:
  Events* ev_;
  ObjRef victim_;
  int updates = 0;
};

TEST_F(Handles, DestructionIsDeferredToTheEndOfTheFrame) {
  Object* victim = engine.Create("victim");
  engine.Create("killer")->Add<Killer>(&ev, victim);
  victim->Add<Probe>(&ev, "victim", true);
  Frames(1);
  ev.Clear();
  Frames(1);
  // The victim was destroyed during the killer's update, yet finished the frame.
  EXPECT_EQ(ev.Joined(),
            "victim.fixed killer.update victim.update killer.late victim.late victim.disable victim.destroy");
}

TEST_F(Handles, DelayedDestructionCountsGameSecondsAndStopsAtTimeScaleZero) {
  Object* a = engine.Create("a");
  Object* b = engine.Create("b");
  ObjRef ra = a, rb = b;
  engine.Destroy(a, 1.0f);
  engine.Destroy(b, 3.0f);
  RunFor(0.9);
  EXPECT_TRUE(ra);
  RunFor(0.15);
  EXPECT_FALSE(ra);

  engine.Destroy(rb.Get(), 0.5f);  // b now has two pending delays; the earlier one wins
  engine.SetTimeScale(0);
  RunFor(5);
  EXPECT_TRUE(rb) << "game time stands still";
  engine.SetTimeScale(1);
  RunFor(0.55);
  EXPECT_FALSE(rb);
}

TEST_F(Handles, DestroyingTwiceOrThroughStaleHandlesIsHarmless) {
  Object* parent = engine.Create("parent");
  Object* child = engine.Create("child", parent);
  Probe* p = parent->Add<Probe>(&ev, "parent");
  Probe* c = child->Add<Probe>(&ev, "child");
  ObjRef stale = child;
  ev.Clear();

  engine.Destroy(child);
  engine.Destroy(parent);
  engine.Destroy(parent);
  engine.Destroy(c);
  engine.Destroy(p);
  engine.Destroy(parent, 0.5f);
  Frames(1);
  EXPECT_EQ(ev.Count("parent.destroy"), 1);
  EXPECT_EQ(ev.Count("child.destroy"), 1);
  EXPECT_LT(ev.IndexOf("child.destroy"), ev.IndexOf("parent.destroy")) << "children first";

  engine.Destroy(stale.Get());  // null now
  Destroy(stale);
  engine.DestroyImmediate(stale);
  if (stale) stale->SetActive(false);
  RunFor(1);
  EXPECT_EQ(engine.ObjectCount(), 0u);

  Object* now = engine.Create("now");
  engine.Destroy(now, 0.2f);
  engine.DestroyImmediate(now);  // the delayed destruction later finds nothing
  RunFor(0.5);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

}  // namespace
}  // namespace sb::test

namespace sb::test {
namespace {

// Game code that ends its own object from inside engine callbacks.
class SelfEnder : public ComponentOf<SelfEnder> {
 public:
  enum class How { UpdateNow, RepeatNow, TaskNow, DisableDestroysOther, CreateSpawnsClone };
  SelfEnder(How how, Object* other = nullptr) : how_(how), other_(other) {}
  void OnCreate() override {
    if (how_ == How::CreateSpawnsClone && other_) Obj().GetEngine().Clone(other_.Get());
  }
  void Start() override {
    Engine& e = Obj().GetEngine();
    if (how_ == How::RepeatNow) Repeat(0.05f, [this, &e] { if (++calls == 2) e.DestroyImmediate(&Obj()); });
    if (how_ == How::TaskNow) StartTask(EndSoon(&Obj()));
  }
  void Update() override {
    if (how_ == How::UpdateNow) Obj().GetEngine().DestroyImmediate(&Obj());
  }
  void OnDisable() override {
    if (how_ == How::DisableDestroysOther && other_) Obj().GetEngine().DestroyImmediate(other_.Get());
  }
  static Task EndSoon(Object* self) {
    co_await NextFrame();
    self->GetEngine().DestroyImmediate(self);
    co_await NextFrame();
  }

 private:
  How how_;
  ObjRef other_;
  int calls = 0;
};

TEST_F(Handles, ObjectsEndingThemselvesInsideCallbacksAreSafe) {
  using How = SelfEnder::How;
  for (How how : {How::UpdateNow, How::RepeatNow, How::TaskNow}) {
    Object* o = engine.Create("self");
    o->Add<SelfEnder>(how);
    Probe* after = engine.Create("after")->Add<Probe>(&ev, "after", true);
    RunFor(0.5);
    EXPECT_EQ(engine.FindByName("self"), nullptr) << int(how);
    EXPECT_GT(after->updates, 20) << "the frame goes on";
    engine.DestroyImmediate(&after->Obj());
  }
  Object* victim = engine.Create("victim");
  victim->Add<Probe>(&ev, "victim");
  Object* o = engine.Create("o");
  o->Add<SelfEnder>(How::DisableDestroysOther, victim);
  engine.Destroy(o);
  Frames(2);
  EXPECT_EQ(engine.ObjectCount(), 0u);

  Object* tpl = engine.CreateTemplate("spawned");
  tpl->Add<Probe>(&ev, "spawned");
  engine.Create("spawner")->Add<SelfEnder>(How::CreateSpawnsClone, tpl);
  EXPECT_EQ(ev.Count("spawned.create"), 1) << "a clone made inside a creation wakes up";
}

TEST_F(Handles, ASequencesTweensStopWhenTheirOwnTargetDies) {
  Object* o = engine.Create("o");
  Probe* p = o->Add<Probe>(&ev, "p");
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Float(o, [p] { return float(p->updates); }, [p](float v) { p->updates = int(v); }, 100, 1));
  RunFor(0.2);
  engine.DestroyImmediate(o);
  RunFor(1.0);  // the setter would write into the destroyed component
  EXPECT_FALSE(seq.Active());
}


// Lookups by type answer as dynamic_cast does, also once the answer for a type is remembered: by
// the exact type, by a base, by an interface that sits before the component base in memory (the
// pointer moves), and not at all for an unrelated type.
class Listener {
 public:
  virtual ~Listener() = default;
  int heard = 0;
};
class Shape : public ComponentOf<Shape> {
 public:
  int sides = 3;
};
class Square : public ComponentOf<Square, Shape> {};
class Ear : public Listener, public ComponentOf<Ear> {};
template <int N>
class Kind : public ComponentOf<Kind<N>> {};

TEST_F(Handles, LookupsByTypeAnswerAsACastWould) {
  Object* o = engine.Create("o");
  Square* sq = o->Add<Square>();
  Ear* ear = o->Add<Ear>();
  for (int round = 0; round < 3; ++round) {  // the first round fills the cache, later ones read it
    SCOPED_TRACE(round);
    EXPECT_EQ(o->Get<Square>(), sq);
    EXPECT_EQ(o->Get<Shape>(), static_cast<Shape*>(sq));
    EXPECT_EQ(o->Get<Ear>(), ear);
    EXPECT_EQ(o->Get<Listener>(), static_cast<Listener*>(ear));
    EXPECT_NE(static_cast<void*>(o->Get<Listener>()), static_cast<void*>(static_cast<Component*>(ear)));
    EXPECT_EQ(o->Get<Director>(), nullptr);
    Component* asComponent = ear;
    EXPECT_EQ(ComponentAs<Listener>(asComponent), dynamic_cast<Listener*>(asComponent));
    EXPECT_EQ(ComponentAs<Shape>(asComponent), nullptr);
    EXPECT_EQ(ComponentAs<Shape>(nullptr), nullptr);
    Ref<Ear> earRef = ear;
    EXPECT_EQ(earRef.Get(), ear);
    std::vector<Listener*> all;
    o->GetAllInChildren(all);
    EXPECT_EQ(all, std::vector<Listener*>{ear});
  }
  // Many concrete types asked for one target type: the remembered answers outgrow their first
  // table and stay right.
  Object* many = engine.Create("many");
  [&]<int... N>(std::integer_sequence<int, N...>) { (many->Add<Kind<N>>(), ...); }(std::make_integer_sequence<int, 24>{});
  many->Add<Square>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(many->Get<Shape>(), static_cast<Shape*>(many->Get<Square>()));
    EXPECT_EQ(many->Get<Kind<17>>(), ComponentAs<Kind<17>>(many->Components()[17].get()));
    EXPECT_EQ(ComponentAs<Shape>(many->Components()[5].get()), nullptr);
    EXPECT_EQ(o->Get<Shape>(), static_cast<Shape*>(sq));
  }
}

}  // namespace
}  // namespace sb::test
