// Just-survive: the balloons' timing, aim, flings and pops, the marker's pulse and the aim
// line, the bots' targets, the round's end; contacts and triggers are injected.
#include <algorithm>

#include "engine/render/render.h"
#include "tests/game/minigames/survive/survive_fixture.h"

namespace sb::game::test {
namespace {

// ---- balloons come and go -------------------------------------------------------------------

TEST_F(JustSurviveTest, TheFirstBalloonComesHalfASecondAfterPlayTheNextOnesAfterEachPop) {
  Load();
  Start();  // play began a frame ago
  EXPECT_EQ(Balloon(), nullptr);
  // Frames are 1/60 s, so 0.43 s takes 26 of them; with the frame already played that makes 27, or
  // 0.45 s, still short of the half second. The further 0.1 s adds 6 frames and reaches 0.55 s.
  RunFor(0.43);
  EXPECT_EQ(Balloon(), nullptr);
  RunFor(0.1);
  ASSERT_NE(Balloon(), nullptr);
  EXPECT_EQ(lm()->BalloonsMade(), 1);
  Vec3 middle = lm()->middle->Position();
  EXPECT_LT(Distance(Balloon()->Obj().Position(), middle), 0.6f) << "out of the middle";

  // A pop brings exactly one successor, 1.25 s later, at the middle with the template's turn.
  Touch(Balloon(), bots().front(), true);  // by trigger and by collision in one step
  Frame();
  EXPECT_EQ(Balloon(), nullptr);
  // The frame above already counts towards the delay: 1 + 72 frames is about 1.217 s, just under
  // 1.25, and 6 more give about 1.317 s. Both waits have to keep to their side of the limit if the
  // delay changes.
  RunFor(1.2);
  EXPECT_EQ(lm()->BalloonsMade(), 1);
  RunFor(0.1);
  EXPECT_EQ(lm()->BalloonsMade(), 2);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_TRUE(Approx(Balloon()->Obj().Position(), middle));
  EXPECT_TRUE(Approx(Balloon()->Obj().LocalEuler(), lm()->balloonPrefab->LocalEuler()));
  // BalloonsMade is a running total that popped balloons stay in, so a second successor queued by
  // the collision would show here even if it had popped since.
  RunFor(3);
  EXPECT_EQ(lm()->BalloonsMade(), 2) << "one pop, one successor";
}

TEST_F(JustSurviveTest, ABalloonAimsAtTheFarthestFighterWhereItStoodAndRollsThere) {
  Load();
  Start();
  RunFor(0.55);
  BalloonControllerRoundSeven* b = Balloon();
  ASSERT_NE(b, nullptr);
  // Put the player farthest and start a fresh run.
  Object& me = player()->Obj();
  me.SetPosition({0, 0.05f, -8.5f});
  // Retarget measures the fighters where they stand at the call, so the player has to be moved
  // first.
  b->Retarget();
  Vec3 aimed = me.Position();
  EXPECT_TRUE(Approx(b->TargetPoint(), aimed));
  Vec3 marker = lm()->targetSprite->Position();
  EXPECT_NEAR(marker.x, aimed.x, 1e-4);
  EXPECT_NEAR(marker.z, aimed.z, 1e-4);
  EXPECT_NEAR(marker.y, LevelManagerRoundSeven::kMarkerHeight, 1e-4);
  EXPECT_TRUE(lm()->lineRenderer->Obj().ActiveSelf()) << "the aim line is drawn";
  // The player steps aside; the balloon still rolls to the marked spot.
  player()->rb->SetUseGravity(false);
  // With gravity off the player stays three units up and off the line. A balloon that followed the
  // fighter instead of the stored point would now turn away from the marker.
  me.SetPosition({5, 3, 0});
  RunFor(0.3);
  Vec3 before = b->Obj().Position();
  EXPECT_TRUE(Approx(before, lm()->middle->Position())) << "half a second's pause first";
  // Follow it through a weak handle: it may reach a fighter on the way and pop.
  ObjRef ball(&b->Obj());
  Vec3 last = before;
  // The position is read before each frame, so if the balloon is destroyed on the way, its last
  // known place is kept for the check below.
  for (double until = Now() + 1.2; Now() < until && ball; Frame()) last = ball->Position();
  // Only five units of progress are asked for, not arrival, because a pop may cut the roll short.
  EXPECT_LT(Distance(last, aimed), Distance(before, aimed) - 5);
}

TEST_F(JustSurviveTest, OnATieTheLaterFighterIsAimedAtBotsThenThePlayer) {
  Load();
  Start();
  RunFor(0.55);
  BalloonControllerRoundSeven* b = Balloon();
  ASSERT_NE(b, nullptr);
  Vec3 c = b->Obj().Position();
  player()->rb->SetUseGravity(false);
  player()->Obj().SetPosition(c + Vec3{0, 0, 1});
  auto all = bots();
  for (auto* f : all) {
    f->rb->SetUseGravity(false);
    f->Obj().SetPosition(c + Vec3{0, 0, 2});
  }
  // Two bots share the greatest distance, 6, against 2 for the other bots and 1 for the player. No
  // frame runs before Retarget, so nothing can drift and break the tie.
  all[2]->Obj().SetPosition(c + Vec3{6, 0, 0});
  all[5]->Obj().SetPosition(c + Vec3{-6, 0, 0});
  b->Retarget();
  EXPECT_TRUE(Approx(b->TargetPoint(), all[5]->Obj().Position())) << "the later bot";
  // Now three fighters tie at 6, and the choice has to pass from bot 5 to the player.
  player()->Obj().SetPosition(c + Vec3{0, 0, -6});
  b->Retarget();
  EXPECT_TRUE(Approx(b->TargetPoint(), player()->Obj().Position())) << "the player comes last";
}

// ---- the fling ------------------------------------------------------------------------------

TEST_F(JustSurviveTest, AHitFlingsAlongTheCentresTurnsRoundAndStopsAQuarterSecondLater) {
  Load();
  Start();
  RunFor(0.55);
  BalloonControllerRoundSeven* b = Balloon();
  ASSERT_NE(b, nullptr);
  PlayerControllerRoundSeven* bot = bots().front();
  bot->Obj().SetPosition(b->Obj().Position() + Vec3{1.5f, 0, 0});
  float yaw = bot->Obj().LocalEuler().y;
  Touch(b, bot);
  EXPECT_NEAR(bot->rb->Velocity().x, 30.0f, 1e-3) << "20 x 1.5, not normalised";
  EXPECT_TRUE(bot->stunned);
  EXPECT_FALSE(bot->canPunch);
  EXPECT_FALSE(bot->nav->Enabled());
  // The remainder takes out full turns: a yaw going from 350 to 170 gives 170 - 350 - 180 = -360,
  // which counts as 0, a clean half turn.
  EXPECT_NEAR(std::fabs(std::remainder(bot->Obj().LocalEuler().y - yaw - 180.0f, 360.0f)), 0, 0.5f);
  // Nine frames, 0.15 s, fall inside the quarter second of the fling; the 0.12 s below rounds up
  // to eight more, about 0.283 s in all, just past its end.
  RunFor(0.15);
  EXPECT_GT(bot->rb->Velocity().Length(), 5.0f) << "not held still while it recovers";
  RunFor(0.12);
  Vec3 v = bot->rb->Velocity();
  // Only the level speed is checked, so any falling or rising does not count against the stop.
  EXPECT_LT(std::hypot(v.x, v.z), 0.5f);
  EXPECT_FALSE(bot->stunned);
  EXPECT_TRUE(bot->canPunch);
}

TEST_F(JustSurviveTest, ABalloonOffTheGroundOrInTheWaterPopsAndBringsTheNext) {
  struct Case {
    bool water;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    Load();
    Start();
    RunFor(0.55);
    BalloonControllerRoundSeven* b = Balloon();
    ASSERT_NE(b, nullptr);
    if (c.water) {
      Engine::DispatchTriggerEnter(b->GetObject(), Ocean());
    } else {
      // Two units beyond the platform's radius there is no ground below, and no contact is
      // injected, so the position alone has to cause the pop.
      b->Obj().SetPosition({survive::kPlatformRadius + 2, 0, 0});
    }
    Frame();
    EXPECT_EQ(Balloon(), nullptr) << c.water;
    EXPECT_FALSE(lm()->lineRenderer->Obj().ActiveSelf()) << "the aim line goes with it";
    RunFor(1.3);
    EXPECT_EQ(lm()->BalloonsMade(), 2) << c.water;
    // Called by hand so that this case's engine and input are gone before the next stage is
    // loaded. The framework calls it again after the test, which works because resetting an empty
    // engine pointer does nothing.
    TearDown();
  }
}

// ---- the end of the round -------------------------------------------------------------------

TEST_F(JustSurviveTest, NoBalloonOutlivesTheRoundNorComesAfterIt) {
  struct Case {
    bool popFirst;  // a pop is pending its successor when the round ends
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    Load();
    Start();
    RunFor(0.55);
    ASSERT_NE(Balloon(), nullptr);
    if (c.popFirst) {
      Touch(Balloon(), bots().front());
      Frame();
    }
    DropBotsTo(0);  // the last fighter standing
    Frame();
    EXPECT_TRUE(Balloons().empty());
    // Three seconds is well past the 1.25 s delay, so a successor still pending from the pop would
    // have appeared by now.
    RunFor(3);
    EXPECT_TRUE(Balloons().empty()) << c.popFirst;
    EXPECT_FALSE(lm()->targetSprite->ActiveSelf());
    EXPECT_EQ(lm()->BalloonsMade(), c.popFirst ? 1 : 1);
    TearDown();
  }
}

TEST_F(JustSurviveTest, ThePlayerInTheWaterPlacesWithFourBotsLeftAndLosesWithFive) {
  for (size_t left : {4u, 5u}) {
    Load();
    Start();
    // The bots go first because the player's place depends on how many are still in when it falls:
    // four left is a win, five a loss.
    DropBotsTo(left);
    FallIn(player());
    RunFor(0.6);
    EXPECT_EQ(lm()->result.Won(), left == 4) << left;
    EXPECT_EQ(Shown(gm()->levelCompletePanelRoundTwo), left == 4);
    EXPECT_EQ(Shown(gm()->levelFailedPanel), left == 5);
    EXPECT_EQ(Count({"\"ev\":\"round\"", "justSurvive", "end"}), 1u);
    TearDown();
    trace.Clear();
  }
}

// ---- the marker and the line ----------------------------------------------------------------

TEST_F(JustSurviveTest, BalloonAndMarkerPulseGentlyAtSixtyFramesASecond) {
  Load();
  Start();
  RunFor(0.55);
  BalloonControllerRoundSeven* b = Balloon();
  ASSERT_NE(b, nullptr);
  for (auto* f : bots()) f->Obj().SetActive(false);  // nothing to hit
  player()->Obj().SetActive(false);
  float balloonBase = lm()->balloonPrefab->LocalScale().x;
  // The extremes start far outside any real scale, so the first frame sets both.
  float markerLo = 1e9f, markerHi = -1e9f, lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 600 && Balloon(); ++i) {
    Frame();
    float s = b->Obj().LocalScale().x;
    lo = std::min(lo, s), hi = std::max(hi, s);
    float m = lm()->targetSprite->LocalScale().x;
    markerLo = std::min(markerLo, m), markerHi = std::max(markerHi, m);
  }
  // The balloon is measured against its template's scale: it may hardly shrink below it, and its
  // peak has to lie between 1.15 and 1.26 times that size.
  EXPECT_GE(lo, balloonBase * 0.99f);
  EXPECT_LE(hi, balloonBase * 1.26f);
  EXPECT_GE(hi, balloonBase * 1.15f) << "it does pulse";
  float mid = (markerLo + markerHi) / 2;
  // Half the range over the midpoint gives the swing whatever the marker's own size: 0.9 to 1.1
  // gives 0.1 / 1.0 = 0.1. Anything from 0.07 to 0.13 passes.
  EXPECT_NEAR((markerHi - markerLo) / 2 / mid, 0.1f, 0.03f) << "about +-10 %";
}

TEST_F(JustSurviveTest, TheAimLineReachesTheMarkerInFiftyFramesAndLastsByFrames) {
  Load();
  lm()->Obj().Parent()->SetActive(true);  // the arena shows, play never begins: no balloon moves the marker
  Frame();
  LineRendererRoundSeven* line = lm()->lineRenderer.Get();
  lm()->targetSprite->SetActive(true);
  lm()->targetSprite->SetPosition({0, LevelManagerRoundSeven::kMarkerHeight, 2});
  line->Obj().SetActive(true);
  Vec3 from{0, 0, 0};
  line->Setup(from, lm()->targetSprite->Position());
  float length = line->dist;
  EXPECT_NEAR(length, Distance(from, lm()->targetSprite->Position()), 1e-4);
  // The first of its 50 steps is drawn by Setup itself.
  for (int i = 0; i < 48; ++i) Frame();
  EXPECT_LT(Distance(line->line->start, line->line->end), length - 1e-3);
  Frame();
  EXPECT_NEAR(Distance(line->line->start, line->line->end), length, 1e-3) << "full after 50 steps";
  // It stays until the count (0.02 a frame) reaches its length, then switches off.
  int frames = int(std::ceil(length / 0.02f));
  // Counting resumes at 50 for the steps already taken and stops two short of the computed end,
  // which leaves room for rounding in the summed 0.02 steps. The six frames of the 0.1 s below
  // then carry it past the end.
  for (int i = 50; i < frames - 2; ++i) Frame();
  EXPECT_TRUE(line->Obj().ActiveSelf());
  RunFor(0.1);
  EXPECT_FALSE(line->Obj().ActiveSelf());
}

// ---- the bots -------------------------------------------------------------------------------

TEST_F(JustSurviveTest, ABotRoamsBetweenWavepointsAndBotsStillIn) {
  Load();
  Start();
  DropBotsTo(4);
  PlayerControllerRoundSeven* b = bots().front();
  int points = 0, fighters = 0;
  // No frame runs between the calls, so the 200 picks differ by the random draw alone, not by
  // fighters moving or dropping out.
  for (int i = 0; i < 200; ++i) {
    b->SetNewTarget();
    ASSERT_TRUE(b->target);
    bool isPoint = std::any_of(lm()->wavepoints.begin(), lm()->wavepoints.end(),
                               [&](const ObjRef& p) { return p.Get() == b->target.Get(); });
    bool isBot = std::any_of(lm()->allBots.begin(), lm()->allBots.end(),
                             [&](const ObjRef& p) { return p.Get() == b->target.Get(); });
    EXPECT_TRUE(isPoint || isBot);
    EXPECT_NE(b->target.Get(), player()->GetObject()) << "never the player";
    (isPoint ? points : fighters)++;
  }
  // An even split would give about 100 of each kind. A floor of 60 leaves wide room for chance yet
  // fails if either kind becomes rare, and the stage's fixed default seed starts each run alike.
  EXPECT_GT(points, 60);
  EXPECT_GT(fighters, 60);
}

}  // namespace
}  // namespace sb::game::test
