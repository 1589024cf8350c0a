// Clones of templates and of live objects: components and field values are copied, references
// into the copied subtree point at the copies, references outside it stay, and clones can be
// placed at a position, under a parent or with the local pose reset.
#include <functional>

#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

// A fighter-like component with references into its own subtree and one outside it.
class Fighter : public ComponentOf<Fighter> {
 public:
  // Filled in by the tests with targets inside the copied subtree, the root itself and one object
  // beyond it, so a single clone shows both outcomes for a handle: re-pointed or left alone.
  ObjRef bombGO, hatGO, self, outside;
  Ref<Probe> hatProbe;
  std::vector<ObjRef> parts;
  int power = 1;
  std::string label;
  // Each copy starts with a fresh value here: the template's 9 reads as 0 in its clones.
  Transient<int> cache;
  // A plain field, so a clone first receives the source's count and OnCreate then adds one: a
  // template's 0 becomes 1, a live object's 1 becomes 2.
  int created = 0;
  void OnCreate() override { ++created; }
};

using Clones = CoreTest;

TEST_F(Clones, TemplateReferencesInsideTheSubtreePointAtTheClonesOwnChildren) {
  Object* arena = engine.Create("arena");
  Object* tpl = engine.CreateTemplate("Fighter");
  tpl->SetTag("Bot");
  tpl->SetLayer(9);
  Object* bomb = engine.Create("bomb", tpl);
  Object* hat = engine.Create("hat", tpl);
  // A grandchild of the template, so that re-pointing is checked below the first level too.
  Object* feather = engine.Create("feather", hat);
  Probe* hatProbe = hat->Add<Probe>(&ev, "hat");
  Fighter* f = tpl->Add<Fighter>();
  f->bombGO = bomb;
  f->hatGO = hat;
  f->self = tpl;
  f->outside = arena;
  f->hatProbe = hatProbe;
  // Inside and outside targets are mixed in one vector, so each element has to be decided on its
  // own while the order is kept.
  f->parts = {bomb, feather, arena};
  f->power = 5;
  f->label = "red";
  f->cache.value = 9;
  EXPECT_EQ(f->created, 0);
  EXPECT_EQ(ev.Joined(), "") << "templates never wake up";
  EXPECT_FALSE(tpl->ActiveInHierarchy());

  // Both clones are made before either is checked. If the first clone altered the template's
  // handles, the second would come out pointing into the first.
  Object* a = engine.Clone(tpl);
  Object* b = engine.Clone(tpl);
  for (Object* c : {a, b}) {
    SCOPED_TRACE(c == a ? "first clone" : "second clone");
    ASSERT_NE(c, tpl);
    EXPECT_TRUE(c->ActiveInHierarchy());
    EXPECT_FALSE(c->IsTemplate());
    EXPECT_EQ(c->Name(), "Fighter");
    EXPECT_EQ(c->Tag(), "Bot");
    EXPECT_EQ(c->Layer(), 9);
    Fighter* cf = c->Get<Fighter>();
    ASSERT_NE(cf, nullptr);
    ASSERT_NE(cf, f);
    EXPECT_EQ(cf->bombGO.Get(), c->Find("bomb"));
    EXPECT_EQ(cf->hatGO.Get(), c->Find("hat"));
    EXPECT_EQ(cf->self.Get(), c);
    EXPECT_EQ(cf->outside.Get(), arena) << "references outside the subtree stay";
    EXPECT_EQ(cf->hatProbe.Get(), c->Find("hat")->Get<Probe>());
    ASSERT_EQ(cf->parts.size(), 3u);
    EXPECT_EQ(cf->parts[0].Get(), c->Find("bomb"));
    EXPECT_EQ(cf->parts[1].Get(), c->Find("hat/feather"));
    EXPECT_EQ(cf->parts[2].Get(), arena);
    EXPECT_EQ(cf->power, 5);
    EXPECT_EQ(cf->label, "red");
    EXPECT_EQ(cf->cache.value, 0) << "transient fields are not copied";
    EXPECT_EQ(cf->created, 1);
  }
  EXPECT_NE(a->Find("bomb"), b->Find("bomb"));
  // The template keeps its own references.
  EXPECT_EQ(f->bombGO.Get(), bomb);
  EXPECT_EQ(f->hatProbe.Get(), hatProbe);
  EXPECT_EQ(f->created, 0);
  // One creation per clone; the template's own probe adds none.
  EXPECT_EQ(ev.Count("hat.create"), 2);
}

TEST_F(Clones, LiveObjectWithAComponentAddedAtRunTime) {
  Object* live = engine.Create("live");
  Object* hand = engine.Create("hand", live);
  Object* hidden = engine.Create("hidden", live);
  hidden->SetActive(false);
  // The object has already run frames when its components arrive, so the clone must take what the
  // object holds now, not what it was created with.
  Frames(2);
  Fighter* f = live->Add<Fighter>();
  f->bombGO = hand;
  f->hatGO = hidden;
  f->power = 3;
  Probe* quiet = hand->Add<Probe>(&ev, "hand");
  // Disabling comes after Add has already enabled the probe, which is why one "hand.enable" is on
  // record before the clone exists.
  quiet->SetEnabled(false);
  Probe* dying = hand->Add<Probe>(&ev, "dying");
  Frames(1);
  // No frame runs between this and the clone, so the dying probe still exists, merely marked, and
  // the clone has to skip it. That leaves the copied hand with one component.
  engine.Destroy(dying);  // pending destruction is not copied

  Object* c = engine.Clone(live);
  Fighter* cf = c->Get<Fighter>();
  ASSERT_NE(cf, nullptr);
  EXPECT_EQ(cf->bombGO.Get(), c->Find("hand"));
  EXPECT_EQ(cf->hatGO.Get(), c->Find("hidden"));
  EXPECT_FALSE(c->Find("hidden")->ActiveSelf()) << "own active flags are copied";
  EXPECT_EQ(cf->power, 3);
  EXPECT_EQ(cf->created, f->created + 1) << "the counter is copied, then the copy is created";
  // Cloning creates the component at once, but Start waits for the next frame.
  EXPECT_FALSE(cf->IsStarted());
  Object* copyHand = c->Find("hand");
  ASSERT_EQ(copyHand->Components().size(), 1u);
  EXPECT_FALSE(copyHand->Get<Probe>()->Enabled());
  Frames(1);
  EXPECT_TRUE(cf->IsStarted());
  // A disabled component still gets its OnCreate when cloned; only OnEnable is held back.
  EXPECT_EQ(ev.Count("hand.create"), 2);
  EXPECT_EQ(ev.Count("hand.enable"), 1) << "only the source, before it was disabled";
}

TEST_F(Clones, CloneUnderAHiddenParentWakesWhenShown) {
  Object* tpl = engine.CreateTemplate("tpl");
  tpl->Add<Probe>(&ev, "p");
  Object* panel = engine.Create("panel");
  panel->SetActive(false);
  Object* c = engine.CloneUnder(tpl, panel);
  EXPECT_EQ(c->Parent(), panel);
  // The clone is inactive through its parent, so even creation is put off until the panel is
  // shown.
  EXPECT_EQ(ev.Joined(), "");
  panel->SetActive(true);
  EXPECT_EQ(ev.Joined(), "p.create p.enable");
}

TEST_F(Clones, PlacementOptions) {
  Object* tpl = engine.CreateTemplate("tpl");
  tpl->SetLocalPose({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
  Object* parent = engine.Create("parent");
  // The parent is moved and turned but not scaled, so local and world results differ in position
  // and yaw while the expected scale stays easy to read.
  parent->SetLocalPose({10, 0, 0}, Quat::Euler(0, 45, 0), Vec3::One());

  struct Case {
    const char* name;
    // Deferred, so that each clone is made inside the loop, under its own trace name.
    std::function<Object*()> clone;
    Object* parent;
    Vec3 worldPos;
    float worldYaw;
    Vec3 localScale;
  };
  const Vec3 at{5, 0, 5};
  // Yaws add up when the local pose is kept: 45 + 90 = 135. A reset pose lands exactly on the
  // parent: (10, 0, 0), yaw 45, scale 1. Where a world pose is asked for, the parent's turn must
  // be cancelled out, so yaw 30 under it means a local yaw of -15.
  std::vector<Case> cases = {
      {"as the template", [&] { return engine.Clone(tpl); }, nullptr, {1, 2, 3}, 90, {2, 2, 2}},
      {"under a parent, local pose kept", [&] { return engine.CloneUnder(tpl, parent, false); }, parent,
       parent->TransformPoint({1, 2, 3}), 135, {2, 2, 2}},
      {"under a parent, local pose reset", [&] { return engine.CloneUnder(tpl, parent, true); }, parent,
       {10, 0, 0}, 45, {1, 1, 1}},
      {"at a position and rotation", [&] { return engine.CloneAt(tpl, at, Quat::Euler(0, 30, 0)); }, nullptr, at,
       30, {2, 2, 2}},
      {"at a position and rotation under a parent",
       [&] { return engine.CloneAt(tpl, at, Quat::Euler(0, 30, 0), parent); }, parent, at, 30, {2, 2, 2}},
      {"at a position with the template's rotation", [&] { return engine.CloneAt(tpl, at); }, nullptr, at, 90,
       {2, 2, 2}},
      {"at a position with the template's rotation under a parent",
       [&] { return engine.CloneAt(tpl, at, parent); }, parent, at, 90, {2, 2, 2}},
      {"under a parent keeping the world pose",
       [&] {
         CloneOptions o;
         o.parent = parent;
         // The template's world pose survives the new parent: yaw 90 in the world becomes a local
         // 45.
         o.keepWorld = true;
         return engine.Clone(tpl, o);
       },
       parent, {1, 2, 3}, 90, {2, 2, 2}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = c.clone();
    EXPECT_EQ(o->Parent(), c.parent);
    EXPECT_TRUE(Approx(o->Position(), c.worldPos)) << o->Position().x << "," << o->Position().y << "," << o->Position().z;
    EXPECT_NEAR(o->Euler().y, c.worldYaw, 1e-3);
    EXPECT_TRUE(Approx(o->LocalScale(), c.localScale));
  }
}

// The clone in progress is the cloning engine's own: cloning in an engine while another one is
// current still re-points the copies' references, and leaves the other engine current.
TEST(CloneEngines, AnEngineClonesWhileAnotherIsCurrent) {
  Engine first{1};
  Object* tpl = first.CreateTemplate("Fighter");
  Object* bomb = first.Create("bomb", tpl);
  Fighter* f = tpl->Add<Fighter>();
  f->bombGO = bomb;
  Engine second{2};  // now the current engine
  Object* copy = first.Clone(tpl);
  // Cloning in the first engine must not leave that engine current.
  EXPECT_EQ(&Engine::Current(), &second);
  Fighter* cf = copy->Get<Fighter>();
  ASSERT_NE(cf, nullptr);
  // Guards the index into the children on the next check.
  ASSERT_EQ(copy->Children().size(), 1u);
  EXPECT_EQ(cf->bombGO.Get(), copy->Children()[0]) << "the copy's reference still names the template's bomb";
  // The second engine can still create and clone after the first one's clone.
  Object* other = second.Clone(second.Create("plain"));
  EXPECT_NE(other, nullptr);
}

}  // namespace
}  // namespace sb::test
