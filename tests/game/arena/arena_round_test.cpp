// The arena director over a whole round: the field set-up, the timer and the end of the round,
// the player's steering, its losses and the return from the background.
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "tests/game/arena/arena_fixture.h"
#include "tests/game/fighters/steering_cases.h"

namespace sb::game::test {
namespace {

// Counts by playerState rather than IsBombed(), so the set-up test can check separately that the
// two agree. Each match adds 1.
int Bombed(const std::vector<PlayerController*>& list) {
  int n = 0;
  for (PlayerController* pc : list) n += pc->playerState == PlayersState::bombed;
  return n;
}

TEST_F(ArenaTest, FieldSetUpShowsSevenBotsAndBombsThreeOfThem) {
  Load(0);
  ASSERT_NE(lm(), nullptr);
  EXPECT_EQ(lm()->allBots.size(), 7u);
  for (PlayerController* b : bots()) EXPECT_FALSE(b->GetObject()->ActiveSelf()) << "bots wait for the toss";
  EXPECT_GE(lm()->wavepointsList.size(), 8u);
  StartRound(false);
  // The same seven bots that were hidden before the toss. The loop below checks each bot's status
  // against its bomb, so a change that updates only one of the two fails here.
  std::vector<PlayerController*> field = bots();
  for (PlayerController* b : field) {
    EXPECT_TRUE(b->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(b->IsBombed(), b->playerState == PlayersState::bombed) << "status and bomb change together";
  }
  // Seven bots give 7 / 2 = 3 bombers, rounded down. StartRound(false) leaves the player safe, so
  // the player is not one of them.
  EXPECT_EQ(Bombed(field), 3);
  EXPECT_EQ(player()->playerState, PlayersState::safe);
  EXPECT_FALSE(player()->IsBombed());
}

TEST_F(ArenaTest, TimerCountsDownThenSlowMotionEndsTheRoundAndTheSafePlayerWins) {
  Load(1);
  StartRound(false);
  double start = Now();
  EXPECT_EQ(Count({"\"ev\":\"text\"", "\"obj\":\"timerText\"", "\"text\":\"59\""}), 1u);
  lm()->blockMoves = true;  // nobody moves or meets: the timer runs on regardless
  Animator* pop = lm()->timerText->Parent()->Get<Animator>();
  ASSERT_NE(pop, nullptr);
  // The samples fall in the middle of a second, so a frame of drift cannot change the number
  // shown. With 59 at the start, the timer turns to 4 after 55 s and to 3 after 56 s; 55.5 s must
  // therefore still read 4.
  RunFor(55.5);
  EXPECT_EQ(lm()->SecondsLeft(), 4);
  EXPECT_NE(pop->CurrentState(), "Pop");
  RunFor(1.0);
  EXPECT_EQ(lm()->SecondsLeft(), 3);
  EXPECT_EQ(pop->CurrentState(), "Pop") << "the timer pops when it shows 3";
  RunFor(2.0);
  EXPECT_EQ(lm()->SecondsLeft(), 1);
  // Now 59.5 s in, half a second past the moment the timer should have written 0, so the trace
  // already holds that line.
  RunFor(1.0);
  auto zero = TimeOf({"\"obj\":\"timerText\"", "\"text\":\"0\""});
  ASSERT_TRUE(zero);
  EXPECT_NEAR(*zero - start, 59.0, 0.05);
  EXPECT_EQ(Count({"\"text\":\"3\"", "timerText"}), 1u);
  while (!lm()->completed && Now() - start < 70) Frame();
  // The loop above gives up 70 s after the start, so a round that never ends fails here instead of
  // hanging the test.
  ASSERT_TRUE(lm()->completed);
  auto slow = TimeOf({"\"ev\":\"timescale\"", "\"value\":0.2"});
  ASSERT_TRUE(slow);
  EXPECT_NEAR(*slow - *zero, 1.0, 0.05);
  auto end = TimeOf({"\"ev\":\"round\"", "\"op\":\"end\""});
  ASSERT_TRUE(end);
  // The sum of the stages: 59 s down to zero, 1 s until the slow motion, then 2.5 s more on the
  // trace's clock, 62.5 s in all.
  EXPECT_NEAR(*end - start, 62.5, 0.1);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "\"op\":\"end\"", "\"won\":true"}), 1u);
  RunFor(0.5);
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Explode\""}), 3u) << "one burst per bombed bot";
  EXPECT_EQ(engine->TimeScale(), 1.0f);
  EXPECT_TRUE(player()->GetObject()->ActiveSelf()) << "the safe player stays and dances";
  EXPECT_TRUE(player()->anim->GetBool("Won"));
  // Only 0.5 s after the win, so the panel must still be hidden. The next 0.6 s takes it to 1.1 s,
  // just past the one-second delay.
  EXPECT_FALSE(gm()->levelCompletePanel->ActiveSelf());
  RunFor(0.6);
  EXPECT_TRUE(gm()->levelCompletePanel->ActiveSelf()) << "the level-complete panel 1 s after the win";
  EXPECT_FALSE(gm()->levelFailedPanel->ActiveSelf());
}

TEST_F(ArenaTest, EndOfRoundBurstsExactlyTheFightersBombedAtThatMoment) {
  Load(2);
  StartRound(true);
  lm()->blockMoves = true;  // nobody moves or meets: the statuses stay as set below
  std::vector<PlayerController*> field = bots();
  ASSERT_EQ(field.size(), 7u);
  // Everyone shows in the lists; then two statuses flip just before the end, faster than the
  // lists' once-a-second upkeep.
  lm()->ModifyLists();
  PlayerController* turnedSafe = nullptr;
  PlayerController* turnedBombed = nullptr;
  for (PlayerController* b : field) {
    // The first bombed bot and the first safe bot are taken. The two tests exclude each other, so
    // one bot can never fill both roles.
    if (!turnedSafe && b->playerState == PlayersState::bombed) turnedSafe = b;
    else if (!turnedBombed && b->playerState == PlayersState::safe) turnedBombed = b;
  }
  ASSERT_TRUE(turnedSafe && turnedBombed);
  turnedSafe->SetThisBomber(false);
  turnedBombed->SetThisBomber(true);
  player()->SetThisBomber(false);  // the bombed player passed its bomb at the last moment
  // Proves that the lists are out of date: the player is safe by now but still stands in bombList.
  // Without this the test could pass even if the end of the round burst whoever the lists name.
  ASSERT_TRUE(ListHas(lm()->bombList, player()->GetObject()));
  lm()->LevelCompleted();
  EXPECT_TRUE(turnedSafe->GetObject()->ActiveSelf()) << "safe now: it does not burst";
  EXPECT_FALSE(turnedBombed->GetObject()->ActiveSelf()) << "bombed now: it bursts";
  EXPECT_TRUE(player()->GetObject()->ActiveSelf()) << "a safe player never bursts";
  EXPECT_TRUE(lm()->playerWon);
  Frame();
  // Three bots were bombed; one turned safe and another turned bombed, 3 - 1 + 1 = 3. The player
  // started bombed but no longer counts.
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Explode\""}), 3u);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "\"won\":true"}), 1u);
}

TEST_F(ArenaTest, ABombedPlayerAtTheEndBurstsAndTheFailedPanelShowsAtOnce) {
  Load(0);
  StartRound(true);
  lm()->blockMoves = true;
  lm()->LevelCompleted();
  EXPECT_FALSE(player()->GetObject()->ActiveSelf());
  // Checked straight after LevelCompleted, with no frame in between: the loss shows its panel
  // within the call, while a win waits a second.
  EXPECT_TRUE(gm()->levelFailedPanel->ActiveSelf());
  EXPECT_FALSE(lm()->playerWon);
  Frame();
  EXPECT_EQ(Count({"\"ev\":\"round\"", "\"won\":false"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Explode\""}), 4u) << "the player and three bots";
}

TEST_F(ArenaTest, ALostRoundStaysLost) {
  Load(0);
  StartRound(false);
  Object* water = engine->FindWithTag("OceanBed");
  ASSERT_NE(water, nullptr);
  Engine::DispatchTriggerEnter(player()->GetObject(), water);
  Engine::DispatchTriggerEnter(player()->GetObject(), water);  // a second volume in the same step
  EXPECT_TRUE(lm()->playerLost);
  RunFor(0.6);
  EXPECT_EQ(engine->TimeScale(), 0.0f);
  EXPECT_TRUE(gm()->levelFailedPanel->ActiveSelf());
  // Focus away and back: the round does not resume.
  engine->DispatchFocus(false);
  engine->DispatchFocus(true);
  EXPECT_EQ(engine->TimeScale(), 0.0f);
  // Nothing can end it as a win or start it again.
  lm()->LevelCompleted();
  // Asks for normal speed directly. The request must be ignored after a loss, so the scale stays
  // at 0.
  lm()->SetRoundTimeScale(1);
  EXPECT_EQ(engine->TimeScale(), 0.0f);
  EXPECT_FALSE(lm()->completed);
  // Gives a delayed second ending or a repeated splash time to reach the trace before the counts
  // below.
  RunFor(1.0);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "\"op\":\"end\""}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "\"won\":true"}), 0u);
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"WaterSplash\""}), 1u) << "the loss runs once";
}

TEST_F(ArenaTest, ThePlayerRunsAheadAndTurnsToEveryStickOutsideTheDeadZone) {
  // The shared steering cases get three callbacks: build a round and return the fighter to steer,
  // run for some seconds, and tear the scene down. The test framework calls TearDown again after
  // the test, so it has to tolerate a second call.
  ExpectSteeringTable(
      [this] {
        Load(0);
        StartRound(false);
        for (PlayerController* b : bots()) b->Obj().SetActive(false);  // nothing in the way
        return player()->GetObject();
      },
      [this](double s) { RunFor(s); }, [this] { TearDown(); });
}

// A player who does not steer at first still gets a few seconds of floor ahead on every arena
// (the square's pool once lay three units ahead of its start).
TEST_F(ArenaTest, AnUnsteeredPlayerStaysOnTheFloorForItsFirstSeconds) {
  for (int shape : {0, 1, 2}) {
    Load(shape);
    StartRound(false);
    for (PlayerController* b : bots()) b->Obj().SetActive(false);  // nothing in the way
    RunFor(1.5);
    EXPECT_FALSE(lm()->playerLost) << "shape " << shape;
    // Also catches a player who is already falling but has not reached the water, which playerLost
    // alone would miss.
    EXPECT_GT(player()->GetObject()->Position().y, -0.2f) << "shape " << shape;
    TearDown();
  }
}

TEST_F(ArenaTest, FountainThrowsThePlayerAndItLosesHalfASecondLater) {
  Load(0);
  StartRound(false);
  Object* fountain = engine->FindWithTag("Fountain");
  ASSERT_NE(fountain, nullptr);
  Engine::DispatchTriggerEnter(player()->GetObject(), fountain);
  EXPECT_TRUE(player()->dodging);
  EXPECT_NEAR(player()->rb->Velocity().y, lm()->dodgeForce, 0.5f);
  // The two waits bracket the delay: no loss yet at 0.3 s, a loss by 0.6 s.
  RunFor(0.3);
  EXPECT_FALSE(lm()->playerLost);
  RunFor(0.3);
  EXPECT_TRUE(lm()->playerLost);
}

TEST_F(ArenaTest, ReturnFromTheBackgroundByAbsence) {
  struct Case {
    double away;
    float scaleAfter;
    bool failed;
    // The columns work together. An absence of 6.9 s gives a time scale of 6.9 + 1 = 7.9 and
    // multiplies the player's speed by 6.9. At 7.0 s the round is lost instead: the scale is 0 and
    // the speed unchanged. No absence changes nothing.
    float speedFactor;
  } cases[] = {{6.9, 7.9f, false, 6.9f}, {7.0, 0.0f, true, 1.0f}, {0.0, 1.0f, false, 1.0f}};
  for (const Case& c : cases) {
    Load(0);
    StartRound(false);
    // Everyone barely moves, so the sped-up second cannot carry anybody into the water.
    player()->moveSpeed = 0.01f;
    for (PlayerController* b : bots()) b->nav->speed = 0.01f;
    // Read after the slowdown, so the factor applies to 0.01: 6.9 s away should give 0.069, far
    // enough from 0.01 for the 1e-3 tolerance to tell them apart.
    float speed = player()->moveSpeed;
    engine->DispatchFocus(false);
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    // Moves the clock on without running a frame, so the game sees the absence only when focus
    // returns.
    clock += c.away;
    engine->DispatchFocus(true);
    EXPECT_NEAR(engine->TimeScale(), c.scaleAfter, 1e-4) << c.away;
    EXPECT_EQ(gm()->levelFailedPanel->ActiveSelf(), c.failed) << c.away;
    EXPECT_NEAR(player()->moveSpeed, speed * c.speedFactor, 1e-3) << c.away;
    // A failed round stays frozen at scale 0, so there is no return to normal speed to check.
    if (!c.failed) {
      RunFor(0.5);  // more than one second of game time at the catch-up's scale
      EXPECT_NEAR(engine->TimeScale(), 1.0f, 1e-4) << c.away;
      EXPECT_NEAR(player()->moveSpeed, speed, 1e-3) << c.away;
    }
    TearDown();
  }
}

TEST_F(ArenaTest, BotGrowthPicksLiveBotsAndStopsWhenNoneAreLeft) {
  Load(1);
  StartRound(false);
  std::vector<Vec3> before;
  for (PlayerController* b : bots()) before.push_back(b->Obj().LocalScale());
  lm()->blockMoves = true;
  RunFor(12);
  int grown = 0;
  // The scales are compared by index, which needs the same bots in the same order as in the first
  // reading. Blocking the moves keeps them from walking into the water and dropping out of the
  // list.
  std::vector<PlayerController*> now = bots();
  for (size_t i = 0; i < now.size(); ++i) grown += now[i]->Obj().LocalScale().y > before[i].y + 1e-4f;
  EXPECT_GE(grown, 1);
  for (PlayerController* b : bots()) engine->Destroy(b->GetObject());
  // Lets a frame pass after the destruction before asking for a bot; -1 then means there is none
  // to pick.
  Frame();
  EXPECT_EQ(lm()->GetRandomAliveBotInt(), -1);
}

TEST_F(ArenaTest, UntouchedGroundBombPulsesAndTheNextOneComesOnAnotherWavepoint) {
  Load(0);
  StartRound(false);
  lm()->blockMoves = true;
  // Nobody stands on a wavepoint: the bomb is left alone.
  for (PlayerController* b : bots()) b->GetObject()->SetActive(false);
  lm()->BringBomb();
  RunFor(0.55);
  std::vector<BomberScript*> bombs = engine->FindComponents<BomberScript>();
  ASSERT_EQ(bombs.size(), 1u);
  // A Ref rather than a plain pointer, because it turns false once the bomb is destroyed and can
  // still be tested then.
  Ref<BomberScript> first = bombs[0];
  Vec3 where = first->Obj().Position();
  Vec3 p0 = player()->Obj().Position();
  RunFor(1.0);
  EXPECT_TRUE(first);
  // The bomb is looked at 0.55 s, 1.55 s and 3.65 s after BringBomb: present at the first two,
  // gone at the third. Another half second leaves time for its successor to appear.
  RunFor(2.1);
  EXPECT_FALSE(first) << "gone after six pulses";
  EXPECT_TRUE(Approx(player()->Obj().Position(), p0, 1e-3f)) << "a bomb going off by itself moves nobody";
  RunFor(0.5);
  bombs = engine->FindComponents<BomberScript>();
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_FALSE(Approx(bombs[0]->Obj().Position(), where, 1e-3f));
}

}  // namespace
}  // namespace sb::game::test

namespace sb::game::test {
namespace {

TEST(ArenaAvatars, StockAvatarsComeFromTheGeneratedModelsWithTheirClips) {
  // The models are generated separately, so a checkout without them skips the test instead of
  // failing it.
  if (!Files::Exists(Paths::Assets() + "/Models/Avatars/Avatar0.glb")) GTEST_SKIP() << "avatar models not generated";
  Engine engine(1);
  Log::Of(engine).SetToStderr(false);
  Object* holderObj = fighters::BuildAvatarHolder(engine, 8, true);
  auto* holder = holderObj->Get<AvatarHolder>();
  ASSERT_EQ(holder->avatarPrefabs.size(), 8u);
  EXPECT_TRUE(holder->avatarPrefabs[0]) << "the player's stock avatar is made with the holder";
  for (int i = 0; i < 8; ++i) {
    ObjRef p = holder->Prefab(i);
    ASSERT_TRUE(p);
    // Asking twice must return the same object; a second build would give a different pointer.
    EXPECT_EQ(holder->Prefab(i), p.Get()) << "made once";
    EXPECT_FALSE(fighters::ClipsOf(p.Get()).empty()) << p->Name();
    auto* ac = p->Get<AvatarComponents>();
    ASSERT_NE(ac, nullptr);
    // Guards the index below: with fewer than two children, ChildCount() - 2 would not name a
    // valid child.
    ASSERT_GE(p->ChildCount(), 2u);
    EXPECT_EQ(p->Child(p->ChildCount() - 2), ac->bombGO.Get()) << "the bomb is the second-to-last child";
    Animator* anim = p->GetInChildren<Animator>(true);
    ASSERT_NE(anim, nullptr);
    // Each listed state must exist on every one of the eight avatars, so a model exported without
    // one of these clips is named in the failure.
    for (const char* state : {"Idle", "IdleB", "Run", "RunB", "Attack", "AttackB", "Dance", "Dance4"})
      EXPECT_TRUE(anim->HasState(state)) << state;
  }
}

}  // namespace
}  // namespace sb::game::test
