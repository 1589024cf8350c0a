// Punch-all: the shared mini-game pieces (spawn points, bot arrival, the round-two result) and
// the punch-all director, bombs, ground and fighter on the stage.
#include <algorithm>
#include <set>

#include "game/minigames/common/spawn_points.h"
#include "game/minigames/punchall/punchall_autoplay.h"
#include "game/ui/in_game_panel.h"
#include "tests/game/minigames/punchall/punchall_fixture.h"
#include "tests/game/fighters/steering_cases.h"

namespace sb::game::test {
namespace {

using minigames::SpawnPointPicker;

// ---- spawn points ---------------------------------------------------------------------------

TEST(SpawnPoints, NeverTheLastNorOneOfTheTwoBefore) {
  // A fixed seed makes the draws the same on each run, so a failure can be repeated.
  Random rnd(3);
  // Four is the tightest count that can keep both rules: points 0, 1 and 2 are allowed, two of
  // them were just used, and so from the third pick on a single choice remains.
  for (int count : {4, 6, 13}) {
    SpawnPointPicker p(2);
    std::vector<int> seen;
    for (int i = 0; i < 400; ++i) {
      int w = p.Pick(count, rnd);
      ASSERT_GE(w, 0);
      ASSERT_LT(w, count - 1) << "the last wavepoint is never a spawn point";
      // Taken before this pick is stored, so n - 1 is the previous pick and n - 2 the one before
      // it. The guards cover the first two rounds, when that history does not exist yet.
      size_t n = seen.size();
      if (n >= 1) {
        ASSERT_NE(w, seen[n - 1]);
      }
      if (n >= 2) {
        ASSERT_NE(w, seen[n - 2]);
      }
      seen.push_back(w);
    }
    std::set<int> distinct(seen.begin(), seen.end());
    EXPECT_EQ(int(distinct.size()), count - 1) << "every allowed point is used";
  }
}

TEST(SpawnPoints, TooFewPointsStillAnswerAtOnce) {
  Random rnd(1);
  // Here the rules have to give way. No points answers -1; a single point is used although it is
  // also the last; with two, point 0 repeats. With three, 0 and 1 are both recent from the third
  // pick on, yet one of them must be given again.
  struct Case {
    int count;
    std::set<int> allowed;
  } cases[] = {{0, {-1}}, {1, {0}}, {2, {0}}, {3, {0, 1}}};
  for (const Case& c : cases) {
    SpawnPointPicker p(2);
    // Twenty picks fill the history, which is when a picker that kept drawing until it found a
    // fresh point would never return.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(c.allowed.count(p.Pick(c.count, rnd))) << "count " << c.count;
  }
}

// ---- arrival, dressing and the start --------------------------------------------------------

TEST_F(PunchAllTest, BotsArriveOneByOneWithinTwoSeconds) {
  Load();
  ASSERT_NE(lm(), nullptr);
  ASSERT_EQ(bots().size(), 7u);
  for (auto* b : bots()) EXPECT_FALSE(b->Obj().ActiveSelf());
  // The arena is shown by hand because Start() would also begin play. Bots have to arrive before
  // that, which is why the test ends by checking that the game has not started.
  gm()->tapped = true;
  gm()->PanelActive(gm()->roundTwoGOList[0].Get(), true);
  std::vector<double> shown(7, -1);
  double start = Now();
  while (Now() - start < 2.3) {
    Frame();
    auto b = bots();
    // Keeps the first frame in which a bot is active. The index stands for the same bot
    // throughout, as nobody leaves the list before play.
    for (size_t i = 0; i < b.size(); ++i)
      if (shown[i] < 0 && b[i]->Obj().ActiveSelf()) shown[i] = Now() - start;
  }
  for (double t : shown) {
    EXPECT_GE(t, 0) << "every bot shows";
    EXPECT_LE(t, 2.1);
  }
  // Bots that appear in the same frame get exactly the same time, so more than one distinct value
  // means they came in on different frames.
  std::set<double> distinct(shown.begin(), shown.end());
  EXPECT_GT(distinct.size(), 1u) << "not all at once";
  for (auto* b : bots()) EXPECT_TRUE(b->anim) << "dressed with a stock avatar";
  EXPECT_FALSE(lm()->startGame);
}

TEST_F(PunchAllTest, PlayBeginsTheRoundWithItsBombAndShrinksTheGround) {
  Load();
  Start();
  FreezeBots();
  EXPECT_EQ(Count({"\"ev\":\"round\"", "punchall", "start"}), 1u);
  // The counter goes up with the request and not with the bomb itself, which lies on the platform
  // a second later.
  EXPECT_EQ(lm()->bombsInGame, 1);
  RunFor(1.1);
  ASSERT_EQ(BomberScriptRoundTwo::All().size(), 1u) << "the first bomb lies 1 s after the request";
  Object* ground = lm()->groundPieces.front().Get();
  // The size is taken after play has run for a while, so the next second measures the rate of
  // shrinking and not the total. Height must stay at 1, or the surface would sink under the
  // fighters.
  float x0 = ground->LocalScale().x;
  RunFor(1.0);
  EXPECT_NEAR(ground->LocalScale().x, x0 - 0.2f, 0.02f) << "0.2 scale units a second";
  EXPECT_FLOAT_EQ(ground->LocalScale().y, 1.0f);
}

// ---- bombs ----------------------------------------------------------------------------------

TEST_F(PunchAllTest, ABombGoesOffOnceAndPushesOnlyFightersInItsRadius) {
  Load();
  Start();
  FreezeBots();
  RunFor(1.1);
  ASSERT_EQ(BomberScriptRoundTwo::All().size(), 1u);
  BomberScriptRoundTwo* bomb = BomberScriptRoundTwo::All().front();
  Vec3 at = bomb->Obj().Position();
  auto b = bots();
  ASSERT_GE(b.size(), 3u);
  // One bot beside the bomb facing +x, one just inside the radius, one well outside.
  b[0]->Obj().SetPosition(at + Vec3{1, 0, 0});
  b[0]->Obj().SetEuler({0, 90, 0});
  b[1]->Obj().SetPosition(at + Vec3{0, 0, 5.2f});  // its capsule (0.42) reaches within 5
  b[1]->Obj().SetEuler({0, 0, 0});
  b[2]->Obj().SetPosition(at + Vec3{0, 0, -8});
  // The middle bot stands 5.2 away, but its capsule reaches in to 5.2 - 0.42 = 4.78, so it counts
  // as hit: the blast goes by the body and not by the centre. The far one reaches 7.58 and stays
  // out.
  auto inBlast = bomb->FightersInBlast();
  // Exactly one entry is asked for, so a fighter listed twice fails as well.
  auto has = [&inBlast](PlayerControllerRoundTwo* f) { return std::count(inBlast.begin(), inBlast.end(), f) == 1; };
  EXPECT_TRUE(has(b[0]));
  EXPECT_TRUE(has(b[1]));
  EXPECT_FALSE(has(b[2]));
  int before = lm()->bombsInGame;
  // Two fighters enter in the same step: one blast, one successor.
  Engine::DispatchTriggerEnter(bomb->GetObject(), b[0]->GetObject());
  Engine::DispatchTriggerEnter(bomb->GetObject(), player()->GetObject());
  // The successor is counted as soon as the bomb goes off, so a second blast in the same step
  // would show here as two more.
  EXPECT_EQ(lm()->bombsInGame, before + 1);
  EXPECT_TRUE(b[0]->stunned);
  EXPECT_TRUE(b[1]->stunned);
  // Both bots face away from the bomb, so being pushed backwards takes them towards it. That tells
  // a push by facing from one that simply drives fighters outwards.
  EXPECT_LT(b[0]->rb->Velocity().x, -1.0f) << "pushed opposite its own facing";
  EXPECT_LT(b[1]->rb->Velocity().z, -1.0f);
  Frame();
  EXPECT_TRUE(BomberScriptRoundTwo::All().empty());
  EXPECT_EQ(Count({"\"sound\"", "Explosion", "play"}), 1u) << trace.Text();
  RunFor(1.05);
  EXPECT_EQ(BomberScriptRoundTwo::All().size(), 1u) << "the next bomb 1 s later";
}

TEST_F(PunchAllTest, EightBombsARoundThenThePlatformStaysClear) {
  Load({.bots = 7});
  Start();
  FreezeBots();
  // The player sets every bomb off and is not thrown about by the blasts.
  player()->rb->SetKinematic(true);
  // At most 60 rounds of half a second, so a bomb that never comes ends in a failed check and not
  // in an endless loop. Since a blast counts its successor at once, the seventh blast already
  // brings the counter to 8, and the loop can end before the eighth bomb has landed.
  for (int i = 0; i < 60 && !(lm()->bombsInGame == 8 && BomberScriptRoundTwo::All().empty()); ++i) {
    RunFor(0.5);
    if (BomberScriptRoundTwo::All().empty()) continue;
    BomberScriptRoundTwo* bomb = BomberScriptRoundTwo::All().front();
    Engine::DispatchTriggerEnter(bomb->GetObject(), player()->GetObject());
    Frame();
  }
  EXPECT_EQ(lm()->bombsInGame, 8);
  RunFor(4.5);  // the eighth comes and goes off by itself; none follows
  EXPECT_TRUE(BomberScriptRoundTwo::All().empty());
  // The last wavepoint never took one.
  Object* last = lm()->wavepoints.back().Get();
  EXPECT_EQ(std::count(lm()->uniquePoints.begin(), lm()->uniquePoints.end(), ObjRef(last)), 0);
}

TEST_F(PunchAllTest, AnUntouchedBalloonBurstsAfterFourSecondsAndPushesNobody) {
  Load();
  Start();
  RunFor(1.1);
  // Swap the bomb for a balloon placed beside a bot.
  for (auto* bs : BomberScriptRoundTwo::All()) engine->Destroy(bs->GetObject());
  Frame();
  // The director's template is changed before it is cloned, so the copy is a balloon from its
  // first moment.
  Object* tmpl = lm()->bombGO.Get();
  tmpl->Get<BomberScriptRoundTwo>()->isBalloon = true;
  // Out of everybody's way, so nobody touches it.
  ObjRef balloon = engine->CloneAt(tmpl, {30, 0.05f, 30}, Quat::Identity());
  // This copy did not come from the director, so the link back to it has to be set by hand.
  balloon->Get<BomberScriptRoundTwo>()->levelManager = lm();
  // The waits of 3.9 s and then 0.2 s bracket the four-second life: still there at 3.9, gone at
  // 4.1.
  RunFor(3.9);
  ASSERT_TRUE(balloon) << "still swelling";
  EXPECT_GT(balloon->LocalScale().x, 2.0f);
  // Counted just before the burst, so explosions from earlier in the round do not matter; the
  // number just may not grow.
  size_t explosions = Count({"Explosion", "play"});
  RunFor(0.2);
  // The reference turns false once its object is destroyed, so it can be tested here where a plain
  // pointer would dangle.
  EXPECT_FALSE(balloon) << "burst after 4 s";
  EXPECT_EQ(Count({"Explosion", "play"}), explosions) << "a burst by timer plays no sound and pushes nobody";
}

// ---- the mega-punch pickup ------------------------------------------------------------------

TEST_F(PunchAllTest, LockedMegaPunchBringsNoPickupAtAll) {
  Load();
  Start();
  // Longer than the 2.5 s a pickup needs from its request to its place on the platform, so one
  // that was merely late would have been seen.
  RunFor(3.0);
  EXPECT_EQ(lm()->powerupsInGame, 0);
  EXPECT_EQ(engine->FindComponent<PowerUpScript>(), nullptr);
}

TEST_F(PunchAllTest, APickupIsTakenOnceAndChargesOnePunch) {
  Load({.unlockPowerups = true});
  Start();
  // Half a second is enough because the request was already made during Start(), at least two
  // seconds before play began.
  RunFor(0.5);
  ASSERT_EQ(lm()->powerupsInGame, 1);
  PowerUpScript* pickup = engine->FindComponent<PowerUpScript>();
  ASSERT_NE(pickup, nullptr) << "placed 2.5 s after the request";
  EXPECT_FALSE(pickup->roundOne);
  auto b = bots();
  // Both forces are noted before the contact, as the checks compare against each bot's own value
  // and not a fixed number.
  float force = b[0]->punchForce;
  float otherForce = b[1]->punchForce;
  Engine::DispatchTriggerEnter(pickup->GetObject(), b[0]->GetObject());
  Engine::DispatchTriggerEnter(pickup->GetObject(), b[1]->GetObject());
  EXPECT_TRUE(b[0]->megaPunch);
  EXPECT_FALSE(b[1]->megaPunch) << "the second fighter finds it taken";
  EXPECT_FLOAT_EQ(b[0]->punchForce, force * 3.5f);
  EXPECT_FLOAT_EQ(b[1]->punchForce, otherForce);
  EXPECT_EQ(lm()->powerupsInGame, 2) << "one successor";
  // The charged bot wins its next contact even facing away, and spends the charge.
  b[0]->Obj().SetPosition({0, 0.05f, 0});
  b[0]->Obj().SetEuler({0, 180, 0});
  b[1]->Obj().SetPosition({0, 0.05f, 1});
  b[1]->Obj().SetEuler({0, 180, 0});
  // The charged bot has its back to the other, which faces it from one unit away. Without the
  // charge the roles would be the other way round.
  Collide(b[0], b[1]);
  EXPECT_EQ(b[1]->lastTouch.Get(), b[0]->GetObject());
  EXPECT_FALSE(b[0]->megaPunch);
  // The contact clears the charge at once, but the force is checked after a frame has run to bring
  // it back.
  Frame();
  EXPECT_FLOAT_EQ(b[0]->punchForce, force) << "the force comes back when the charge is spent";
}

// ---- contacts -------------------------------------------------------------------------------

TEST_F(PunchAllTest, TwoBotsTouchingMakeOneExchange) {
  Load();
  Start();
  auto b = bots();
  b[0]->Obj().SetPosition({0, 0.05f, 0});
  b[0]->Obj().SetEuler({0, 0, 0});
  b[1]->Obj().SetPosition({0, 0.05f, 1});
  b[1]->Obj().SetEuler({0, 0, 0});  // b[0] looks at b[1]'s back: b[0] punches
  Collide(b[0], b[1]);
  EXPECT_EQ(b[1]->lastTouch.Get(), b[0]->GetObject());
  // Just the one who was hit remembers a last touch. A fall into the water is credited by it, so
  // marking the puncher too could credit the wrong fighter.
  EXPECT_FALSE(b[0]->lastTouch);
  EXPECT_TRUE(b[0]->resetBool);
  EXPECT_GT(b[1]->rb->Velocity().z, 10.0f) << "sent off along the puncher's facing";
  EXPECT_LT(b[0]->rb->Velocity().z, -1.0f) << "the puncher bounces back";
  // After a punch the fighter needs a short recovery; 0.4 s later it is over and the next punch is
  // allowed.
  RunFor(0.4);
  EXPECT_FALSE(b[0]->resetBool);
  EXPECT_TRUE(b[0]->canPunch);
}

// ---- steering -------------------------------------------------------------------------------

TEST_F(PunchAllTest, ThePlayerRunsAheadAndTurnsToEveryStickOutsideTheDeadZone) {
  // The shared steering table gets three callbacks: one that loads a stage and returns the
  // fighter, one that lets time pass and one that tears the stage down. The player is not held
  // still, since a fighter with speed 0 could not show that it runs ahead.
  ExpectSteeringTable(
      [this] {
        Load();
        Start(false);
        FreezeBots();
        return player()->GetObject();
      },
      [this](double s) { RunFor(s); }, [this] { TearDown(); });
  // A key held on its own turns the fighter to face its way.
  Load();
  Start(false);
  FreezeBots();
  PlayerControllerRoundTwo* p = player();
  // Back to the middle and facing +z, so there is ground to run on and the turn to +x is a full
  // quarter.
  p->Obj().SetPosition({0, 0.05f, 0});
  p->Obj().SetEuler({0, 0, 0});
  InputEvent key;
  key.kind = InputEventKind::KeyDown;
  key.key = Key::D;
  InputQueue::Push(key);
  RunFor(0.5);
  // The difference is taken as an angle, so a heading a full turn away still counts as the same
  // direction.
  EXPECT_NEAR(DeltaAngle(p->Obj().Euler().y, 90), 0, 3) << "D faces world +x";
  // The key is released and given a moment to be read, so it does not stay held beyond this check.
  key.kind = InputEventKind::KeyUp;
  InputQueue::Push(key);
  RunFor(0.1);
}

TEST_F(PunchAllTest, ABotWithinThreeOfItsTargetChoosesAnother) {
  Load();
  Start();
  FreezeBots();
  PlayerControllerRoundTwo* bot = bots().front();
  Object* marker = engine->Create("Marker");
  bot->target = marker;
  // The limit itself belongs to the near side: at 3.5 the bot keeps its target, at exactly 3.0 it
  // already picks another.
  for (float d : {3.5f, 3.0f}) {
    marker->SetPosition(bot->Obj().Position() + Vec3{d, 0, 0});
    // The marker is made the target again on each pass and placed from the bot's current position,
    // so neither an earlier choice nor a small drift changes the distance tested.
    bot->target = marker;
    bot->stunned = false;
    Frame();
    EXPECT_EQ(bot->target.Get() == marker, d > 3.0f) << d;
  }
}

// ---- falls and the end of the round ---------------------------------------------------------

TEST_F(PunchAllTest, ABotKnockedInByThePlayerCountsOneKillAndOneName) {
  Load();
  Start();
  PlayerControllerRoundTwo* bot = bots().front();
  std::string name = bot->playerName;
  // Stands in for a punch by the player: the last touch decides who is credited when the bot falls
  // in.
  bot->lastTouch = player()->GetObject();
  FallIn(bot);
  FallIn(bot);  // a second water volume in the same step
  Frame();
  EXPECT_EQ(bots().size(), 6u);
  EXPECT_EQ(lm()->result.Eliminated(), std::vector<std::string>{name});
  auto* hud = gm()->inGamePanelRoundTwo->Get<InGamePanelController>();
  // The second entry into the water must not add a kill, just as it must not take another bot or
  // add the name twice.
  EXPECT_EQ(hud->kills, 1);
}

TEST_F(PunchAllTest, TheListKeepsTheFiveNewestNamesAndThePanelGetsThemAll) {
  Load();
  std::vector<std::string> toPanel;
  lm()->result.panel.addEliminated = [&toPanel](const std::string& n) { toPanel.push_back(n); };
  Start();
  // Names are copied before anyone falls, because the list of bots shrinks as they leave.
  std::vector<std::string> names;
  for (auto* b : bots()) names.push_back(b->playerName);
  EXPECT_EQ(lm()->SurvivorNames(), names) << "the survivors by their tags' names";
  DropBotsTo(1);
  // Six of the seven fall, numbers 0 to 5. The stored list holds five, so number 0 has been pushed
  // out and 1 to 5 remain, while the panel was told of all six as they fell.
  std::vector<std::string> expect(names.begin() + 1, names.begin() + 6);
  EXPECT_EQ(lm()->result.Eliminated(), expect);
  EXPECT_EQ(toPanel, std::vector<std::string>(names.begin(), names.begin() + 6));
  EXPECT_EQ(lm()->SurvivorNames(), std::vector<std::string>{names.back()});
}

TEST_F(PunchAllTest, ThePlayerFallingInPlacesWithFourBotsLeftAndLosesWithFive) {
  // Either side of the limit: fifth place still counts as a success, sixth does not.
  for (size_t left : {4u, 5u}) {
    Load();
    Start();
    DropBotsTo(left);
    FallIn(player());
    Frame();
    bool won = left == 4;
    EXPECT_EQ(lm()->result.Won(), won) << left;
    EXPECT_EQ(lm()->result.Lost(), !won) << left;
    if (won) {
      EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
      EXPECT_FALSE(player()->Obj().ActiveSelf());
      EXPECT_TRUE(lm()->completed);
      EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u);
    } else {
      EXPECT_FALSE(Shown(gm()->levelFailedPanel)) << "the loss shows 0.5 s later";
      RunFor(0.55);
      EXPECT_TRUE(Shown(gm()->levelFailedPanel));
      EXPECT_EQ(engine->TimeScale(), 0.0f);
      EXPECT_EQ(Count({"WaterSplash", "play"}), 1u);
    }
    EXPECT_EQ(Count({"\"ev\":\"round\"", "punchall", "end"}), 1u);
    TearDown();
    // Without this the end of the first round would still be in the trace, and the second pass
    // would count two.
    trace.Clear();
  }
}

TEST_F(PunchAllTest, TheLastFighterStandingDancesThenThePanelShowsWithTheFlag) {
  Load();
  int flagged = 0;
  lm()->result.panel.setLastManStanding = [&flagged] { ++flagged; };
  Start();
  DropBotsTo(1);
  // The end runs in steps from this moment: the win is reported about 1.0 s after the fall, and
  // the panel follows between 1.4 and 1.6 s.
  double fell = Now();
  FallIn(bots().front());
  Frame();
  EXPECT_TRUE(lm()->completed);
  EXPECT_TRUE(lm()->result.Won());
  EXPECT_NEAR(player()->Obj().LocalEuler().y, 180, 0.5);
  Object* cam = lm()->levelCam.Get();
  // The starting place is kept for comparison. The check asks only that the camera ends nearer to
  // the close-up point, so the shape of the glide is left free.
  Vec3 followed = cam->Position();
  RunFor(1.4);
  EXPECT_LT(Distance(cam->Position(), player()->camMovePosGO->Position()), Distance(followed, player()->camMovePosGO->Position()))
      << "the camera glides in to the winner";
  EXPECT_FALSE(Shown(gm()->levelCompletePanelRoundTwo));
  RunFor(0.2);
  EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
  EXPECT_TRUE(gm()->toAnimate);
  EXPECT_EQ(flagged, 1);
  auto won = TimeOf({"\"analytics\"", "completed_level"});
  ASSERT_TRUE(won);
  EXPECT_NEAR(*won - fell, 1.0, 0.05);
  // No double win: falling in afterwards only leaves the field.
  FallIn(player());
  Frame();
  EXPECT_FALSE(player()->Obj().ActiveSelf());
  RunFor(1);
  EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "punchall", "end"}), 1u);
  EXPECT_FALSE(Shown(gm()->levelFailedPanel));
}

TEST_F(PunchAllTest, WithoutACloseUpPointTheCameraStaysAndTheWinGoesOn) {
  Load();
  Start();
  engine->Destroy(player()->camMovePosGO.Get());
  // Gives the destruction a frame to take effect before the win looks for the close-up point.
  Frame();
  Object* cam = lm()->levelCam.Get();
  DropBotsTo(0);
  // Taken after the win, when the follow should have ended, so movement from here on would be a
  // glide or a follow still running.
  Vec3 at = cam->Position();
  RunFor(1.6);
  EXPECT_TRUE(Approx(cam->Position(), at)) << "the follow stopped and no glide ran";
  EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
}

TEST_F(PunchAllTest, ALostRoundStaysLost) {
  Load();
  Start();
  DropBotsTo(5);
  FallIn(player());
  // The last bots leave during the 0.5 s before the panel: still lost.
  for (auto* b : bots()) lm()->BotDead(b);
  Frame();
  // The round counts as completed once no bots are left, even though it was lost. Completion alone
  // therefore does not mean a win; the result has to be asked as well.
  EXPECT_TRUE(lm()->IsGameCompleted());
  RunFor(2);
  EXPECT_TRUE(lm()->result.Lost());
  EXPECT_TRUE(Shown(gm()->levelFailedPanel));
  EXPECT_FALSE(Shown(gm()->levelCompletePanelRoundTwo));
  EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 0u);
  // Asks for normal speed directly, as a late catch-up might. The result must refuse it, or the
  // stopped game would run on behind the failed panel.
  lm()->result.SetTimeScale(1);
  EXPECT_EQ(engine->TimeScale(), 0.0f) << "a lost round keeps the game stopped";
}

TEST_F(PunchAllTest, TheGroundStopsWhenTheLastBotFallsAndAtItsSmallest) {
  Load();
  Start();
  Object* ground = lm()->groundPieces.front().Get();
  auto* shrink = ground->Get<GroundShrink>();
  // A second of shrinking first, so that the later standstill is a real stop and not a ground that
  // never moved.
  RunFor(1);
  DropBotsTo(0);
  float x = ground->LocalScale().x;
  RunFor(1);
  EXPECT_FLOAT_EQ(ground->LocalScale().x, x);
  // A fresh round that runs long enough ends at the smallest size.
  Load();
  Start();
  // Both pointers are fetched again, since the earlier ones belong to the stage loaded before.
  ground = lm()->groundPieces.front().Get();
  shrink = ground->Get<GroundShrink>();
  // Set by hand to save a long wait. At 0.2 a second, 1.5 s take off up to 0.3, which is enough to
  // reach the smallest size from 3.1.
  ground->SetLocalScale({3.1f, 1, 3.1f});
  RunFor(1.5);
  EXPECT_LE(ground->LocalScale().x, shrink->minScale + 1e-4f);
  EXPECT_TRUE(shrink->Completed());
}

// ---- the background -------------------------------------------------------------------------

TEST_F(PunchAllTest, AShortAbsenceCatchesUpALongOneEndsTheMatch) {
  // The two cases sit right at the limit: 6.9 s away is caught up, and 7.0 s already ends the
  // match.
  struct Case {
    double away;
    bool givesUp;
  } cases[] = {{6.9, false}, {7.0, true}};
  for (const Case& c : cases) {
    Load();
    Start();
    float speed = player()->moveSpeed;
    engine->DispatchFocus(false);
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    clock += c.away;
    engine->DispatchFocus(true);
    if (c.givesUp) {
      EXPECT_TRUE(lm()->result.Lost());
      EXPECT_TRUE(Shown(gm()->levelFailedPanel));
      EXPECT_EQ(engine->TimeScale(), 0.0f);
    } else {
      EXPECT_NEAR(engine->TimeScale(), 1 + 6.9f, 1e-3);
      EXPECT_NEAR(player()->moveSpeed, speed * 6.9f, 1e-3);
      // Catching up lasts one second of game time. At 7.9 times the speed, 0.2 s cover about 1.58
      // s, so it is over by the checks below.
      RunFor(0.2);  // 1 s of game time at 7.9x
      EXPECT_EQ(engine->TimeScale(), 1.0f);
      EXPECT_NEAR(player()->moveSpeed, speed, 1e-4);
      EXPECT_FALSE(lm()->result.Decided());
    }
    TearDown();
  }
}

// ---- autoplay -------------------------------------------------------------------------------

TEST_F(PunchAllTest, TwentySeedsOfTheBuiltInPlayerPlayTheRoundToItsEnd) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // Adds the seed to failure messages, so a bad round can be played again by itself.
    SCOPED_TRACE(seed);
    trace.Clear();
    Load({.unlockPowerups = true}, seed);
    Start(false);
    punchall::InstallAutoplay(*engine, *lm());
    float scale = lm()->groundPieces.front()->LocalScale().x;
    // Game time is capped at 90 s, so a round that is never decided fails the check below and does
    // not hang the test.
    double start = Now();
    while (!lm()->result.Decided() && Now() - start < 90) Frame();
    // Long enough for either panel: the failed one comes half a second after a loss, the win panel
    // about a second and a half after the last fall.
    RunFor(2.5);
    // Removed before the first ASSERT, which leaves the test on failure and would otherwise keep
    // the built-in player installed for whatever runs next.
    punchall::UninstallAutoplay();
    ASSERT_TRUE(lm()->result.Decided()) << "the round ends";
    EXPECT_EQ(Count({"\"ev\":\"round\"", "punchall", "start"}), 1u);
    EXPECT_EQ(Count({"\"ev\":\"round\"", "punchall", "end"}), 1u);
    EXPECT_LT(lm()->groundPieces.front()->LocalScale().x, scale) << "the platform shrank";
    EXPECT_GE(lm()->bombsInGame, 1);
    EXPECT_GE(lm()->powerupsInGame, 1);
    if (lm()->result.Won()) {
      ++wins;
      EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
      EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u);
      EXPECT_FALSE(Shown(gm()->levelFailedPanel));
    } else {
      EXPECT_TRUE(Shown(gm()->levelFailedPanel));
      EXPECT_FALSE(Shown(gm()->levelCompletePanelRoundTwo));
    }
    TearDown();
  }
  // A floor of 5 in 20 rather than an exact number, so small changes in balance do not break the
  // test while a player that hardly ever wins does.
  EXPECT_GE(wins, 5) << "the built-in player wins its share";
}

TEST_F(PunchAllTest, TheBuiltInPlayerKeepsToThePlatform) {
  Load();
  Start(false);
  punchall::InstallAutoplay(*engine, *lm());
  RunFor(20);
  punchall::UninstallAutoplay();
  // Asks that the round is not lost, so winning within the twenty seconds passes too.
  EXPECT_FALSE(lm()->result.Lost()) << "twenty seconds in, the built-in player is still on the platform";
}

}  // namespace
}  // namespace sb::game::test
