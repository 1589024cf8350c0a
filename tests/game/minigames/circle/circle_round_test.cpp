// Circle of immunity, the round: the clock, the leader and its crown, the player's place and the
// two ends of the round, the respawn countdown and the HUD's circle layout.
#include <algorithm>

#include "engine/nav/nav.h"
#include "game/minigames/common/round_two_stage.h"
#include "game/fighters/arena_camera.h"
#include "game/scenes/scenes.h"
#include "tests/game/scenes/game_scene_fixture.h"
#include "tests/game/minigames/circle/circle_fixture.h"

namespace sb::game::test {
namespace {

// ---- the place table ----------------------------------------------------------------------

TEST(CirclePlace, ThePlayersPlaceComesFromItsOwnPointsOrTheLead) {
  // Places count from 0, the lead, to 7. Without the lead a place depends on the player's own
  // points alone: under 6 gives 7, then 6 to 8, 9 to 11, 12 to 14 and 15 to 17 each gain one
  // place, 18 and 19 give 2, and 20 or more give 1. The rows include the edges of these bands.
  struct Case {
    bool leads;
    int points;
    int place;
  } cases[] = {{true, 3, 0},   {true, 0, 0},   {false, 0, 7},  {false, 5, 7},  {false, 6, 6},
               {false, 8, 6},  {false, 9, 5},  {false, 11, 5}, {false, 12, 4}, {false, 14, 4},
               {false, 15, 3}, {false, 17, 3}, {false, 18, 2}, {false, 19, 2}, {false, 20, 1},
               {false, 25, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(circle::PlaceIndex(c.leads, c.points), c.place) << c.leads << " " << c.points;
}

// ---- the clock ------------------------------------------------------------------------------

TEST_F(CircleTest, TheClockShows29AtOnceAnd0ForTheLastSecondAndEndsThirtySecondsAfterTheArenaShows) {
  Load();
  // The arena is shown without starting play, which Start would do as well, so that the two
  // moments can lie 8 s apart.
  ASSERT_TRUE(minigames::ShowStageArena(*engine, size_t(RoundTwoIndexOf(GameType::circleOfImmunity)), kDt, kDt));
  double shown = Now();
  EXPECT_EQ(TextOf(hud()->timerTxt), "29");
  // Play starts late (the countdown of the other panels): the clock does not wait for it.
  RunFor(8);
  lm()->startGame = true;
  double zeroAt = -1;
  // A clock that waited for startGame would end at 38 s, still within this limit of 40, and would
  // fail on the time below rather than by running out of the loop.
  while (!lm()->levelCompleted && Now() < shown + 40) {
    Frame();
    // The -1 marks "not seen yet", so the first frame that reads 0 is kept and later ones are
    // ignored. Thirty readings from 29 down to 0, a second each, put that frame at 29 s and the
    // end at 30 s.
    if (zeroAt < 0 && TextOf(hud()->timerTxt) == "0") zeroAt = Now();
  }
  EXPECT_NEAR(zeroAt - shown, 29, 0.05);
  EXPECT_NEAR(Now() - shown, 30, 0.05);
  EXPECT_EQ(TextOf(hud()->timerTxt), "0");
  EXPECT_EQ(Count({"\"round\"", "\"circleOfImmunity\"", "\"op\":\"end\""}), 1u);
}

// ---- the leader and the crown ---------------------------------------------------------------

TEST_F(CircleTest, OnlyStrictlyMorePointsTakeTheLeadAndTheCrownFollowsTheLeader) {
  Load();
  Start();
  // The local name hides the fixture's bots() for the rest of the test, hence the this->.
  auto bots = this->bots();
  ASSERT_GE(bots.size(), 2u);
  ASSERT_TRUE(lm()->winnerGO) << "somebody leads from the first frame, with 0 points";
  GivePoints(bots[0], 4);
  EXPECT_EQ(lm()->winnerGO.Get(), bots[0]->GetObject());
  EXPECT_EQ(TextOf(hud()->topPlayerTxt), bots[0]->playerName);
  EXPECT_EQ(TextOf(hud()->topPlayerPoints), "4");
  GivePoints(bots[1], 4);
  EXPECT_EQ(lm()->winnerGO.Get(), bots[0]->GetObject()) << "a tie leaves the crown where it is";
  GivePoints(player(), 5);
  Frame();  // the crown moves after the frame's offers
  EXPECT_EQ(lm()->winnerGO.Get(), player()->GetObject());
  EXPECT_EQ(TextOf(hud()->topPlayerTxt), "You") << "the player's display name, You for none";
  EXPECT_EQ(TextOf(hud()->playerPointsTxt), "Your Score: 5");
  Object* crown = lm()->crownGO.Get();
  EXPECT_EQ(crown->Parent(), player()->GetObject());
  EXPECT_TRUE(crown->ActiveSelf());
  // The yaw is read relative to the parent, so a turn of the leader itself can't pass for the
  // crown's spin.
  float yaw = crown->LocalEuler().y;
  RunFor(0.5);
  EXPECT_NE(crown->LocalEuler().y, yaw) << "the crown turns";

  // Once the clock is out nobody takes the lead, and the crown hides.
  lm()->EndOfRound();
  GivePoints(bots[1], 30);
  EXPECT_EQ(lm()->winnerGO.Get(), player()->GetObject());
  EXPECT_EQ(lm()->winnerPoints, 5);
  EXPECT_EQ(lm()->winnerName, "You");
  EXPECT_FALSE(crown->ActiveSelf());
}

// ---- the end of the round -------------------------------------------------------------------

TEST_F(CircleTest, FifthPlaceCompletesTheRoundAndSomeBotsDanceOff) {
  Load();
  Start();
  // The bot has to lead: with the lead the player would be in place 0 whatever its points. At 12
  // points without it the place is 4, the fifth when counted from 1.
  GivePoints(bots()[0], 30);
  GivePoints(player(), 12);
  EXPECT_EQ(lm()->GetPlayerRank(), 4);
  lm()->EndOfRound();
  EXPECT_TRUE(Shown(gm()->levelCompletePanelCircleOfImmunity));
  EXPECT_FALSE(Shown(gm()->inGamePanelRoundTwo));
  EXPECT_FALSE(Shown(gm()->dynamicJoystickRoundTwo));
  EXPECT_TRUE(lm()->completed);
  EXPECT_TRUE(gm()->toAnimate);
  EXPECT_FALSE(player()->Obj().ActiveSelf());
  EXPECT_EQ(Count({"\"round\"", "\"circleOfImmunity\"", "\"op\":\"end\"", "\"won\":true"}), 1u);
  // The win panel appears at once, but the failed panel comes half a second after a loss, so this
  // waits past that delay before ruling it out.
  RunFor(1.05);
  EXPECT_FALSE(Shown(gm()->levelFailedPanel));
}

TEST_F(CircleTest, TheEndHidesOneToFourBotsWhateverTheFieldAndEveryBotDances) {
  for (int count : {0, 1, 7}) {
    SCOPED_TRACE(count);
    CircleStageOptions o;
    o.bots = count;
    Load(o, 11 + uint64_t(count));
    Start();
    GivePoints(player(), 1);  // the only scorer: it leads
    lm()->EndOfRound();
    auto all = bots();
    int hidden = int(std::count_if(all.begin(), all.end(), [](auto* b) { return !b->Obj().ActiveSelf(); }));
    // The bounds shrink with the field: no bots give 0 to 0, one bot gives exactly 1, and seven
    // bots give 1 to 4.
    EXPECT_GE(hidden, std::min(count, 1));
    EXPECT_LE(hidden, std::min(count, 4));
    for (auto* b : all) {
      ASSERT_TRUE(b->anim);
      bool dances = false;
      for (const char* d : {"Won", "Won0", "Won1", "Won2", "Won3", "Won4"}) dances = dances || b->anim->GetBool(d);
      EXPECT_TRUE(dances);
    }
    EXPECT_TRUE(Shown(gm()->levelCompletePanelCircleOfImmunity));
    // Ends this pass's stage before the next Load. GoogleTest calls TearDown once more after the
    // body, so it has to stand being called twice in a row.
    TearDown();
  }
}

TEST_F(CircleTest, SixthPlaceOrLowerLosesWithTheScoreAndALosingPlaceOnThePanel) {
  // The number on the panel is the place plus one: 11 points give place 5 and #6, 8 points give 6
  // and #7, 2 points give 7 and #8.
  struct Case {
    int points;
    const char* shown;
  } cases[] = {{11, "You Are #6"}, {8, "You Are #7"}, {2, "You Are #8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Load();
    Start();
    GivePoints(bots()[0], 30);
    GivePoints(player(), c.points);
    lm()->EndOfRound();
    EXPECT_FALSE(Shown(gm()->levelFailedPanel)) << "half a second later";
    RunFor(0.55);
    EXPECT_TRUE(Shown(gm()->levelFailedPanel));
    EXPECT_FALSE(Shown(gm()->inGamePanelRoundTwo));
    EXPECT_EQ(engine->TimeScale(), 0);
    EXPECT_EQ(TextOf(lf()->scoreText), "Your Score: " + std::to_string(c.points));
    EXPECT_EQ(TextOf(lf()->rankText), c.shown);
    EXPECT_FALSE(Shown(gm()->levelCompletePanelCircleOfImmunity));
    EXPECT_EQ(Count({"\"round\"", "\"circleOfImmunity\"", "\"op\":\"end\"", "\"won\":false"}), 1u);
    TearDown();
  }
}

TEST_F(CircleTest, FallingOutOfTheWorldLosesWithALosingPlaceEvenWhileLeading) {
  Load();
  Start();
  GivePoints(player(), 3);
  ASSERT_EQ(lm()->GetPlayerRank(), 0);
  player()->Obj().SetPosition({0, -200, 0});
  player()->DistanceCheck();
  RunFor(0.55);
  EXPECT_TRUE(Shown(gm()->levelFailedPanel));
  // #6 is the first losing place. It is neither the #1 of the lead the player held nor the #8 that
  // 3 points without the lead would give.
  EXPECT_EQ(TextOf(lf()->rankText), "You Are #6");
  // The clock's end changes nothing afterwards.
  lm()->EndOfRound();
  EXPECT_FALSE(Shown(gm()->levelCompletePanelCircleOfImmunity));
  EXPECT_EQ(Count({"\"round\"", "\"circleOfImmunity\"", "\"op\":\"end\""}), 1u);
}

// ---- the water and the respawn countdown ----------------------------------------------------

TEST_F(CircleTest, ThePlayerInTheWaterComesBackAtItsStartAfterTheCountdownReadyToPunch) {
  Load();
  Start();
  PlayerControllerRoundFive* p = player();
  Vec3 start = p->startPosition;
  auto* cc = lm()->levelCam->Get<CameraController>();
  p->Obj().SetPosition({6, 0.05f, 6});
  // Bumped just before the fall: its punch and cool-down timers are running.
  Collide(p, bots()[0]);
  // Makes sure the cool-down is running, or the check at the end that it is off would say nothing.
  // No frame runs between the bump and the fall, so the timers are still pending when the player
  // goes inactive.
  ASSERT_TRUE(p->resetBool);
  FallIn(p);
  EXPECT_FALSE(p->Obj().ActiveSelf());
  EXPECT_FALSE(cc->Enabled());
  ASSERT_TRUE(Shown(hud()->respawningImageGO));
  Frame();
  EXPECT_EQ(TextOf(hud()->respawningTxt), "Respawning In\n\n3");
  RunFor(1.5);
  // The text shows the seconds left rounded up: just under 1.5 s left reads as 2. After 1.6 s
  // more, past 3 s in all, the player is back.
  EXPECT_EQ(TextOf(hud()->respawningTxt), "Respawning In\n\n2");
  RunFor(1.6);
  EXPECT_TRUE(p->Obj().ActiveSelf());
  EXPECT_FALSE(Shown(hud()->respawningImageGO));
  EXPECT_TRUE(cc->Enabled());
  EXPECT_NEAR((p->Obj().Position() - start).Length(), 0, 0.2f);
  EXPECT_TRUE(p->anim->GetBool("Run"));
  EXPECT_TRUE(p->canPunch);
  EXPECT_FALSE(p->stunned);
  EXPECT_FALSE(p->resetBool) << "bumps count again after a respawn";
  EXPECT_FALSE(lm()->result.Decided()) << "the water costs time, not the round";
}

TEST_F(CircleTest, TheRoundEndsWhileThePlayerRespawnsAndTheCountdownNeverBringsItBack) {
  for (bool leads : {true, false}) {
    SCOPED_TRACE(leads);
    Load();
    Start();
    if (!leads) GivePoints(bots()[0], 30);
    GivePoints(player(), leads ? 31 : 4);
    FallIn(player());
    RunFor(1);
    // One second of the three-second countdown has passed. The 3 s run afterwards exceed the two
    // that were left, and also the half second before the failed panel.
    lm()->EndOfRound();
    RunFor(3);
    EXPECT_FALSE(player()->Obj().ActiveSelf());
    EXPECT_FALSE(Shown(hud()->respawningImageGO));
    EXPECT_EQ(Shown(gm()->levelCompletePanelCircleOfImmunity), leads);
    EXPECT_EQ(Shown(gm()->levelFailedPanel), !leads);
    EXPECT_EQ(Count({"\"round\"", "\"circleOfImmunity\"", "\"op\":\"end\""}), 1u);
    TearDown();
  }
}

// ---- the arena's start ----------------------------------------------------------------------

TEST_F(CircleTest, TheArenaBuildsItsNavigationOnceAndShowsTheCircleLayout) {
  Load();
  Start();
  RunFor(0.5);
  auto* surface = lm()->navSurface->Get<NavSurface>();
  EXPECT_EQ(surface->BuildCount(), 1) << "one build for eight fighters";
  Object* panel = gm()->inGamePanelRoundTwo.Get();
  // The two layouts are told apart by child index, 0 for the kill counter and 1 for the circle's
  // group, so the order of the panel's children matters.
  EXPECT_FALSE(panel->Child(0)->ActiveSelf()) << "the kill counter makes way";
  EXPECT_TRUE(panel->Child(1)->ActiveSelf());
  EXPECT_EQ(panel->Child(1)->Name(), "CircleHud");
  for (auto* b : bots()) EXPECT_TRUE(b->Obj().ActiveSelf()) << "every bot arrived";
  EXPECT_EQ(Count({"\"round\"", "\"circleOfImmunity\"", "\"op\":\"start\""}), 1u);
}

// The game scene's round-two HUD carries the circle's group as its second child, after the kill
// counter, with every text the circle writes.
using CircleGameSceneTest = GameSceneTest;

TEST_F(CircleGameSceneTest, TheRoundTwoHudHasTheCircleLayoutSecond) {
  LoadGame();
  Frame();
  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm && gm->inGamePanelRoundTwo);
  Object* panel = gm->inGamePanelRoundTwo.Get();
  EXPECT_EQ(panel->Child(0)->Name(), "KillsBadge");
  EXPECT_EQ(panel->Child(1)->Name(), "CircleHud");
  EXPECT_FALSE(panel->Child(1)->ActiveSelf()) << "hidden in every other game";
  auto* hud = panel->Get<InGamePanelController>();
  // Each reference is tested before it is followed, so an unset text fails the check instead of
  // crashing the test.
  for (const ObjRef* o : {&hud->playerPointsTxt, &hud->topPlayerTxt, &hud->topPlayerPoints, &hud->respawningTxt})
    EXPECT_TRUE(*o && (*o)->IsChildOf(panel->Child(1)));
  ASSERT_TRUE(hud->respawningImageGO);
  EXPECT_EQ(hud->respawningTxt->Parent(), hud->respawningImageGO.Get()) << "the card's first child";
  EXPECT_TRUE(gm->roundTwoDirectors[size_t(RoundTwoIndexOf(GameType::circleOfImmunity))]);
}

}  // namespace
}  // namespace sb::game::test
