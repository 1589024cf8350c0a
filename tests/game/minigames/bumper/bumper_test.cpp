// Bumper: the target draw, the cars, the ram and the bounce, the water and its kill notice, the
// round's end and the built-in player.
#include <algorithm>
#include <set>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/ui/in_game_panel.h"
#include "tests/game/fighters/steering_cases.h"
#include "tests/game/minigames/bumper/bumper_fixture.h"

namespace sb::game::test {
namespace {

using bumper::DrawTargetIndex;

// ---- the target draw ------------------------------------------------------------------------

TEST(BumperTargets, NeverTheLastEntryNorTheBotItselfAndAlwaysInTheList) {
  // `skip` is the drawing bot's own index, -1 for none; a result of -1 means there is nothing to
  // draw. With count 3 and skip 0, the last entry 2 and the bot itself fall away, which leaves 1.
  // With count 5 and skip 4 the bot is the last entry, so 0 to 3 all remain.
  struct Case {
    int count, skip;
    std::set<int> allowed;
  } cases[] = {
      {0, -1, {-1}},       {1, -1, {0}},     {2, -1, {0}},    {5, -1, {0, 1, 2, 3}},
      {1, 0, {-1}},        // the bot alone in the list: no other bot to ram
      {2, 0, {1}},         // the only other bot is the last entry: it is still taken
      {2, 1, {0}},         {3, 0, {1}},      {3, 1, {0}},     {5, 2, {0, 1, 3}},
      {5, 4, {0, 1, 2, 3}},
  };
  Random rnd(5);
  for (const Case& c : cases) {
    std::set<int> seen;
    // Comparing the whole set checks both ways: no index outside the allowed ones, and each
    // allowed one turns up. With at most four choices, 200 draws make a missed one practically
    // impossible.
    for (int i = 0; i < 200; ++i) seen.insert(DrawTargetIndex(c.count, rnd, c.skip));
    EXPECT_EQ(seen, c.allowed) << "count " << c.count << " skip " << c.skip;
  }
}

TEST_F(BumperTest, BotsPickTargetsFromTheListsButNeverTheLastNorThemselves) {
  Load();
  Start();
  FreezeBots();
  Object* lastPoint = lm()->wavepoints.back().Get();
  std::set<Object*> picked;
  for (int round = 0; round < 150; ++round)
    for (auto* b : bots()) {
      b->SetNewTargetEnemy();
      // Has to stop the test here, because the next lines follow the target.
      ASSERT_TRUE(b->target);
      EXPECT_NE(b->target.Get(), b->GetObject());
      EXPECT_NE(b->target.Get(), lastPoint);
      EXPECT_NE(b->target.Get(), lm()->allBots.back().Get()) << "the last bot is never a target";
      picked.insert(b->target.Get());
    }
  // Each list gives all its entries but the last. The exact count also shows that the player is
  // not picked while the field is full, as one more target would break it.
  EXPECT_EQ(picked.size(), (lm()->wavepoints.size() - 1) + (lm()->allBots.size() - 1));
  // With one bot left it roams the wavepoints or goes for the player, never for itself.
  DropBotsTo(1);
  // Fetched again, since dropping bots changes the list.
  PlayerControllerRoundFour* last = bots().front();
  std::set<Object*> lastPicks;
  for (int i = 0; i < 60; ++i) {
    last->SetNewTargetEnemy();
    lastPicks.insert(last->target.Get());
  }
  EXPECT_FALSE(lastPicks.count(last->GetObject()));
  EXPECT_TRUE(lastPicks.count(player()->GetObject()));
}

// ---- the cars -------------------------------------------------------------------------------

TEST_F(BumperTest, EveryFighterSitsInAPaintedCar) {
  // The 7 only labels the run with the stage's own list; just the 1 changes anything.
  for (size_t paints : {size_t(7), size_t(1)}) {
    SCOPED_TRACE(paints);
    Load();
    // Cut down before the stage starts, because the cars get their paint during the start.
    if (paints == 1) lm()->carsMaterials.resize(1);
    StartStageBumper(*engine, kDt);
    std::vector<Object*> fighters;
    for (auto* b : bots()) fighters.push_back(b->GetObject());
    fighters.push_back(player()->GetObject());
    std::set<const MaterialData*> used;
    for (Object* f : fighters) {
      Object* car = LevelManagerRoundFour::CarOf(f);
      ASSERT_TRUE(car) << f->Name();
      EXPECT_EQ(car->Parent(), f);
      EXPECT_TRUE(Approx(car->LocalPosition(), Vec3{}));
      EXPECT_TRUE(Approx(car->LocalRotation(), Quat::Euler(-90, 0, 0)));
      // The car model is laid over by -90 degrees, so its local values don't show which way is up.
      // A pole about 1.1 above the fighter in world space does.
      EXPECT_NEAR(car->FindDeep("Pole")->Position().y - f->Position().y, 1.1f, 0.05f) << "the car stands upright";
      auto* body = car->FindDeep("Body")->Get<MeshRenderer>();
      ASSERT_TRUE(body);
      auto& list = lm()->carsMaterials;
      // Compares the material itself, so a copy of a listed paint would not pass.
      EXPECT_TRUE(std::any_of(list.begin(), list.end(), [body](const auto& m) { return m == body->material; }));
      used.insert(body->material.get());
    }
    if (paints == 1) {
      EXPECT_EQ(used.size(), 1u) << "with one paint every car looks alike";
    } else {
      EXPECT_GT(used.size(), 2u);
    }
    for (Object* f : fighters) {
      auto* pc = f->Get<PlayerControllerRoundFour>();
      ASSERT_TRUE(pc->anim) << f->Name();
      EXPECT_EQ(pc->anim->CurrentState(), "CarSitting") << f->Name();
    }
    // Closes this pass's stage before the next Load. The framework calls TearDown once more after
    // the test, so it must bear a second call.
    TearDown();
  }
}

// ---- the ram --------------------------------------------------------------------------------

TEST_F(BumperTest, ThePlayersCarTurnsToEveryStickOutsideTheDeadZone) {
  ExpectSteeringTable(
      [this] {
        Load();
        // The player keeps its speed here: the table expects more than 2 units of travel in half a
        // second, and a held car has speed 0.
        Start(false);
        FreezeBots();
        return player()->GetObject();
      },
      [this](double s) { RunFor(s); }, [this] { TearDown(); });
}

TEST_F(BumperTest, TheRammerBouncesBackHardAndStopsDrivingTheRammedCarFliesOff) {
  Load();
  Start();
  FreezeBots();
  // Start has set the speed to 0; without one, the check that the bounce stops the driving would
  // prove nothing.
  player()->moveSpeed = 4;
  auto b = bots();
  Place(player(), 0, 0, 0);
  Place(b[0], 0, 2, 0);  // the player looks at the bot's back: the player rams
  Collide(player(), b[0]);
  EXPECT_EQ(b[0]->lastTouch.Get(), player()->GetObject());
  // The bot stands at +z, so the shove is positive along z and the rammer's own speed negative.
  // The shove takes the rammer's punchForce, the bounce a fixed 15.
  EXPECT_NEAR(b[0]->rb->Velocity().z, player()->punchForce, 0.01f) << "shoved at the rammer's force";
  EXPECT_NEAR(player()->rb->Velocity().z, -15.0f, 0.01f) << "the rammer bounces back at 15";
  EXPECT_TRUE(player()->pauseMovement);
  EXPECT_FALSE(player()->canPunch);
  EXPECT_TRUE(b[0]->stunned);
  // Ramming gives the player a 30 ms buzz; being rammed, in the next test, gives 15 ms.
  EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":30"}), 1u);
  // While bouncing the car does not drive forward.
  player()->rb->SetKinematic(true);
  Vec3 at = player()->Obj().Position();
  RunFor(0.2);
  EXPECT_EQ(Count({"\"sound\"", "Hit", "play"}), 1u);
  EXPECT_NEAR(player()->Obj().Position().z, at.z, 0.01f);
  // The pause still holds at 0.2 s and is over by 0.3 s; canPunch comes back with it.
  RunFor(0.1);
  EXPECT_FALSE(player()->pauseMovement);
  EXPECT_TRUE(player()->canPunch);
  Place(b[0], 5, 5, 0);  // out of the way, so the car drives on into nothing
  at = player()->Obj().Position();
  // 0.25 s at speed 4 is 1 unit.
  RunFor(0.25);
  EXPECT_NEAR(player()->Obj().Position().z - at.z, 1.0f, 0.1f) << "driving again at 4 a second";
}

TEST_F(BumperTest, ABotRammingThePlayerAndTwoBotsMakeOneExchangeEach) {
  Load();
  Start();
  FreezeBots();
  auto b = bots();
  // A bot drives into the player's back.
  Place(player(), 0, 0, 0);
  // Both look along +z with the bot behind, so only the bot faces the other and counts as the
  // rammer.
  Place(b[0], 0, -2, 0);
  Collide(player(), b[0]);
  EXPECT_EQ(player()->lastTouch.Get(), b[0]->GetObject());
  EXPECT_NEAR(player()->rb->Velocity().z, b[0]->punchForce, 0.01f);
  EXPECT_TRUE(b[0]->pauseMovement) << "the rammer bounces";
  EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":15"}), 1u);
  // Two bots: whichever handler runs first settles the contact.
  Place(b[1], 3, 4, 0);
  Place(b[2], 3, 6, 0);
  Collide(b[1], b[2]);
  EXPECT_EQ(b[2]->lastTouch.Get(), b[1]->GetObject());
  // lastTouch is set on the rammed car alone. Had the second handler settled the contact again
  // with the roles swapped, b[1] would carry one too.
  EXPECT_FALSE(b[1]->lastTouch);
  EXPECT_NEAR(b[1]->rb->Velocity().z, -15.0f, 0.01f);
  Frame();
  // The one sound comes from the player's exchange above.
  EXPECT_EQ(Count({"\"sound\"", "Hit", "play"}), 1u) << "bots' exchanges make no sound";
}

// ---- the water ------------------------------------------------------------------------------

TEST_F(BumperTest, ABotThePlayerKnockedInIsCountedAndAnnouncedByName) {
  Load();
  Start();
  // The `true` also finds a panel that is still inactive.
  auto* hud = gm()->inGamePanelRoundTwo->GetInChildren<InGamePanelController>(true);
  auto b = bots();
  // Set by hand in place of a ram: lastTouch decides who gets the credit when a car falls in.
  b[0]->lastTouch = player()->GetObject();
  b[1]->lastTouch = b[2]->GetObject();
  // Copied now, because the bot is gone from the field by the time its name is compared.
  std::string name = b[0]->playerName;
  ASSERT_FALSE(name.empty());
  FallIn(b[0]);
  FallIn(b[0]);  // a second water volume in the same step changes nothing
  FallIn(b[1]);
  EXPECT_EQ(hud->kills, 1);
  std::vector<Object*> notices;
  for (Object* c : hud->Obj().Children())
    if (c->Name().find("EliminationNotice") != std::string::npos) notices.push_back(c);
  ASSERT_EQ(notices.size(), 1u) << "only the player's own knock-outs are announced";
  EXPECT_EQ(notices[0]->FindDeep("Text")->Get<Text>()->GetText(), name + " eliminated!");
  Frame();
  // Two of seven bots are gone. Both are listed as eliminated, the first once despite falling in
  // twice, though only one was announced.
  EXPECT_EQ(bots().size(), 5u);
  EXPECT_EQ(lm()->result.Eliminated().size(), 2u);
  EXPECT_EQ(lm()->result.Eliminated().front(), name);
}

TEST_F(BumperTest, ThePlayerFallingInPlacesWithFourBotsLeftAndLosesWithFive) {
  // The edge of a win: with four bots left the player comes fifth, which still passes; with five
  // left it comes sixth and fails.
  for (size_t left : {4u, 5u}) {
    SCOPED_TRACE(left);
    Load();
    Start();
    DropBotsTo(left);
    FallIn(player());
    // The panels open with a delay after the fall, so they can't be checked right away.
    RunFor(0.6);
    bool won = left == 4;
    EXPECT_EQ(lm()->result.Won(), won);
    EXPECT_EQ(Shown(gm()->levelCompletePanelRoundTwo), won);
    EXPECT_EQ(Shown(gm()->levelFailedPanel), !won);
    EXPECT_EQ(Count({"WaterSplash", "play"}), won ? 0u : 1u);
    EXPECT_EQ(Count({"\"ev\":\"round\"", "bumper", "end"}), 1u);
    TearDown();
    // The counts above are per pass; lines left from the won pass would spoil the lost one.
    trace.Clear();
  }
}

// ---- the end of the round -------------------------------------------------------------------

TEST_F(BumperTest, TheLastCarOnTheRinkWinsWithTheRunAndDanceFlags) {
  Load();
  int flagged = 0;
  // Takes the place of the panel's own hook, to count that the last-man flag is raised exactly
  // once.
  lm()->result.panel.setLastManStanding = [&flagged] { ++flagged; };
  Start();
  // A controller of flags only, so no state's entry clears a flag before it can be read.
  AnimatorControllerBuilder flags("Flags");
  flags.Bool("Run").Bool("Won");
  flags.State("Sitting", nullptr);
  flags.DefaultState("Sitting");
  player()->anim->SetController(flags.Build());
  DropBotsTo(0);
  // The round notices the empty field in its next frame.
  Frame();
  EXPECT_TRUE(lm()->completed);
  EXPECT_TRUE(player()->anim->GetBool("Run"));
  // Must hold before the next line, which reads the dance flag under this very name.
  ASSERT_EQ(gm()->GetEconomy().GetCurrentDanceAnimation(), "Won");
  EXPECT_TRUE(player()->anim->GetBool("Won"));
  EXPECT_NEAR(player()->Obj().LocalEuler().y, 180, 0.5);
  RunFor(1.6);
  EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
  EXPECT_EQ(flagged, 1);
  EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "bumper", "\"won\":true"}), 1u);
  EXPECT_EQ(Count({"\"sound\"", "Run1"}), 0u) << "cars make no running sound";
}

TEST_F(BumperTest, LeavingTheApplicationNeitherPausesNorSpeedsUpTheRound) {
  Load();
  Start();
  FreezeBots();
  Place(player(), -1, 0, 0);
  player()->moveSpeed = 3;
  engine->DispatchFocus(false);
  EXPECT_EQ(engine->TimeScale(), 1.0f);
  // Moves the clock on between leaving and returning. A round that caught up on those 3 s would
  // change the time scale or the distance checked below.
  clock += 3;
  engine->DispatchFocus(true);
  Vec3 at = player()->Obj().Position();
  RunFor(0.5);
  EXPECT_EQ(engine->TimeScale(), 1.0f);
  // 0.5 s at speed 3 is 1.5 units, the normal pace.
  EXPECT_NEAR(player()->Obj().Position().z - at.z, 1.5f, 0.1f);
  clock += 30;
  engine->DispatchFocus(false);
  engine->DispatchFocus(true);
  RunFor(0.1);
  EXPECT_FALSE(Shown(gm()->levelFailedPanel)) << "a long absence does not end the round either";
}

// ---- the built-in player --------------------------------------------------------------------

TEST_F(BumperTest, TwentySeedsOfTheBuiltInPlayerPlayTheRoundToItsEnd) {
  int won = 0, lost = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Load({.useModels = false}, seed);
    bumper::InstallAutoplay(*engine, *lm());
    // Not held, or the built-in player could not drive.
    Start(false);
    // At most 240 s of play at 60 frames a second, so a round that never ends fails the check
    // below and does not hang the test.
    for (int i = 0; i < 60 * 240 && !lm()->result.Decided(); ++i) Frame();
    EXPECT_TRUE(lm()->result.Decided()) << "seed " << seed;
    won += lm()->result.Won();
    lost += lm()->result.Lost();
    // Autoplay was handed this stage's engine and manager, so it is removed before they go.
    bumper::UninstallAutoplay();
    TearDown();
    trace.Clear();
  }
  // Loose bounds over fixed seeds: at least three wins and one loss show that the round can go
  // either way.
  EXPECT_GT(won, 2);
  EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace sb::game::test
