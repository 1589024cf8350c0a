// Snowball: the fighter (making, growing and throwing snowballs, the bots' throwing rhythm, the
// water, kill credit and growth) and the ends of the round, on the snowball stage.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/minigames/snowball/snowball_autoplay.h"
#include "game/ui/in_game_panel.h"
#include "tests/game/fighters/steering_cases.h"
#include "tests/game/minigames/snowball/snowball_fixture.h"

namespace sb::game::test {
namespace {

// ---- the player's snowball -------------------------------------------------------------------

TEST_F(SnowballTest, EveryStickOutsideTheDeadZoneTurnsThePlayerAndMakesASnowball) {
  auto setUp = [this] {
    Load();
    Start();
    // Start() holds by default, which sets the player's moveSpeed to 0, so the running speed has
    // to be put back after it.
    player()->moveSpeed = 5.5f;  // the table expects a runner of round one's speed
    return player()->GetObject();
  };
  ExpectSteeringTable(setUp, [this](double s) { RunFor(s); }, [this] { TearDown(); });
  // A second pass over the same table, each row on a fresh stage, this time watching the snowball
  // instead of the turning.
  for (const SteeringCase& c : kSteeringCases) {
    setUp();
    if (c.hold) Input::SetScriptJoystick(c.h, c.v);
    RunFor(0.1);
    // `turns` serves as the expected value for both: a stick that turns the player also makes a
    // snowball, and one in the dead zone does neither.
    EXPECT_EQ(player()->BombExists(), c.turns) << c.what;
    // Letting go comes after the check because it throws the snowball. The stick is set through
    // static calls and not through the engine, so each row releases its own.
    Input::ReleaseScriptJoystick();
    TearDown();
  }
}

TEST_F(SnowballTest, TheStickMakesASnowballAndLettingGoThrowsItAlongTheFacing) {
  Load();
  Start();
  PlayerControllerRoundThree* me = player();
  Input::SetScriptJoystick(0, 0);  // the screen held, the stick centred
  RunFor(0.3);
  EXPECT_FALSE(me->BombExists()) << "no snowball without a direction";
  Input::SetScriptJoystick(0.6f, 0.8f);
  Frame();
  ASSERT_TRUE(me->BombExists()) << "one at once when the stick leans";
  EXPECT_TRUE(me->bombing);
  // The reference is taken while the snowball is held; after the throw the player no longer counts
  // it as its own, and this is the only handle left to follow it by.
  ObjRef ball = me->newBomb;
  EXPECT_EQ(ball->Parent(), me->bombPos.Get());
  EXPECT_EQ(ball->Get<BombControllerRoundThree>()->playerObj.Get(), me->GetObject());
  RunFor(0.5);
  // Facing and position are read after half a second of leaning and just before the release, so
  // they describe the moment of the throw.
  Vec3 facing = me->Obj().Forward();
  Vec3 from = ball->Position();
  Input::ReleaseScriptJoystick();
  Frame();
  EXPECT_FALSE(me->bombing);
  EXPECT_FALSE(me->BombExists());
  ASSERT_TRUE(ball);
  EXPECT_TRUE(ball->Get<BombControllerRoundThree>()->Thrown());
  RunFor(0.3);
  ASSERT_TRUE(ball);
  Vec3 moved = ball->Position() - from;
  // Height is dropped, so the arc of the throw does not count towards the distance or the angle.
  moved.y = 0;
  // Over 2 units in 0.3 s, so the ball really flies at more than about 6.7 units per second on
  // average.
  EXPECT_GT(moved.Length(), 2.0f);
  // A dot product of 0.95 between unit vectors allows about 18 degrees off the facing.
  EXPECT_GT(Dot(moved.Normalized(), Vec3{facing.x, 0, facing.z}.Normalized()), 0.95f) << "along the facing";
}

TEST_F(SnowballTest, ASnowballLostWhileHeldIsReplacedAndLettingGoThenThrowsNothing) {
  Load();
  Start();
  PlayerControllerRoundThree* me = player();
  Input::SetScriptJoystick(0.6f, 0.8f);
  Frame();
  ObjRef first = me->newBomb;
  ASSERT_TRUE(first);
  // A bot's snowball hits the player: the held one is lost.
  Meet(Ball(0.5f, bots()[0], me->Obj().Position() + Vec3{1, 0, 0}), me->GetObject());
  EXPECT_FALSE(me->BombExists());
  RunFor(0.1);
  ASSERT_TRUE(me->BombExists()) << "a new one while the stick stays held";
  EXPECT_NE(me->newBomb.Get(), first.Get());
  // Lost again, then let go in the same frame: nothing is thrown.
  me->DestroyBomb();
  // Counted after the loss and before the release, so a snowball thrown by letting go would show
  // up as one more.
  size_t loose = engine->FindComponents<BombControllerRoundThree>().size();
  Input::ReleaseScriptJoystick();
  Frame();
  EXPECT_FALSE(me->bombing);
  // The thrower is recorded on each snowball, so none left in the scene may name the player.
  for (auto* b : engine->FindComponents<BombControllerRoundThree>()) EXPECT_NE(b->playerObj.Get(), me->GetObject());
  EXPECT_LE(engine->FindComponents<BombControllerRoundThree>().size(), loose);
}

// ---- the bots' rhythm ------------------------------------------------------------------------

TEST_F(SnowballTest, BotsHoldEachSnowballWholeSecondsUpToTenThenThrowIt) {
  Load({}, 11);
  Start();
  // Per snowball: when it showed at a bot's snowball point and when it was let go.
  std::map<Object*, double> made;
  std::vector<double> held;
  // Used as a set: a snowball maps to itself once its release is recorded, so each one adds a
  // single hold time.
  std::map<Object*, Object*> holder;
  double start = Now();
  while (Now() - start < 40) {
    Frame();
    for (auto* b : engine->FindComponents<BombControllerRoundThree>()) {
      Object* o = b->GetObject();
      // Having a parent and not being thrown yet is what counts as held. The loop looks once a
      // frame, so both times are exact to one frame.
      if (!made.count(o) && !b->Thrown() && o->Parent()) made[o] = Now();
      // A snowball that was never seen held has no start time and is left out.
      if (made.count(o) && b->Thrown() && !holder.count(o)) {
        holder[o] = o;
        held.push_back(Now() - made[o]);
      }
    }
  }
  ASSERT_GT(held.size(), 20u);
  std::set<int> seconds;
  for (double h : held) {
    // A count of 4 lasts 4 s plus 4 frames, 4 * (1 + kDt). The extra frames grow with the count,
    // so the expected value scales with it rather than the tolerance being widened.
    double whole = std::round(h);
    // Each second of the count also waits a frame.
    EXPECT_NEAR(h, whole * (1 + kDt), 0.05) << "whole seconds";
    EXPECT_GE(whole, 1);
    EXPECT_LE(whole, 10);
    seconds.insert(int(whole));
  }
  // At least five different counts must turn up, which a fixed or nearly fixed hold time would not
  // give.
  EXPECT_GT(seconds.size(), 4u) << "hold times spread over the range";
}

// ---- the water -------------------------------------------------------------------------------

TEST_F(SnowballTest, ABotKnockedInByThePlayerCountsAKillAndGrowsThePlayer) {
  Load();
  Start();
  PlayerControllerRoundThree* me = player();
  PlayerControllerRoundThree* bot = bots()[2];
  std::vector<std::string> names;
  // Takes the place of the panel's own listing, so the test sees each name the director reports as
  // eliminated.
  lm()->result.panel.addEliminated = [&names](const std::string& n) { names.push_back(n); };
  // The hit comes first because it sets lastTouch to the thrower, and the credit for the fall is
  // expected to follow it.
  Meet(Ball(0.6f, me, bot->Obj().Position() + Vec3{1, 0, 0}), bot->GetObject());
  ASSERT_EQ(bot->lastTouch.Get(), me->GetObject());
  float before = me->Obj().LocalScale().x;
  std::map<PlayerControllerRoundThree*, float> others;
  for (auto* b : bots())
    if (b != bot) others[b] = b->Obj().LocalScale().x;
  // Copied before the fall, since the bot is out of the round afterwards.
  std::string name = bot->playerName;
  FallIn(bot);
  FallIn(bot);  // a second water volume in the same step
  Frame();
  // One scaleFactor exactly, although two contacts with the water were reported; the kill count
  // and the name list below are held to one in the same way.
  EXPECT_FLOAT_EQ(me->Obj().LocalScale().x, before + lm()->scaleFactor);
  EXPECT_FLOAT_EQ(me->Obj().LocalScale().y, before + lm()->scaleFactor);
  auto* hud = gm()->inGamePanelRoundTwo->GetInChildren<InGamePanelController>(true);
  EXPECT_EQ(hud->kills, 1);
  EXPECT_EQ(names, std::vector<std::string>{name}) << "listed once";
  EXPECT_EQ(bots().size(), 6u);
  for (auto& [b, s] : others) EXPECT_FLOAT_EQ(b->Obj().LocalScale().x, s) << "nobody else grows";
}

TEST_F(SnowballTest, ABotThatFallsInUnhitMakesAnotherBotGrowNeverItself) {
  std::set<std::string> grew;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    Load({}, seed);
    Start();
    std::vector<PlayerControllerRoundThree*> field = bots();
    PlayerControllerRoundThree* falling = field.back();
    float fallingScale = falling->Obj().LocalScale().x;
    std::map<PlayerControllerRoundThree*, float> before;
    for (auto* b : field) before[b] = b->Obj().LocalScale().x;
    // No snowball hit this bot, so there is no thrower to credit. The scales are compared with no
    // frame in between, so the growth has to happen within the contact itself.
    FallIn(falling);
    int grown = 0;
    for (auto* b : field) {
      if (b == falling) continue;
      if (b->Obj().LocalScale().x > before[b] + 1e-4f) {
        ++grown;
        grew.insert(b->GetObject()->Name());
      }
    }
    EXPECT_EQ(grown, 1) << "seed " << seed;
    EXPECT_FLOAT_EQ(falling->Obj().LocalScale().x, fallingScale) << "seed " << seed;
    EXPECT_FLOAT_EQ(player()->Obj().LocalScale().x, 1.0f) << "the player is no bot";
    TearDown();
  }
  // At least three different names over the eight seeds, so the choice is drawn and not always the
  // same bot.
  EXPECT_GT(grew.size(), 2u) << "a different bot each time";
  // With one bot left, the one falling in grows nobody.
  Load();
  Start();
  DropBotsTo(1);
  std::vector<PlayerControllerRoundThree*> last = bots();
  ASSERT_EQ(last.size(), 1u);
  // Read after the drops, because the earlier falls may already have made this bot grow.
  float s = last[0]->Obj().LocalScale().x;
  FallIn(last[0]);
  EXPECT_FLOAT_EQ(last[0]->Obj().LocalScale().x, s);
}

// ---- the ends of the round -------------------------------------------------------------------

TEST_F(SnowballTest, ThePlayerFallingInPlacesWithFourBotsLeftAndLosesWithFive) {
  // The boundary on both sides: with four bots left the player goes out fifth, which still places;
  // with five left it goes out sixth and loses.
  struct Case {
    size_t botsLeft;
    bool won;
  } cases[] = {{4, true}, {5, false}};
  for (const Case& c : cases) {
    Load();
    Start();
    DropBotsTo(c.botsLeft);
    FallIn(player());
    RunFor(0.7);
    EXPECT_EQ(Shown(gm()->levelCompletePanelRoundTwo), c.won) << c.botsLeft << " bots left";
    EXPECT_EQ(Shown(gm()->levelFailedPanel), !c.won) << c.botsLeft << " bots left";
    // Load() clears the trace, so these counts cover the current case alone.
    EXPECT_EQ(Count({"\"ev\":\"round\"", "\"game\":\"snowball\"", "\"op\":\"end\""}), 1u);
    EXPECT_EQ(Count({"\"op\":\"end\"", c.won ? "\"won\":true" : "\"won\":false"}), 1u);
    // Whatever happens next, the round stays decided.
    for (auto* b : bots()) FallIn(b);
    RunFor(2);
    EXPECT_EQ(Count({"\"ev\":\"round\"", "\"op\":\"end\""}), 1u) << "no second outcome";
    EXPECT_EQ(Shown(gm()->levelFailedPanel), !c.won);
    if (!c.won) {
      EXPECT_EQ(engine->TimeScale(), 0.0f) << "a lost round keeps its time scale at 0";
    }
    TearDown();
  }
}

TEST_F(SnowballTest, TheLastFighterStandingDancesAndGetsThePanelWithTheLastManFlag) {
  Load();
  Start();
  bool lastMan = false;
  lm()->result.panel.setLastManStanding = [&lastMan] { lastMan = true; };
  // Set to a known value before the win, so the check at the end can tell whether the win panel's
  // path changed it.
  gm()->toAnimate = false;
  DropBotsTo(0);
  double out = Now();
  // Two looks around the 1.5 s delay: at 0.2 s the round is completed but no panel shows, and 1.4
  // s later, at 1.6 s, it must be up.
  RunFor(0.2);
  EXPECT_TRUE(lm()->completed);
  EXPECT_NEAR(player()->Obj().LocalEuler().y, 180.0f, 1.0f) << "facing the camera";
  EXPECT_FALSE(Shown(gm()->levelCompletePanelRoundTwo));
  RunFor(1.4);
  auto shownAt = TimeOf({"\"obj\":\"levelCompletePanelRoundTwo\"", "\"on\":true"});
  ASSERT_TRUE(shownAt.has_value());
  EXPECT_NEAR(*shownAt - out, 1.5, 0.05);
  EXPECT_TRUE(lastMan);
  EXPECT_FALSE(gm()->toAnimate) << "the power-up bar's animation flag is left as it was";
  EXPECT_FALSE(Shown(gm()->inGamePanelRoundTwo));
  EXPECT_EQ(Count({"\"op\":\"end\"", "\"won\":true", "last fighter standing"}), 1u);
}

TEST_F(SnowballTest, AwaySevenSecondsGivesUpAndLessCatchesUp) {
  struct Case {
    double away;
    bool givesUp;
  } cases[] = {{6.9, false}, {7.0, true}};
  for (const Case& c : cases) {
    Load();
    Start();
    // A speed other than 0 is needed after Start()'s hold, or the multiplied speed below would
    // prove nothing.
    float speed = player()->moveSpeed = 4;
    engine->DispatchFocus(false);
    // Only the clock moves while the focus is away; no frames run for that time. The limit is
    // inclusive: 7.0 s gives up, 6.9 s does not.
    clock += c.away;
    Frame();
    engine->DispatchFocus(true);
    Frame();
    EXPECT_EQ(Shown(gm()->levelFailedPanel), c.givesUp) << c.away;
    if (!c.givesUp) {
      // For 6.9 s away the time scale is 1 + 6.9 = 7.9, while the player's speed is multiplied by
      // 6.9 alone: 4 becomes 27.6.
      EXPECT_NEAR(engine->TimeScale(), 1 + 6.9f, 1e-3);
      EXPECT_NEAR(player()->moveSpeed, speed * 6.9f, 1e-3);
      // Measured on the scaled clock, so at 7.9 times the speed the catch-up is over after a
      // fraction of a real second.
      RunGameFor(1.1);
      EXPECT_FLOAT_EQ(engine->TimeScale(), 1.0f);
      EXPECT_NEAR(player()->moveSpeed, speed, 1e-3);
    }
    TearDown();
  }
}

// ---- the built-in player ---------------------------------------------------------------------

TEST_F(SnowballTest, TheBuiltInPlayerPlaysEveryRoundToItsEndAndBothOutcomesHappen) {
  int won = 0, lost = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Load({}, seed);
    snowball::InstallAutoplay(*engine, *lm());
    // Without the hold, the bots keep their speed and navigation and the round plays out in full.
    Start(false);
    // The cap of 12000 frames keeps a round that never ends from hanging the test; the check after
    // the loop then reports its seed.
    for (int i = 0; i < 60 * 200 && !lm()->result.Decided(); ++i) Frame();
    EXPECT_TRUE(lm()->result.Decided()) << "seed " << seed;
    won += lm()->result.Won();
    lost += lm()->result.Lost();
    // Has to come before TearDown(), because it needs the director of the stage that is still
    // loaded.
    snowball::UninstallAutoplay(*lm());
    TearDown();
  }
  // At least three wins and one loss over the twelve seeds.
  EXPECT_GT(won, 2);
  EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace sb::game::test
