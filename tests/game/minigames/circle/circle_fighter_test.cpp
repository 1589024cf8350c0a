// Circle of immunity, the fighter: the point meter, the score pop-up, bumps and the punch duel's
// outcome, a bot in the water and a bot's target draw, the turn on the stick and the built-in
// player.
#include <cmath>

#include "game/minigames/circle/score_increase_text_script.h"
#include "tests/game/minigames/circle/circle_fixture.h"

namespace sb::game::test {
namespace {

// Faces `f` along world yaw `yaw` at `pos`.
void Place(PlayerControllerRoundFive* f, Vec3 pos, float yaw) {
  // Position, heading and velocity are all fixed here, so a velocity read after the next Collide
  // comes from that bump alone. The body is optional and is skipped when unset.
  f->Obj().SetPosition(pos);
  f->Obj().SetEuler({0, yaw, 0});
  if (f->rb) f->rb->SetVelocity({});
}

int PopUps(PlayerControllerRoundFive* f) {
  int n = 0;
  for (Object* c : f->Obj().Children())
    if (c->Get<ScoreIncreaseTextScript>()) ++n;
  return n;
}

// ---- the point meter ------------------------------------------------------------------------

TEST_F(CircleTest, TheMeterFillsInsideTheCircleOnlyWhilePlayRunsAndKeepsItsProgressOutside) {
  Load();
  PlayerControllerRoundFive* p = player();
  StandInCircle(p, 4);  // before play: nothing
  EXPECT_EQ(p->incremental, 0);
  Start();
  p->incrementalFactor = 1;  // a point every 3 s inside
  StandInCircle(p, 3.05);
  EXPECT_EQ(p->points, 1);
  // Adds 120 steps to the 183 before: 5.05 s in total, short of the 6 s the second point needs.
  // The last second inside, further down, brings it to 6.05 s.
  StandInCircle(p, 2.0);
  EXPECT_EQ(p->points, 1);
  RunFor(1.0);  // out of the circle for a while: the meter waits
  StandInCircle(p, 1.0);
  EXPECT_EQ(p->points, 2) << "two seconds before leaving, one after coming back";
  lm()->EndOfRound();
  StandInCircle(p, 6);
  EXPECT_EQ(p->points, 2) << "no points after the clock";
}

TEST_F(CircleTest, EveryPointOfThePlayerRaisesAPopUpThatGoesByItselfABotsNone) {
  Load();
  Start();
  PlayerControllerRoundFive* p = player();
  PlayerControllerRoundFive* bot = bots()[0];
  // The rate is left at its default here: 63 steps are enough for the first point, where a factor
  // of 1 needs 180.
  StandInCircle(p, 1.05);
  StandInCircle(bot, 1.05);
  EXPECT_EQ(p->points, 1);
  EXPECT_EQ(bot->points, 1);
  Frame();
  EXPECT_EQ(PopUps(p), 1);
  EXPECT_EQ(PopUps(bot), 0);
  Object* popUp = nullptr;
  for (Object* c : p->Obj().Children())
    if (c->Get<ScoreIncreaseTextScript>()) popUp = c;
  // Start holds the fighters still, so the height gained is the pop-up's own. The raw pointer is
  // good only until the second run below, after which the object is gone.
  float y0 = popUp->Position().y;
  RunFor(0.3);
  EXPECT_GT(popUp->Position().y, y0 + 1.0f) << "it rises";
  RunFor(0.6);
  EXPECT_EQ(PopUps(p), 0) << "its animation removes it";
}

// ---- bumps ----------------------------------------------------------------------------------

TEST_F(CircleTest, ThePlayerBumpingABotHeadOnPunchesItAndRecoils) {
  Load();
  Start();
  PlayerControllerRoundFive* p = player();
  PlayerControllerRoundFive* bot = bots()[0];
  Place(p, {0, 0.05f, -1}, 0);       // facing +z, at the bot
  Place(bot, {0, 0.05f, 0}, 90);     // side on
  Collide(p, bot);
  // The length of the difference tests direction and speed together. Yaw 0 faces +z, so the bot
  // leaves along +z and the player recoils along -z.
  EXPECT_NEAR((bot->rb->Velocity() - Vec3{0, 0, p->punchForce}).Length(), 0, 0.01f) << "flies along the puncher's facing";
  EXPECT_NEAR((p->rb->Velocity() - Vec3{0, 0, -PlayerControllerRoundFive::kRecoilSpeed}).Length(), 0, 0.01f);
  EXPECT_TRUE(bot->stunned);
  EXPECT_TRUE(p->stunned);
  EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":30"}), 1u);
  // The timers end in order: the stun is over and the punch is back within 0.3 s, while the bump
  // cool-down still runs at 0.3 s and is over by 0.4 s.
  RunFor(0.3);
  EXPECT_FALSE(bot->stunned);
  EXPECT_TRUE(p->canPunch);
  EXPECT_TRUE(p->resetBool) << "the cool-down is 0.35 s";
  RunFor(0.1);
  EXPECT_FALSE(p->resetBool);
}

TEST_F(CircleTest, APunchWithoutCanPunchDoesNothingButTheRecoilStillApplies) {
  Load();
  Start();
  PlayerControllerRoundFive* p = player();
  PlayerControllerRoundFive* bot = bots()[0];
  Place(p, {0, 0.05f, -1}, 0);
  Place(bot, {0, 0.05f, 0}, 90);
  p->canPunch = false;
  Collide(p, bot);
  EXPECT_LT(bot->rb->Velocity().Length(), 0.01f) << "no punch";
  EXPECT_FALSE(bot->stunned);
  EXPECT_NEAR(p->rb->Velocity().Length(), PlayerControllerRoundFive::kRecoilSpeed, 0.01f);
}

TEST_F(CircleTest, TwoBotsBumpingSettleItOnce) {
  Load();
  Start();
  PlayerControllerRoundFive* a = bots()[0];
  PlayerControllerRoundFive* b = bots()[1];
  Place(a, {0, 0.05f, -1}, 0);  // a runs into b's side: a wins
  Place(b, {0, 0.05f, 0}, 90);
  Collide(a, b);
  EXPECT_TRUE(b->stunned);
  // b has the full punch speed and a the full recoil speed, so neither was pushed again when the
  // same contact reached the other side.
  EXPECT_NEAR(b->rb->Velocity().Length(), a->punchForce, 0.01f);
  EXPECT_NEAR(a->rb->Velocity().Length(), PlayerControllerRoundFive::kRecoilSpeed, 0.01f);
  EXPECT_TRUE(a->resetBool);
  EXPECT_FALSE(b->resetBool) << "the second side found the first one's cool-down";
  EXPECT_EQ(Count({"\"vibrate\""}), 0u) << "bots bump in silence";
}

// ---- bots: the water and targets ------------------------------------------------------------

TEST_F(CircleTest, ABotInTheWaterWaitsThreeSecondsAndComesBackAtItsStart) {
  Load();
  Start();
  PlayerControllerRoundFive* bot = bots()[0];
  Vec3 start = bot->startPosition;
  bot->Obj().SetPosition({9, -1, 0});
  FallIn(bot);
  EXPECT_TRUE(bot->isDrowned);
  FallIn(bot);  // a second splash changes nothing
  RunFor(2.9);
  EXPECT_TRUE(bot->isDrowned);
  RunFor(0.2);
  EXPECT_FALSE(bot->isDrowned);
  EXPECT_NEAR((bot->Obj().Position() - start).Length(), 0, 0.3f);
  EXPECT_FALSE(lm()->result.Decided());
}

TEST_F(CircleTest, ABotRedrawsItsTargetWithinThreeUnitsOnXAndYWhateverZ) {
  Load();
  Start();
  PlayerControllerRoundFive* bot = bots()[0];
  Object* marker = Create("Marker");
  // The marker is about 10.4 units away but within 3 on both x and y, so it counts as reached. The
  // second position is 3.5 units away, nearer in space, and is kept because its x offset exceeds
  // 3.
  marker->SetPosition(bot->Obj().Position() + Vec3{2.9f, 0, 10});
  bot->target = marker;
  Frame();
  EXPECT_NE(bot->target.Get(), marker) << "close on x and y: a new target";
  marker->SetPosition(bot->Obj().Position() + Vec3{3.5f, 0, 0});
  bot->target = marker;
  Frame();
  EXPECT_EQ(bot->target.Get(), marker);
}

TEST_F(CircleTest, ATargetDrawWithEveryBotInTheWaterEndsOnARoamingPointOrThePlayer) {
  Load();
  Start();
  // The flag is set directly rather than through FallIn, and no frame runs in the loop, so the
  // bots stay drowned for all the draws.
  for (auto* b : bots()) b->isDrowned = true;
  PlayerControllerRoundFive* bot = bots()[0];
  for (int i = 0; i < 200; ++i) {
    // The draw is random, hence the many rounds. Clearing the target first makes a draw that picks
    // nothing fail the next check instead of passing on the old target.
    bot->target.Reset();
    bot->SetNewTarget();
    ASSERT_TRUE(bot->target);
    Object* t = bot->target.Get();
    bool roaming = std::find_if(lm()->wavepoints.begin(), lm()->wavepoints.end(),
                                [t](const ObjRef& w) { return w.Get() == t; }) != lm()->wavepoints.end();
    EXPECT_TRUE(roaming || t == player()->GetObject()) << "never a bot in the water";
  }
}

// ---- the stick ------------------------------------------------------------------------------

TEST_F(CircleTest, AStickAlongOneAxisTurnsThePlayer) {
  Load();
  Start();
  PlayerControllerRoundFive* p = player();
  // Start set the move speed to 0, so the turn happens on the spot: yaw goes from 0 to 90, with a
  // second to get there.
  Place(p, {0, 0.05f, -5}, 0);
  Input::SetScriptJoystick(1, 0);  // one arrow key: straight right
  RunFor(1.0);
  float yaw = p->Obj().Euler().y;
  EXPECT_NEAR(yaw, 90, 5) << "faces world +x";
}

// ---- the built-in player --------------------------------------------------------------------

TEST_F(CircleTest, TheBuiltInPlayerHeadsForTheCircleAndHoldsNothingOnceTheClockIsOut) {
  Load();
  EXPECT_FALSE(circle::DecideSteer(*lm()).hold) << "before play";
  Start();
  PlayerControllerRoundFive* p = player();
  Place(p, {0, 0.05f, -8}, 0);
  FreezeBots();
  // The bots are parked well off the player's path to the middle. With the player at z = -8, the
  // middle lies along +z, which is the stick's y.
  for (auto* b : bots()) b->Obj().SetPosition({8, 0.05f, 8});
  minigames::StickChoice c = circle::DecideSteer(*lm());
  ASSERT_TRUE(c.hold);
  EXPECT_NEAR(c.stick.x, 0, 0.05f);
  EXPECT_GT(c.stick.y, 0.95f) << "towards the middle";
  lm()->EndOfRound();
  EXPECT_FALSE(circle::DecideSteer(*lm()).hold);
}

}  // namespace
}  // namespace sb::game::test
