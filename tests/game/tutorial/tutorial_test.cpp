// The tutorial scene: the wait for the first tap, the punch phase and its once-only end, the
// slow-motion close-up (once per tutorial, every fall counted once), the bomb phase's kills, the
// completion (once: one write, one scene load), a tutorial left half-way, the prompts' trigger,
// the bounds, and the built-in player taking it from a fresh profile to the first match.
#include <cmath>

#include "engine/render/render.h"
#include "game/fighters/arena_camera.h"
#include "tests/game/scenes/headless_game.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace sb::game::test {
namespace {

// The trace keeps every event since the test began or since trace.Clear(), so this counts
// slow-downs over the whole run, not the current time scale. A count still at 1 after later falls
// proves they played no second close-up.
size_t SlowMotions(const TraceCapture& t) { return t.Count({"\"ev\":\"timescale\"", "\"value\":0.1"}); }

TEST_F(TutorialTest, NothingMovesUntilTheFirstTapOfAFingerOrAStick) {
  // One body serves both ways of starting. tm() is asked for again at each use because the second
  // pass runs on a newly loaded scene with its own manager.
  for (bool finger : {true, false}) {
    SCOPED_TRACE(finger ? "finger" : "stick");
    if (!finger) {
      // The finger pass has already started the tutorial, so the stick needs a fresh scene that is
      // still waiting.
      engine->LoadScene(kTutorialScene);
      Frame();
    }
    ASSERT_TRUE(tm()->tutorialPanel->ActiveSelf());
    EXPECT_TRUE(tm()->dynamicJoystick->ActiveSelf());
    EXPECT_TRUE(tm()->punchTutorialGO->ActiveSelf());
    EXPECT_FALSE(tm()->bombTutorialGO->ActiveSelf());
    EXPECT_FALSE(tm()->tutorialInGamePanel->ActiveSelf());
    // Slots of the sequence may be empty, hence the null test before asking whether a text is
    // showing.
    for (const ObjRef& t : tm()->textSequence) EXPECT_TRUE(!t || !t->ActiveSelf());
    EXPECT_EQ(Killed(), "0");
    Vec3 before = tm()->playerOne->Position();
    RunFor(2);
    EXPECT_LT(Distance(tm()->playerOne->Position(), before), 0.05f) << "no run before the tap";
    if (finger) {
      Tap();
    } else {
      // Full forward on the stick, held until ReleaseScriptJoystick further down. It has to start
      // the tutorial with no pointer event at all.
      Input::SetScriptJoystick(0, 1);
      Frame();
    }
    EXPECT_TRUE(tm()->tutorialStarted);
    EXPECT_FALSE(tm()->tutorialPanel->ActiveSelf());
    EXPECT_TRUE(tm()->tutorialInGamePanel->ActiveSelf());
    RunFor(0.5);
    EXPECT_GT(tm()->playerOne->Position().z, before.z + 1) << "it runs forward";
    Vec3 bombFighter = tm()->BombPhaseFighter()->Position();
    Input::ReleaseScriptJoystick();
    EXPECT_FALSE(tm()->BombPhaseFighter()->Get<TutorialCharacter>()->Moving()) << "not before its phase";
    EXPECT_EQ(tm()->BombPhaseFighter()->Position().z, bombFighter.z);
  }
}

TEST_F(TutorialTest, PunchingTheSafeBotHandsTheBalloonOverAndEndsThePhaseAtOnce) {
  Tap();
  Object* player = tm()->playerOne.Get();
  Object* safe = SafePunchBot();
  ASSERT_NE(safe, nullptr);
  auto* pc = player->Get<TutorialCharacter>();
  ASSERT_TRUE(pc->canPunch);
  // No frame runs from here to the velocity check, so the contact handler itself must stun the
  // bot, move the balloon, end the phase and show the countdown.
  Touch(player, safe);
  auto* ai = safe->Get<TutorialAI>();
  EXPECT_TRUE(ai->stunned);
  EXPECT_TRUE(ai->bombedRuntime) << "the balloon is the bot's now";
  EXPECT_FALSE(pc->balloonGO->ActiveSelf());
  EXPECT_TRUE(tm()->PunchPhaseOver());
  EXPECT_TRUE(tm()->countdownTxt->ActiveSelf()) << "without any fall";
  EXPECT_EQ(tm()->deadIndex, 0);
  Vec3 v = ai->rb->Velocity();
  // The dot product takes only the part of the velocity along the puncher's facing, so lift or
  // sideways drift would not fail this check.
  EXPECT_NEAR(Dot(v, player->Forward()), pc->punchForce, 0.01f) << "thrown along the puncher's facing";
  EXPECT_FALSE(pc->canPunch);
  // The extra 0.05 s lets the frame that ends the cool-down run. The bot's stun must be over by
  // the same moment.
  RunFor(TutorialCharacter::kPunchCoolDown + 0.05);
  EXPECT_TRUE(pc->canPunch);
  EXPECT_FALSE(ai->stunned);
}

// However many hand-overs and falls arrive in one moment, the phase changes once: one
// countdown, one burst, one bomb phase.
TEST_F(TutorialTest, ThePunchPhaseEndsOnceWhenTheHandOverAndTheFallsMeet) {
  Tap();
  std::vector<Object*> bombed = BombedPunchBots();
  ASSERT_GE(bombed.size(), 3u);
  Fall(bombed[0]);
  // The first fall is counted by the close-up, later ones at once. Waiting here lets the next two
  // falls take deadIndex from 1 to 3 with no frame between them.
  ASSERT_TRUE(RunUntil([&] { return !tm()->CloseUpPlaying(); }));
  Fall(bombed[1]);
  Fall(bombed[2]);  // the third fall
  // The third fall has just ended the phase, so this hand-over is a second reason to end it,
  // arriving in the same step.
  Touch(tm()->playerOne.Get(), SafePunchBot());
  ASSERT_TRUE(RunUntil([&] { return tm()->secondTutorialStarted; }, 10));
  // Time for a wrongly started second countdown or bomb phase to reach the trace before the counts
  // are read.
  RunFor(2);
  EXPECT_EQ(trace.Count({"\"obj\":\"countdownTxt\"", "\"on\":true"}), 1u);
  EXPECT_EQ(trace.Count({"\"obj\":\"bombTutorialGO\"", "\"on\":true"}), 1u);
  EXPECT_EQ(tm()->deadIndex, 3);
  EXPECT_EQ(Killed(), "3");
}

TEST_F(TutorialTest, TheFirstFallPlaysTheSlowCloseUpOnceAndEveryFallCountsOnce) {
  Tap();
  std::vector<Object*> bombed = BombedPunchBots();
  Object* cam = tm()->roundOneCam.Get();
  Object* player = tm()->playerOne.Get();
  Fall(bombed[0]);
  Fall(bombed[0]);  // the same bot again: it counts once
  EXPECT_FLOAT_EQ(engine->TimeScale(), TutorialManager::kSlowMotion);
  EXPECT_FALSE(cam->Get<CameraController>()->Enabled()) << "the follow lets the close-up move the camera";
  EXPECT_EQ(Killed(), "0") << "the close-up counts the fall itself, once it has arrived";
  // Stops on the very frame the fall is counted, because the camera is expected at its closest
  // point then, before it travels back.
  ASSERT_TRUE(RunUntil([&] { return tm()->deadIndex == 1; }));
  EXPECT_LT(Distance(cam->Position(), player->Position() + tm()->zoominOffset), 0.05f) << "right at the fighter";
  EXPECT_EQ(Killed(), "1");
  EXPECT_NEAR(player->LocalScale().x, 1 + TutorialManager::kGrowth, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return !tm()->CloseUpPlaying(); }));
  EXPECT_FLOAT_EQ(engine->TimeScale(), 1.0f);
  EXPECT_TRUE(cam->Get<CameraController>()->Enabled());

  Fall(bombed[1]);
  EXPECT_EQ(Killed(), "2") << "later falls count at once";
  EXPECT_FALSE(tm()->PunchPhaseOver());
  Fall(bombed[2]);
  EXPECT_EQ(Killed(), "3");
  EXPECT_TRUE(tm()->PunchPhaseOver()) << "the third fall ends the phase";
  // Growth is added per counted fall, not compounded: 1 + kGrowth after the first, 1 + 3 * kGrowth
  // after the third.
  EXPECT_NEAR(player->LocalScale().x, 1 + 3 * TutorialManager::kGrowth, 1e-4f);
  EXPECT_EQ(SlowMotions(trace), 1u);
}

// Ended by the hand-over alone, the punch phase leaves the close-up to the first kill.
TEST_F(TutorialTest, TheBombPhaseKillsCompleteTheTutorialWithTheCloseUpAtTheFirstKill) {
  ToBombPhase();
  EXPECT_EQ(SlowMotions(trace), 0u);
  EXPECT_FALSE(tm()->punchTutorialGO->ActiveSelf());
  EXPECT_TRUE(tm()->bombTutorialGO->ActiveSelf());
  EXPECT_TRUE(tm()->playerBomb->ActiveSelf());
  EXPECT_TRUE(tm()->textSequence[2]->ActiveSelf());
  // Burst bots stay in the parent's child list and are only switched off, so the list can still be
  // walked here.
  for (Object* bot : tm()->botsParentOne->Children()) EXPECT_FALSE(bot->ActiveSelf()) << "burst";
  Object* fighter = tm()->BombPhaseFighter();
  // Entering the bomb phase already gives this fighter one step of growth, before any kill. With
  // three kills it ends at 1 + 4 * kGrowth, as checked below.
  EXPECT_NEAR(fighter->LocalScale().x, 1 + TutorialManager::kGrowth, 1e-4f);
  EXPECT_TRUE(fighter->Get<TutorialCharacter>()->Moving());

  // Taken once and kept: BombBots leaves out bots marked dead, so asking again after a fall could
  // shift the indexes.
  std::vector<Object*> bots = BombBots();
  ASSERT_GE(bots.size(), 3u);
  Fall(bots[0]);
  EXPECT_EQ(SlowMotions(trace), 1u);
  // The counter reads 1 after the first fall of this phase, so the bots that burst on the way in
  // are not among the kills.
  ASSERT_TRUE(RunUntil([&] { return Killed() == "1"; }));
  EXPECT_LT(Distance(tm()->bombCam->Position(), fighter->Position() + tm()->zoominOffset), 0.05f)
      << "the close-up frames the fighter being played, with the bomb stage's camera";
  ASSERT_TRUE(RunUntil([&] { return !tm()->CloseUpPlaying(); }));
  EXPECT_TRUE(tm()->bombCam->Get<CameraController>()->Enabled());
  Fall(bots[1]);
  EXPECT_EQ(Killed(), "2");
  EXPECT_FALSE(tm()->Completed());
  Fall(bots[2]);
  EXPECT_EQ(Killed(), "3");
  EXPECT_TRUE(tm()->Completed()) << "the third kill";
  EXPECT_EQ(SlowMotions(trace), 1u);
  EXPECT_NEAR(fighter->LocalScale().x, 1 + 4 * TutorialManager::kGrowth, 1e-4f);
  auto* pc = fighter->Get<TutorialCharacter>();
  EXPECT_TRUE(pc->finished);
  EXPECT_FALSE(pc->Moving());
  EXPECT_EQ(tm()->textSequence[2]->GetInChildren<WorldText>()->text, "Awesome!");

  RunFor(0.9);
  EXPECT_FALSE(prefs.HasKey("Tutorial")) << "written a second after the cheer";
  // 0.9 s plus 0.2 s puts this at 1.1 s after the third kill, so the write must land between the
  // two checks.
  RunFor(0.2);
  EXPECT_EQ(prefs.GetInt("Tutorial", 0), 1);
  EXPECT_TRUE(tm()->tutorialCompletedPanel->ActiveSelf());
  EXPECT_FALSE(tm()->tutorialInGamePanel->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return gameLoads > 0; }, 5)) << "the completed panel's clip loads the game";
  // A second load would arrive late, so the test keeps running for a second after the first one.
  RunFor(1);
  EXPECT_EQ(gameLoads, 1);
}

// The last kill and the hand-over to the opponent in one step: one completion, one write, one
// load.
TEST_F(TutorialTest, TheTutorialCompletesOnceWhenTheLastKillAndTheHandOverMeet) {
  ToBombPhase();
  Object* enemy = engine->Create("EnemyAI", tm()->bombTutorialGO.Get());
  engine->Create("Model", enemy);
  tm()->enemyAI = enemy;
  std::vector<Object*> bots = BombBots();
  Fall(bots[0]);
  // With the close-up over, the next two falls count at once, so the third kill completes the
  // tutorial inside the Fall call.
  ASSERT_TRUE(RunUntil([&] { return !tm()->CloseUpPlaying(); }));
  Fall(bots[1]);
  Fall(bots[2]);
  // Straight after the last kill, with no frame between, so both routes to completion are under
  // way in the same step.
  tm()->SetBomber(false);
  tm()->BombTransfered();
  EXPECT_FALSE(tm()->playerBomb->ActiveSelf());
  EXPECT_TRUE(tm()->bombTransfered);
  ASSERT_TRUE(RunUntil([&] { return gameLoads > 0; }, 8));
  RunFor(1);
  // Counts the writes themselves: a second write of the same value would not show in GetInt.
  EXPECT_EQ(prefs.writes["Tutorial"], 1);
  EXPECT_EQ(gameLoads, 1);
  EXPECT_EQ(trace.Count({"\"obj\":\"tutorialCompletedPanel\"", "\"on\":true"}), 1u);
  EXPECT_FLOAT_EQ(engine->TimeScale(), 1.0f) << "the burst's slow motion does not outlast the tutorial";
}

TEST_F(TutorialTest, ATutorialLeftHalfWayWritesNothingAndStartsAgainFromItsBeginning) {
  Tap();
  Touch(tm()->playerOne.Get(), SafePunchBot());
  RunFor(2);
  engine->LoadScene(kTutorialScene);  // as a restart after the window was closed
  Frame();
  // The profile store outlives the scene load, so a missing key shows that the abandoned run wrote
  // nothing.
  EXPECT_FALSE(prefs.HasKey("Tutorial"));
  EXPECT_FALSE(tm()->tutorialStarted);
  EXPECT_FALSE(tm()->PunchPhaseOver());
  EXPECT_TRUE(tm()->tutorialPanel->ActiveSelf());
  // Time scale belongs to the engine rather than the scene, so a slowed value could carry over
  // into the restarted tutorial.
  EXPECT_FLOAT_EQ(engine->TimeScale(), 1.0f);
}

TEST_F(TutorialTest, ThePromptsTriggerShowsTextsOneAndZeroOnceForThePlayerOnly) {
  Tap();
  Object* cube = engine->FindByName("HitCube");
  ASSERT_NE(cube, nullptr);
  // The first argument receives the event, the second is what entered it. Here the cube reacts,
  // whereas in Fall it is the bot.
  Engine::DispatchTriggerEnter(cube, BombedPunchBots()[0]);
  EXPECT_FALSE(tm()->textSequence[0]->ActiveSelf()) << "a bot is no player";
  Engine::DispatchTriggerEnter(cube, tm()->playerOne.Get());
  EXPECT_TRUE(tm()->textSequence[0]->ActiveSelf());
  EXPECT_TRUE(tm()->textSequence[1]->ActiveSelf());
  // Hidden by hand so that a second showing would be visible; otherwise the text would still be on
  // from the first entry.
  tm()->textSequence[0]->SetActive(false);
  Engine::DispatchTriggerEnter(cube, tm()->playerOne.Get());
  EXPECT_FALSE(tm()->textSequence[0]->ActiveSelf()) << "once";
}

// A bound given the wrong way round (the bots' default x bound is 18 .. -0.3) still keeps a bot
// between its two values instead of pinning it to the first.
TEST_F(TutorialTest, BoundsKeepFightersBetweenTheirTwoValuesWhicheverWayRound) {
  struct Case {
    Vec2 bounds;
    // With bounds {18, -0.3} the lower limit is -0.3 and the upper 18: x = 5 stays, -4 moves to
    // -0.3 and 25 moves to 18. The last case gives the same limits in ascending order.
    float x, kept;
  } cases[] = {{{18, -0.3f}, 5, 5}, {{18, -0.3f}, -4, -0.3f}, {{18, -0.3f}, 25, 18}, {{-0.3f, 18}, 5, 5}};
  Object* bot = SafePunchBot();
  auto* ai = bot->Get<TutorialAI>();
  ai->clampPos = true;
  ai->zClamp = {-100, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ai->xClamp = c.bounds;
    bot->SetPosition({c.x, bot->Position().y, bot->Position().z});
    Frame();
    EXPECT_NEAR(bot->Position().x, c.kept, 1e-4f);
  }
}

TEST_F(TutorialTest, TheThreeDTextFacesAlongItsCamera) {
  ToBombPhase();
  Object* text = tm()->textSequence[2].Get();
  auto* look = text->Get<TutorialTextLookAtCam>();
  ASSERT_NE(look, nullptr);
  RunFor(0.5);
  // Both directions must nearly agree, within about 2.6 degrees: the text points the way its
  // camera looks, not towards the camera's position.
  EXPECT_GT(Dot(text->Forward(), look->cam->Forward()), 0.999f);
}

// The round's music from the start; the punch and the splash as effects while effects are on.
TEST_F(TutorialTest, TheMusicPlaysAndThePunchesAndSplashesSoundAsTheSettingsAllow) {
  for (int sfxOff : {0, 1}) {
    SCOPED_TRACE(sfxOff);
    // The stored value is an off switch: 0 leaves effects on, 1 silences them. It is set before
    // the load so the scene starts with it, and the music must play in both passes.
    prefs.SetInt("SFXStorer", sfxOff);
    trace.Clear();
    engine->LoadScene(kTutorialScene);
    Frame();
    EXPECT_EQ(trace.Count({"\"ev\":\"sound\"", "\"name\":\"BackgroundMusic2\"", "\"op\":\"play\""}), 1u);
    Tap();
    Touch(tm()->playerOne.Get(), BombedPunchBots()[0]);
    Fall(BombedPunchBots()[1]);
    // No frame runs between the punch, the fall and these counts, so all three sounds must start
    // inside the dispatched calls, SizeUp even before the close-up has counted the fall.
    size_t effects = sfxOff ? 0u : 1u;
    EXPECT_EQ(trace.Count({"\"ev\":\"sound\"", "\"name\":\"Hit\""}), effects);
    EXPECT_EQ(trace.Count({"\"ev\":\"sound\"", "\"name\":\"WaterSplash\""}), effects);
    EXPECT_EQ(trace.Count({"\"ev\":\"sound\"", "\"name\":\"SizeUp\""}), effects);
  }
}

// The built-in player takes a fresh profile through the tutorial and into the first match; a
// profile past the tutorial goes straight to the menu.
TEST(TutorialAutoplayRun, AFreshProfilePlaysTheTutorialThroughThenAMatch) {
  LogCapture quiet;
  for (uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    // Declared outside the inner block because the game writes to its sink: the trace must outlive
    // the game and still be readable afterwards.
    TraceCapture trace;
    {
      HeadlessGameConfig config;
      config.autoplay = true;
      config.trace = trace.sink;
      HeadlessGame game(seed, "sb_tutorial_autoplay", config);
      game.Start();
      // Unscaled time keeps slow motion from stretching the 150 s limit. Running out is not
      // reported here; the missing round start fails the assertion below instead.
      while (!trace.Count({"\"ev\":\"round\"", "\"op\":\"start\""}) && game.engine.GetTime().unscaledTime < 150)
        game.Frame();
    }
    auto tutorial = trace.TimeOf({"\"ev\":\"scene\"", "\"index\":2"});
    auto awesome = trace.TimeOf({"\"obj\":\"bombPrompt\"", "\"text\":\"Awesome!\""});
    auto done = trace.TimeOf({"\"ev\":\"pref\"", "\"key\":\"Tutorial\"", "\"value\":1"});
    auto game = trace.TimeOf({"\"ev\":\"scene\"", "\"index\":1"});
    auto round = trace.TimeOf({"\"ev\":\"round\"", "\"op\":\"start\""});
    // Each event must have been found before its time is dereferenced in the order checks.
    ASSERT_TRUE(tutorial && awesome && done && game && round);
    EXPECT_LT(*tutorial, *awesome);
    EXPECT_LT(*awesome, *done);
    EXPECT_LT(*done, *game);
    EXPECT_LT(*game, *round);
    EXPECT_EQ(trace.Count({"\"ev\":\"timescale\"", "\"value\":0.1"}), 1u);
  }
}

}  // namespace
}  // namespace sb::game::test
