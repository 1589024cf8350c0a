// FunctionalScript: each of the eleven animation events, raised by a real clip on a real
// animator, does its one thing, and reaches the receivers where the clip's scene keeps them.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "game/shell/audio_manager.h"
#include "game/shell/functional_script.h"
#include "game/shell/game_manager.h"
#include "tests/game/stage_fixture.h"

namespace sb::game {
namespace {

// Lets a real clip raise each animation event and checks what FunctionalScript does with it. The
// small components at the top play the receivers: they implement the interfaces the script looks
// for and keep counts or flags for the test to read. The fixture loads a stage with a tagged
// director, and Animated adds an object whose clip raises one named event at 0.1 s. Tests place
// the receivers first and then run 0.3 s, so the event has passed before anything is checked.
// Where an object hangs matters, because some receivers are looked for among its ancestors.
struct Reward : ComponentOf<Reward>, RewardObjectBringer {
  int brought = 0;
  void BringObject() override { ++brought; }
};
struct Tutorial : ComponentOf<Tutorial>, TutorialEventHost {
  int next = 0, burst = 0;
  void LoadNextScene() override { ++next; }
  void BurstBalloons() override { ++burst; }
};
struct Respawner : ComponentOf<Respawner>, PlayerRespawner {
  int respawns = 0;
  // Starts true, so the check for false passes only if Respawn really ran. An unset card would
  // also read as false, so the test has to assign it before the clip plays.
  bool cardUpAtRespawn = true;
  ObjRef card;
  void Respawn() override {
    ++respawns;
    cardUpAtRespawn = card && card->ActiveSelf();
  }
};
struct Show : ComponentOf<Show>, EliminationShowState {
  bool exploded = false;
  bool Exploded() const override { return exploded; }
};

class FunctionalEvents : public test::StageFixture {
 protected:
  void SetUp() override {
    // The director has to be in the stage before a clip plays, because the Vibrate event reaches
    // the trace through it.
    LoadStage([](Engine& e) {
      e.Create("AudioManager")->Add<AudioManager>();
      Object* dir = e.Create("GameController");
      dir->SetTag("GameController");
      dir->Add<GameManager>();
    }, 3);
  }

  // An object under `parent` whose animator plays one clip raising `function` at 0.1 s, once.
  Object* Animated(Object* parent, const std::string& function, int arg = 0, bool withTrigger = false) {
    Object* o = engine->Create("Animated", parent);
    AnimatorControllerBuilder b("OneShot");
    // Starts true so that SetAttackFalse has something to change.
    b.Bool("Attack", true);
    if (withTrigger) b.Trigger("Played");
    // The clip does not loop, so its event is raised once and the receivers can be checked for a
    // count of exactly 1.
    b.State("Run", ClipBuilder("Run").Event(0.1f, function, arg).Length(0.5f).Build()).Loop(false);
    o->Add<Animator>(b.Build());
    o->Add<FunctionalScript>();
    return o;
  }
};

TEST_F(FunctionalEvents, TheTableHoldsTheElevenEventsOnce) {
  std::vector<std::string_view> names;
  for (const auto& ev : FunctionalScript::Events()) names.push_back(ev.name);
  // Comparing the whole list pins the order too, and an event that is added, dropped or repeated
  // fails here.
  EXPECT_EQ(names, (std::vector<std::string_view>{"SetAttackFalse", "SetThisUnactive", "BringObject", "Vibrate",
                                                   "TutorialDone", "DestroyThis", "SetTextAs", "BurstBalloons",
                                                   "SetRespawningText", "RespawnPlayer", "CheckPlayed"}));
}

TEST_F(FunctionalEvents, OwnObjectEvents) {
  Object* attack = Animated(nullptr, "SetAttackFalse");
  Object* off = Animated(nullptr, "SetThisUnactive");
  Object* gone = Animated(nullptr, "DestroyThis");
  Object* count = Animated(nullptr, "SetTextAs", 7);
  count->Add<Text>();
  Object* respawning = Animated(nullptr, "SetRespawningText", 2);
  // SetTextAs writes to a Text on the animated object itself, but SetRespawningText writes to one
  // on a child, so the label hangs below.
  engine->Create("Label", respawning)->Add<Text>();
  // A raw pointer would dangle once the object is destroyed. The reference turns false instead,
  // which is what gets tested.
  ObjRef goneRef = gone;
  RunFor(0.3);
  EXPECT_FALSE(attack->Get<Animator>()->GetBool("Attack"));
  EXPECT_FALSE(off->ActiveSelf());
  EXPECT_FALSE(goneRef) << "destroyed at the end of the frame";
  EXPECT_EQ(count->Get<Text>()->GetText(), "7");
  EXPECT_EQ(respawning->Child(0)->Get<Text>()->GetText(), "Respawning In\n\n2");
}

TEST_F(FunctionalEvents, VibrateGoesThroughTheGameDirector) {
  Animated(nullptr, "Vibrate", 23);
  RunFor(0.3);
  // Both fragments must be in the same trace line, so the clip's argument is shown to arrive as
  // the length in milliseconds.
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":23"}), 1u);
}

TEST_F(FunctionalEvents, ReceiversAboveTheShellAreFoundWhereTheSceneKeepsThem) {
  Object* rewardRoot = engine->Create("RewardScene");
  auto* reward = rewardRoot->Add<Reward>();
  // The animated object sits two levels below the Reward component, which is found by walking up.
  // The tutorial events further down come from objects with no parent, so their receiver has to be
  // found across the scene.
  Animated(engine->Create("Gift", rewardRoot), "BringObject");
  auto* tutorial = engine->Create("Tutorial")->Add<Tutorial>();
  Animated(nullptr, "TutorialDone");
  Animated(nullptr, "BurstBalloons");
  Object* circle = engine->Create("CircleDirector");
  auto* respawner = circle->Add<Respawner>();
  Object* card = Animated(nullptr, "RespawnPlayer");
  // The circle is no ancestor of the card, so the script is given its target directly.
  card->Get<FunctionalScript>()->respawnTarget = circle;
  respawner->card = card;
  RunFor(0.3);
  EXPECT_EQ(reward->brought, 1);
  EXPECT_EQ(tutorial->next, 1);
  EXPECT_EQ(tutorial->burst, 1);
  EXPECT_EQ(respawner->respawns, 1);
  EXPECT_FALSE(card->ActiveSelf()) << "the countdown card hides";
  EXPECT_FALSE(respawner->cardUpAtRespawn) << "before the player comes back";
}

TEST_F(FunctionalEvents, CheckPlayedFiresOnlyOnceTheShowThreeLevelsUpHasExploded) {
  for (bool exploded : {false, true}) {
    Object* showRoot = engine->Create("Show");
    showRoot->Add<Show>()->exploded = exploded;
    // Show, Stage, Row, prop: the state is read exactly three parents up, so removing a level
    // would miss it. The controller has no transition that could use up the trigger, so it can
    // still be read as set after the run.
    Object* prop = Animated(engine->Create("Row", engine->Create("Stage", showRoot)), "CheckPlayed", 0, true);
    RunFor(0.3);
    EXPECT_EQ(prop->Get<Animator>()->GetBool("Played"), exploded) << exploded;
  }
}

TEST_F(FunctionalEvents, MissingReceiversAndUnknownNamesAreLoggedNotFatal) {
  test::LogCapture log;
  Animated(nullptr, "BringObject");
  Animated(nullptr, "TutorialDone");
  // No respawnTarget is set. The card still hides, and only the respawn is dropped, with a log
  // line.
  Object* card = Animated(nullptr, "RespawnPlayer");
  Animated(nullptr, "NoSuchEvent");
  RunFor(0.3);
  EXPECT_FALSE(card->ActiveSelf());
  EXPECT_TRUE(log.Has("no reward scene above it"));
  EXPECT_TRUE(log.Has("no tutorial in the scene"));
  EXPECT_TRUE(log.Has("no circle director"));
  EXPECT_TRUE(log.Has("unknown animation event 'NoSuchEvent'"));
}

}  // namespace
}  // namespace sb::game
