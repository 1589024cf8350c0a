// Scenes built by registered code builders and loaded by index, reloads that keep only the
// objects marked to survive, lookups by tag, name and component, and layers.
#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

// Reads a field in its creation, as a director reading the objects the scene gave it.
class Reader : public ComponentOf<Reader> {
 public:
  // Set by the scene builder. An ObjRef tests false once its object is destroyed, so it can be
  // checked before use.
  ObjRef levelsGO;
  // Stays -1 if the creation has not run or found no object, which keeps both cases apart from an
  // object with 0 children.
  int seenChildren = -1;
  void OnCreate() override { seenChildren = levelsGO ? int(levelsGO->ChildCount()) : -1; }
};

using Scenes = CoreTest;

TEST_F(Scenes, BuilderSetsFieldsBeforeAnyCreationRuns) {
  Reader* reader = nullptr;
  // The field is assigned last, long after the component was added. If Add ran OnCreate at once
  // here, it would find no object and store -1, so creations must be held back until the builder
  // returns.
  engine.RegisterScene(1, "game", [&](Engine& e) {
    Object* gm = e.Create("GameManager");
    reader = gm->Add<Reader>();
    Object* levels = e.Create("levels");
    e.Create("level0", levels);
    e.Create("level1", levels);
    reader->levelsGO = levels;
  });
  engine.LoadScene(1);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->seenChildren, 2);
}

TEST_F(Scenes, LoadByIndexAndReloadKeepOnlySurvivors) {
  int built0 = 0, built1 = 0;
  std::vector<int> loaded;
  engine.onSceneLoaded = [&](int i) { loaded.push_back(i); };
  engine.RegisterScene(0, "boot", [&](Engine& e) {
    ++built0;
    e.Create("bootObject")->Add<Probe>(&ev, "boot");
  });
  engine.RegisterScene(1, "game", [&](Engine& e) {
    ++built1;
    Object* gm = e.Create("GameManager");
    gm->SetTag("GameController");
    gm->Add<Probe>(&ev, "gm");
  });
  EXPECT_TRUE(engine.HasScene(0));
  EXPECT_FALSE(engine.HasScene(2));

  engine.LoadScene(0);
  Object* keeper = engine.Create("AudioManager");
  keeper->SetSurvivesSceneLoad(true);
  // Not marked itself; it survives only because its parent does.
  Object* keeperChild = engine.Create("source", keeper);
  keeper->Add<Probe>(&ev, "keeper");
  ObjRef boot = engine.FindByName("bootObject");
  ASSERT_TRUE(boot);
  Frames(1);
  // Drops the events of the first load and of the keeper, so the next check sees only what the
  // second load causes.
  ev.Clear();

  engine.LoadScene(1);
  // No frame has run since the call: a load requested between frames is finished when LoadScene
  // returns.
  EXPECT_FALSE(boot);
  // The old scene is torn down completely before the new one is created. The keeper adds no event
  // because it is neither disabled nor created again.
  EXPECT_EQ(ev.Joined(), "boot.disable boot.destroy gm.create gm.enable");
  EXPECT_EQ(engine.SceneIndex(), 1);
  EXPECT_EQ(keeperChild->Parent(), keeper) << "survivors keep their children";
  EXPECT_EQ(engine.FindWithTag("GameController")->Name(), "GameManager");

  // A reload from inside a frame waits for the end of that frame.
  ObjRef gm = engine.FindWithTag("GameController");
  // Sits on an object of the scene it reloads, so it is destroyed with it. The builder does not
  // add it again, which limits this to one reload.
  struct Reloader : ComponentOf<Reloader> {
    void Update() override { Obj().GetEngine().ReloadScene(); }
  };
  gm->Add<Reloader>();
  Frames(1);
  EXPECT_FALSE(gm) << "the old scene's objects are gone";
  EXPECT_EQ(built1, 2);
  EXPECT_EQ(engine.FindWithTag("GameController")->Name(), "GameManager");
  EXPECT_EQ(engine.FindByName("AudioManager"), keeper);
  // One entry per finished load: boot, game, then the reload of game.
  EXPECT_EQ(loaded, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(ev.Count("keeper.disable"), 0);

  // An unregistered index is logged and otherwise ignored: the current scene and its index stay as
  // they were.
  engine.LoadScene(5);
  EXPECT_TRUE(Logged("no scene with index 5"));
  EXPECT_EQ(engine.SceneIndex(), 1);
  EXPECT_EQ(built0, 1);
}

TEST_F(Scenes, ASurvivorsDelayedDestructionOutlivesTheLoad) {
  engine.RegisterScene(0, "boot", [](Engine& e) { e.Create("scenery"); });
  engine.LoadScene(0);
  Object* effect = engine.Create("effect");
  effect->SetSurvivesSceneLoad(true);
  ObjRef ref = effect;
  // Due after 1 second. The load comes at about 0.5, and the later run reaches about 1.1, so the
  // pending destruction must be carried across the load with its remaining time.
  engine.Destroy(effect, 1.0f);
  RunFor(0.5);
  engine.LoadScene(0);
  EXPECT_TRUE(ref);
  RunFor(0.6);
  EXPECT_FALSE(ref) << "still destroyed on time";
}

TEST_F(Scenes, FindWithTagReturnsTheFirstActiveInHierarchyOrder) {
  Object* a = engine.Create("a");
  a->SetTag("Bot");
  // First in hierarchy order and tagged, but hidden, so the lookups pass over it.
  a->SetActive(false);
  Object* b = engine.Create("b");
  Object* b1 = engine.Create("b1", b);
  b1->SetTag("Bot");
  Object* b2 = engine.Create("b2", b);
  b2->SetTag("Bot");
  Object* c = engine.Create("c");
  c->SetTag("Bot");

  EXPECT_EQ(engine.FindWithTag("Bot"), b1);
  EXPECT_EQ(engine.FindAllWithTag("Bot"), (std::vector<Object*>{b1, b2, c}));
  // The order follows the current sibling positions, not creation: b1 now comes after b2.
  b1->SetAsLastSibling();
  EXPECT_EQ(engine.FindWithTag("Bot"), b2);
  // Hides b1 and b2 through their parent although their own flags are still on, leaving c as the
  // only match.
  b->SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Bot"), c);
  // The destruction is deferred and no frame runs before the next lookup, so the search itself has
  // to skip objects that are marked for it.
  engine.Destroy(c);
  EXPECT_EQ(engine.FindWithTag("Bot"), nullptr) << "an object being destroyed is not found";
  EXPECT_EQ(engine.FindWithTag("Nobody"), nullptr);
}

class Marker : public ComponentOf<Marker> {};

TEST_F(Scenes, ComponentLookupOnTheObjectItsParentsAndChildren) {
  Object* root = engine.Create("root");
  Object* mid = engine.Create("mid", root);
  Object* leaf = engine.Create("leaf", mid);
  Object* hiddenKid = engine.Create("hiddenKid", root);
  Probe* rootProbe = root->Add<Probe>(&ev, "root");
  Marker* hiddenMarker = hiddenKid->Add<Marker>();
  hiddenKid->SetActive(false);

  EXPECT_EQ(leaf->Get<Probe>(), nullptr);
  // The search climbs past mid, which has no Probe, up to root.
  EXPECT_EQ(leaf->GetInParent<Probe>(), rootProbe);
  // The search starts with the object itself, so its own component is found before any child's.
  EXPECT_EQ(root->GetInChildren<Probe>(), rootProbe);
  EXPECT_EQ(root->GetInChildren<Marker>(), nullptr) << "inactive children are skipped";
  EXPECT_EQ(root->GetInChildren<Marker>(true), hiddenMarker);
  EXPECT_EQ(engine.FindComponent<Marker>(), nullptr);
  EXPECT_EQ(engine.FindComponent<Marker>(true), hiddenMarker);
  Marker* leafMarker = leaf->Add<Marker>();
  EXPECT_EQ(root->GetInChildren<Marker>(), leafMarker);
  // Results come in hierarchy order, depth first: leafMarker was added later but lies under mid,
  // which precedes hiddenKid.
  EXPECT_EQ(engine.FindComponents<Marker>(true), (std::vector<Marker*>{leafMarker, hiddenMarker}));
  EXPECT_EQ(leaf->GetOrAdd<Marker>(), leafMarker);
  // Find follows a path of child names, one level per part, whereas FindDeep finds a name below
  // the direct children.
  EXPECT_EQ(root->Find("mid/leaf"), leaf);
  EXPECT_EQ(root->Find("mid/nothing"), nullptr);
  EXPECT_EQ(root->FindDeep("leaf"), leaf);
  EXPECT_TRUE(leaf->IsChildOf(root));
  EXPECT_EQ(leaf->Root(), root);
  // A component's Get looks only at its own object, so the markers further down do not count.
  EXPECT_EQ(rootProbe->Get<Marker>(), nullptr);
}

TEST_F(Scenes, LayersAreZeroToThirtyOne) {
  Object* root = engine.Create("root");
  Object* child = engine.Create("child", root);
  root->SetLayerRecursive(11);
  EXPECT_EQ(root->Layer(), 11);
  EXPECT_EQ(child->Layer(), 11);
  child->SetLayer(31);
  EXPECT_EQ(child->Layer(), 31);
  // The statement runs in a separate process that is expected to abort with this message, so the
  // child's layer stays 31 in the test itself.
  EXPECT_DEATH(child->SetLayer(32), "layers are 0..31");
  EXPECT_DEATH(child->SetLayer(-1), "layers are 0..31");
}

TEST_F(Scenes, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
  Object* a = engine.Create("a");
  a->SetLocalPose({5, 0, 0}, Quat::Euler(0, 90, 0), {2, 2, 2});
  Object* o = engine.Create("o");
  o->SetPosition({1, 1, 1});
  // Keeping the world pose means a new local one: scale 0.5 under the parent's 2, and position
  // (-0.5, 0.5, -2) after undoing its offset, quarter turn and scale.
  o->SetParent(a, true);
  EXPECT_TRUE(Approx(o->Position(), {1, 1, 1}));
  EXPECT_TRUE(Approx(o->LossyScale(), {1, 1, 1}));
  // Here the local values stay and the world pose changes; without a parent the two positions are
  // the same.
  o->SetParent(nullptr, false);
  EXPECT_TRUE(Approx(o->Position(), o->LocalPosition()));
  // Puts a under o, so that the next call would close a loop in the hierarchy.
  a->SetParent(o);
  o->SetParent(a);  // its own descendant: refused and logged
  EXPECT_EQ(o->Parent(), nullptr);
  EXPECT_TRUE(Logged("cannot parent"));
}

}  // namespace
}  // namespace sb::test
