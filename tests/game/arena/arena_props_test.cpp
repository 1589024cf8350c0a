// The round-one props with injected contacts: the bouncy cone and rail throw a fighter back and
// bulge, spike blocks and punching machines eliminate (credited like the water, once, and only
// a switch-off once the round is decided), the crushed figures, the machine's swing, and the
// scenery's motions.
#include "game/arena/arena_props.h"
#include "game/arena/arena_props_scene.h"
#include "tests/game/arena/arena_fixture.h"

namespace sb::game::test {
namespace {

constexpr int kIsland = 0, kCross = 1, kSquare = 2;

class PropsTest : public ArenaTest {
 protected:
  Object* Prop(const char* name) {
    Object* o = engine->FindByName(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // The fighter runs into the prop: the contact as the physics step reports it to the prop.
  void Bump(Object* prop, PlayerController* fighter) {
    Collision c;
    c.other = fighter->GetObject();
    Vec3 in = prop->Position() - fighter->Obj().Position();
    in.y = 0;
    c.normal = in.Normalized();  // from the fighter into the prop
    c.point = fighter->Obj().Position();
    Engine::DispatchCollisionEnter(prop, c);
  }
  InGamePanelController* hud() const { return gm()->inGamePanel->Get<InGamePanelController>(); }
  size_t Shown(const std::vector<ObjRef>& figures) const {
    size_t n = 0;
    for (const ObjRef& f : figures) n += f && f->ActiveSelf();
    return n;
  }
};

TEST_F(PropsTest, ABouncyConeThrowsThePlayerAwayTurnedRoundAndBulges) {
  Load(kIsland);
  StartRound(false);
  Object* cone = Prop("BounceCone0");
  PlayerController* p = player();
  p->Obj().SetPosition(cone->Position() + Vec3{0, 0.05f, -1.6f});  // just short of it, on the middle's side
  float yaw = p->Obj().Euler().y;
  Bump(cone, p);
  EXPECT_NEAR(p->rb->Velocity().Length(), lm()->railRecoilForce, 0.01f);
  EXPECT_LT(p->rb->Velocity().z, -29.0f) << "away from the cone";
  EXPECT_NEAR(std::fmod(p->Obj().Euler().y - yaw + 360.0f, 360.0f), 180.0f, 0.5f);
  EXPECT_FALSE(p->canPunch);
  RunFor(0.2);
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Bounce\""}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":23"}), 1u);
  EXPECT_GT(cone->LocalScale().x, 1.05f) << "bulging";
  RunFor(0.1);
  EXPECT_TRUE(p->canPunch) << "0.25 s without a punch";
  RunFor(0.3);
  EXPECT_NEAR(cone->LocalScale().x, 1.0f, 1e-3f) << "back at rest";
}

TEST_F(PropsTest, ABouncyRailThrowsABotBackSilentlyAndNonFightersAreIgnored) {
  Load(kCross);
  StartRound(false);
  Object* rail = Prop("BounceRail3");  // on the west side of the north plank
  PlayerController* bot = bots()[0];
  bot->Obj().SetPosition(rail->Position() + Vec3{0.8f, 0.05f, 0});
  Bump(rail, bot);
  EXPECT_GT(bot->rb->Velocity().x, 29.0f) << "back onto the plank";
  EXPECT_EQ(Count({"\"name\":\"Bounce\""}), 0u) << "only the player hears it";
  Collision c;
  c.other = engine->FindWithTag("OceanBed");
  Engine::DispatchCollisionEnter(rail, c);  // not a fighter: nothing
  RunFor(0.7);
  EXPECT_NEAR(rail->LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(PropsTest, ASpikeBlockTakesABotOffCreditingItsLastPuncherOnce) {
  Load(kCross);
  StartRound(false);
  Object* spike = Prop("SpikeBlockEast");
  Object* water = engine->FindWithTag("OceanBed");
  PlayerController* bot = bots()[0];
  Object* botObj = bot->GetObject();
  bot->lastTouch = player()->GetObject();
  float scale = player()->Obj().LocalScale().y;
  // The spike block and the water in the same step, and the other spike block too.
  Engine::DispatchTriggerEnter(spike, botObj);
  Engine::DispatchTriggerEnter(botObj, water);
  Engine::DispatchTriggerEnter(Prop("SpikeBlockWest"), botObj);
  Frame();
  ObjRef botRef = botObj;
  EXPECT_TRUE(botRef) << "switched off, not destroyed";
  EXPECT_FALSE(botObj->ActiveSelf());
  EXPECT_EQ(lm()->allBots.size(), 6u);
  EXPECT_FALSE(ListHas(lm()->bombList, botObj) || ListHas(lm()->safeList, botObj));
  EXPECT_EQ(hud()->kills, 1);
  EXPECT_NEAR(player()->Obj().LocalScale().y, scale + lm()->sizeFactor, 1e-4);
  std::string line = botObj->Name() + " was spiked";
  EXPECT_EQ(Count({"\"ev\":\"log\"", line}), 1u) << "the elimination is in the trace";
  // A bot punched in by a bot makes that bot grow; nobody's kill.
  PlayerController* pusher = bots()[0];
  PlayerController* victim = bots()[1];
  victim->lastTouch = pusher->GetObject();
  float pusherScale = pusher->Obj().LocalScale().y;
  Engine::DispatchTriggerEnter(spike, victim->GetObject());
  EXPECT_EQ(hud()->kills, 1);
  EXPECT_NEAR(pusher->Obj().LocalScale().y, pusherScale + lm()->sizeFactor, 1e-4);
}

TEST_F(PropsTest, ASpikeBlockEndsThePlayersRoundOnceAndHostsTheLoss) {
  Load(kCross);
  StartRound(false);
  Object* spike = Prop("SpikeBlockEast");
  Engine::DispatchTriggerEnter(spike, player()->GetObject());
  Engine::DispatchTriggerEnter(Prop("SpikeBlockWest"), player()->GetObject());
  Engine::DispatchTriggerEnter(player()->GetObject(), engine->FindWithTag("OceanBed"));
  EXPECT_FALSE(player()->GetObject()->ActiveSelf());
  EXPECT_TRUE(lm()->playerLost);
  RunFor(0.6);
  EXPECT_TRUE(gm()->levelFailedPanel->ActiveSelf()) << "the spike block ran the rest of the loss";
  EXPECT_EQ(Count({"\"ev\":\"round\"", "\"won\":false"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"active\"", "\"obj\":\"levelFailedPanel\"", "\"on\":true"}), 1u);
}

TEST_F(PropsTest, APunchBagCrushesByColourAndTheFiguresStopAtTheLastOne) {
  Load(kSquare);
  StartRound(false);
  Object* machineObj = Prop("PunchingMachineEast");
  auto* machine = machineObj->Get<PunchingPrefabScript>();
  Object* bag = machineObj->Find("PunchBag");
  ASSERT_TRUE(machine && bag);
  ASSERT_EQ(machine->redCrushed.size(), 4u);
  EXPECT_EQ(Shown(machine->redCrushed) + Shown(machine->blueCrushed), 0u) << "hidden at start";
  // Seven bots: bombed ones add red figures, safe ones blue, and a fifth red victim shows nothing more.
  int red = 0, blue = 0;
  for (PlayerController* b : bots()) {
    b->SetThisBomber(red < 5);
    (b->IsBombed() ? red : blue)++;
    Engine::DispatchTriggerEnter(bag, b->GetObject());
    EXPECT_FALSE(b->GetObject()->ActiveSelf());
  }
  EXPECT_EQ(red, 5);
  EXPECT_EQ(machine->redCount, 4);
  EXPECT_EQ(Shown(machine->redCrushed), 4u);
  EXPECT_EQ(Shown(machine->blueCrushed), size_t(blue));
  EXPECT_TRUE(lm()->allBots.empty());
  EXPECT_EQ(Count({"\"name\":\"Explosion\""}), 0u) << "the explosion is the player's";
  // The bombed player: a red figure would show, but all four are out; the explosion and the loss.
  player()->SetThisBomber(true);
  Engine::DispatchTriggerEnter(bag, player()->GetObject());
  EXPECT_EQ(machine->redCount, 4);
  EXPECT_TRUE(lm()->playerLost);
  RunFor(0.1);
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Explosion\""}), 1u);
}

// A punch bag reaching the player and a credited bot after the round is decided: the timer's end
// (the player dances as the winner) or the player already out in the water.
class DecidedRoundTest : public PropsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DecidedRoundTest, AHazardOnlySwitchesAFighterOff) {
  bool timerEnded = GetParam();
  Load(kSquare);
  StartRound(false);
  Object* bag = Prop("PunchingMachineEast")->Find("PunchBag");
  PlayerController* bot = bots()[0];
  bot->lastTouch = player()->GetObject();
  if (timerEnded) lm()->LevelCompleted();
  else Engine::DispatchTriggerEnter(player()->GetObject(), engine->FindWithTag("OceanBed"));
  RunFor(1.5);
  size_t failed = Count({"\"obj\":\"levelFailedPanel\"", "\"on\":true"});
  size_t ends = Count({"\"ev\":\"round\"", "\"op\":\"end\""});
  bool won = lm()->playerWon;
  EXPECT_EQ(won, timerEnded);
  player()->GetObject()->SetActive(true);  // in the bag's reach
  bot->GetObject()->SetActive(true);
  Engine::DispatchTriggerEnter(bag, player()->GetObject());
  Engine::DispatchTriggerEnter(bag, bot->GetObject());
  RunFor(1.5);
  EXPECT_FALSE(player()->GetObject()->ActiveSelf());
  EXPECT_FALSE(bot->GetObject()->ActiveSelf());
  EXPECT_EQ(hud()->kills, 0) << "no credit";
  EXPECT_EQ(lm()->playerWon, won) << "a win stays a win";
  EXPECT_EQ(Count({"\"obj\":\"levelFailedPanel\"", "\"on\":true"}), failed) << "no second failed panel";
  EXPECT_EQ(Count({"\"ev\":\"round\"", "\"op\":\"end\""}), ends);
  auto* machine = Prop("PunchingMachineEast")->Get<PunchingPrefabScript>();
  EXPECT_EQ(machine->redCount + machine->blueCount, 0);
}

INSTANTIATE_TEST_SUITE_P(TimerEndOrPlayerOut, DecidedRoundTest, ::testing::Bool());

TEST_F(PropsTest, TheMachineSwingsOnlyInPlayAndItsBagIsDeadlyOnlyWhileOut) {
  Load(kSquare);
  auto* swing = Prop("PunchingMachineEast")->Get<PunchArmSwing>();
  Object* bag = swing->bag.Get();
  auto* volume = bag->Get<SphereCollider>();
  Vec3 rest = bag->LocalPosition();
  RunFor(3.0);
  EXPECT_FALSE(swing->swinging) << "still on the menu";
  StartRound(false);
  lm()->blockMoves = true;  // the player stands still (it would run into the hole)
  bool sawOut = false, deadlyAtRest = false;
  double until = Now() + swing->firstDelay + swing->period * 2;
  while (Now() < until) {
    Frame();
    float out = bag->LocalPosition().z - rest.z;
    if (out > swing->reach * 0.9f && volume->Enabled()) sawOut = true;
    if (std::fabs(out) < 1e-3f && volume->Enabled()) deadlyAtRest = true;
  }
  EXPECT_TRUE(sawOut);
  EXPECT_FALSE(deadlyAtRest);
  lm()->LevelCompleted();
  RunFor(swing->period + 0.5);
  EXPECT_FALSE(swing->swinging);
  EXPECT_FALSE(volume->Enabled());
  EXPECT_NEAR(bag->LocalPosition().z, rest.z, 1e-3f);
}

TEST_F(PropsTest, SceneryMotions) {
  Load(kIsland);
  Object* props = Prop("Props");
  Object* pipe = props->Find("Pipe0");
  auto* tube = pipe->Get<TubesController>();
  float startY = pipe->LocalPosition().y;
  Object* head = props->Find("Windmill/Head");
  auto* spin = head->Get<Rotator>();
  Object* balloons = props->Find("Balloons");
  ASSERT_TRUE(tube && spin && balloons);
  // The balloons moved up to their set at start, where they were in the world.
  Object* balloon = balloons->Find("Balloon");
  ASSERT_NE(balloon, nullptr);
  EXPECT_NEAR(balloon->Position().y, balloons->Find("BalloonPost0")->Position().y + 2.0f, 1e-3f);
  auto* wiggle = balloon->Get<BalloonAnimation>();
  Quat before = head->LocalRotation();
  RunFor(tube->speed * 0.5);
  EXPECT_NEAR(pipe->LocalPosition().y, startY + tube->amount * 0.5f, 0.02f);
  RunFor(tube->speed);
  EXPECT_NEAR(pipe->LocalPosition().y, startY + tube->amount * 0.5f, 0.02f) << "on its way back down";
  // The head turned about its own up axis only, by speed x time.
  Vec3 side = before * Vec3::Right(), now = head->LocalRotation() * Vec3::Right();
  float turned = std::fmod(std::fabs(spin->speed) * tube->speed * 1.5f, 360.0f);
  EXPECT_NEAR(Angle(side, now), turned > 180 ? 360 - turned : turned, 1.0f);
  EXPECT_NEAR(Angle(before * Vec3::Up(), head->LocalRotation() * Vec3::Up()), 0.0f, 0.1f);
  // The wiggle: x squashes while y stretches, by sin(2 angle) times the amount.
  float w = std::sin(2 * (wiggle->angle - wiggle->wiggleSpeed * float(kDt))) * wiggle->scaleMultiplier;
  EXPECT_NEAR(balloon->LocalScale().x, wiggle->prevScale.x - w, 1e-3f);
  EXPECT_NEAR(balloon->LocalScale().y, wiggle->prevScale.y + w, 1e-3f);
}

}  // namespace
}  // namespace sb::game::test
