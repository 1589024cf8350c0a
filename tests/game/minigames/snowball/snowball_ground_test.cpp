// Snowball: the director's falling ground and the end of the round, and the snowballs' rules
// (size duels, hits, the water, the growth cap), with contacts injected.
#include <algorithm>

#include "engine/physics/physics.h"
#include "tests/game/minigames/snowball/snowball_fixture.h"

namespace sb::game::test {
namespace {

// ---- the falling ground ----------------------------------------------------------------------

// One drop order of `count` pieces (the first pieces of the grid), so the draw has no choice.
std::vector<Object*> UseSequenceOf(LevelManagerRoundThree& lm, size_t count) {
  LevelManagerRoundThree::Sequence seq;
  std::vector<Object*> pieces;
  for (size_t i = 0; i < count; ++i) {
    seq.sequences.push_back(lm.groundPieces[i]);
    pieces.push_back(lm.groundPieces[i].Get());
  }
  // Replaces the whole table of orders. The tests call this between Load() and Start(), so the
  // order is in place before play begins.
  lm.fallSequence = {seq};
  return pieces;
}

TEST_F(SnowballTest, PiecesBlinkThenDropInTheirOrderAndASingleDropsNothing) {
  struct Case {
    size_t pieces;
    size_t dropped;
  } cases[] = {{3, 3}, {2, 2}, {1, 0}};
  for (const Case& c : cases) {
    Load();
    std::vector<Object*> pieces = UseSequenceOf(*lm(), c.pieces);
    // References rather than pointers, because a dropped piece is destroyed during the run; an
    // empty reference then counts as dropped.
    std::vector<ObjRef> refs(pieces.begin(), pieces.end());
    Start();
    double play = Now();
    // -1 marks something that has not happened, and only the first frame of each event is kept.
    std::vector<double> blink(refs.size(), -1), drop(refs.size(), -1);
    // Long enough for three pieces: 4 s before the first blink, then for each piece 3 s of
    // blinking and up to 3 s of pause, with half a second to spare, 23.5 s in all.
    while (Now() - play < 4 + 3 * 6.5) {
      Frame();
      for (size_t i = 0; i < refs.size(); ++i) {
        if (blink[i] < 0 && refs[i] && Alerting(refs[i].Get(), *lm())) blink[i] = Now() - play;
        if (drop[i] < 0 && Dropped(refs[i].Get())) drop[i] = Now() - play;
      }
    }
    size_t dropped = size_t(std::count_if(drop.begin(), drop.end(), [](double t) { return t >= 0; }));
    EXPECT_EQ(dropped, c.dropped) << c.pieces << " pieces";
    if (c.dropped == 0) {
      EXPECT_LT(blink[0], 0) << "a single piece does not even blink";
      continue;
    }
    EXPECT_NEAR(blink[0], 4.0, 0.05) << "the first piece blinks 4 s after play begins";
    for (size_t i = 0; i < refs.size(); ++i) {
      EXPECT_NEAR(drop[i] - blink[i], 3.0, 0.05) << "piece " << i << " drops 3 s after its blink starts";
      if (i > 0) {
        // The next piece waits 0.5 to 3 s after the one before it has dropped. With a first blink
        // at 4 s and a drop at 7 s, the second blink starts between 7.5 and 10 s. The 0.05 covers
        // sampling once a frame.
        EXPECT_GE(blink[i] - drop[i - 1], 0.5 - 0.05);
        EXPECT_LE(blink[i] - drop[i - 1], 3.0 + 0.05);
      }
    }
  }
}

TEST_F(SnowballTest, ADroppedPieceFallsAwayWithItsWavepointsAndRebuildsNavigationOnce) {
  Load();
  Object* piece = UseSequenceOf(*lm(), 2).front();
  // A piece and its wavepoint share the end of their names: what follows the first six characters
  // of the piece's name.
  Object* own = piece->Find("Wavepoint" + piece->Name().substr(6));
  ASSERT_NE(own, nullptr);
  size_t points = lm()->wavepoints.size();
  Start();
  // Taken after Start(), so builds made while setting up do not count against the drop.
  int builds = lm()->NavigationBuilds();
  // A bot walking to the piece's wavepoint.
  PlayerControllerRoundThree* walker = bots().front();
  // Stops at 6.9 s, just short of the drop at 7 s. Setting the target this late leaves the bot
  // little time to choose another by itself, so the change seen at 7.1 s comes from the drop.
  RunFor(4 + 3 - 0.1);
  walker->target = own;
  ObjRef ref = piece;
  RunFor(0.2);
  ASSERT_TRUE(ref);
  EXPECT_EQ(piece->Layer(), 0) << "no longer walkable ground";
  EXPECT_TRUE(piece->Get<MeshCollider>()->IsTrigger()) << "fighters on it fall through";
  EXPECT_TRUE(piece->Get<MeshCollider>()->Convex());
  ASSERT_NE(piece->Get<RigidBody>(), nullptr);
  EXPECT_EQ(lm()->wavepoints.size(), points - 1);
  EXPECT_EQ(std::count(lm()->wavepoints.begin(), lm()->wavepoints.end(), ObjRef(own)), 0);
  EXPECT_NE(walker->target.Get(), own) << "a bot never walks on to a wavepoint that fell";
  EXPECT_EQ(lm()->NavigationBuilds(), builds + 1) << "one rebuild for the drop, none per frame";
  RunFor(1);
  EXPECT_EQ(lm()->NavigationBuilds(), builds + 1);
  EXPECT_LT(piece->Position().y, -0.5f) << "it falls under gravity";
  // Now 10.1 s into play, 3.1 s after the drop.
  RunFor(2);
  EXPECT_FALSE(ref) << "gone 3 s after the drop";
  // Targets only from what is left, for the rest of the round.
  for (int i = 0; i < 200; ++i) {
    // The choice is repeated 200 times, so a fallen wavepoint still among the candidates would be
    // very likely to come up.
    walker->SetNewTargetEnemy();
    ASSERT_NE(walker->target.Get(), own);
  }
}

TEST_F(SnowballTest, TheRoundsEndStopsTheGroundRestoresABlinkingPieceAndClearsSnowballs) {
  Load();
  std::vector<Object*> pieces = UseSequenceOf(*lm(), 3);
  auto* r = pieces[0]->Get<MeshRenderer>();
  Start();
  // Read before the first blink at 4 s, while the piece still has its own look.
  Color own = r->GetColor();
  // 0.3 s into the first piece's 3 s of blinking, so the round ends with a piece half way through
  // it.
  RunFor(4.3);
  ASSERT_TRUE(Alerting(pieces[0], *lm())) << "blinking";
  BombControllerRoundThree* loose = Ball(0.8f);
  ObjRef looseRef = loose->GetObject();
  // Made directly, without the stick, so one snowball is held and one is loose when the round
  // ends.
  ObjRef held = player()->MakeBomb();
  ASSERT_TRUE(held);
  DropBotsTo(0);
  RunFor(0.3);
  EXPECT_TRUE(lm()->completed);
  EXPECT_FALSE(Alerting(pieces[0], *lm()));
  EXPECT_EQ(r->GetColor(), own) << "its own look back";
  EXPECT_FALSE(looseRef) << "every snowball vanishes, thrown";
  EXPECT_FALSE(held) << "or held";
  EXPECT_TRUE(engine->FindComponents<BombControllerRoundThree>().empty());
  // Well past the moment the blinking piece was due to drop, 7 s into play.
  RunFor(8);
  for (Object* p : pieces) EXPECT_FALSE(Dropped(p)) << "nothing drops after the end";
}

// ---- snowballs -------------------------------------------------------------------------------

TEST_F(SnowballTest, TheBiggerSnowballWinsAndEqualOnesBothBurstOnce) {
  struct Case {
    float a, b;
    bool aStays, bStays;
  } cases[] = {{1.2f, 0.8f, true, false}, {0.8f, 1.2f, false, true}, {1.0f, 1.0f, false, false}};
  Load();
  Start();
  for (const Case& c : cases) {
    BombControllerRoundThree* a = Ball(c.a);
    BombControllerRoundThree* b = Ball(c.b);
    size_t before = Bursts();
    // Meet() reports the pair from both sides, so the duel is offered twice and must still be
    // settled once.
    Meet(a, b->GetObject());
    // Looked at before the next frame, while both snowballs can still be asked, even those that
    // have burst.
    EXPECT_EQ(!a->Gone(), c.aStays) << c.a << " vs " << c.b;
    EXPECT_EQ(!b->Gone(), c.bStays) << c.a << " vs " << c.b;
    // 1.2 against 0.8 gives one burst, 1.0 against 1.0 gives two.
    EXPECT_EQ(Bursts() - before, size_t(!c.aStays) + size_t(!c.bStays)) << "one burst per snowball that goes";
    Frame();
  }
}

TEST_F(SnowballTest, AHitKnocksTheFighterByTheSnowballsSizeAndCreditsTheThrower) {
  Load();
  Start();
  // A power of 1 leaves size and distance as the only factors in the speed, and the cap of 10
  // stays well clear of the size used here.
  lm()->recoilPower = 1;
  lm()->maxBombScale = 10;
  PlayerControllerRoundThree* victim = bots()[0];
  PlayerControllerRoundThree* thrower = bots()[1];
  ASSERT_TRUE(victim->BombExists()) << "bots hold a snowball once play begins";
  // Kept from before the hit, since the victim no longer has it afterwards.
  Object* held = victim->bombPos->Child(0);
  Vec3 at = victim->Obj().Position();
  BombControllerRoundThree* ball = Ball(2.0f, thrower, at + Vec3{1.5f, 0, 0});
  size_t before = Bursts();
  Meet(ball, victim->GetObject());
  // Size 2 * distance 1.5 * power 1 = 3. The ball sits on the victim's +x side, so the push goes
  // towards -x.
  EXPECT_NEAR(victim->rb->Velocity().Length(), 3.0f, 1e-3f) << "scale 2 at 1.5 units with power 1";
  EXPECT_LT(victim->rb->Velocity().x, 0) << "away from the snowball";
  EXPECT_EQ(victim->lastTouch.Get(), thrower->GetObject());
  EXPECT_FALSE(victim->BombExists()) << "the victim drops its own snowball";
  EXPECT_TRUE(held->IsDestroying());
  EXPECT_TRUE(ball->Gone());
  EXPECT_EQ(Bursts() - before, 1u);
  EXPECT_TRUE(victim->stunned);
  RunGameFor(0.3);
  EXPECT_FALSE(victim->stunned);
  EXPECT_TRUE(victim->canPunch);
}

TEST_F(SnowballTest, ASnowballSettlesOneContactAndIgnoresItsThrower) {
  Load();
  Start();
  PlayerControllerRoundThree* a = bots()[0];
  PlayerControllerRoundThree* b = bots()[1];
  // Its own thrower: nothing.
  BombControllerRoundThree* own = Ball(1.0f, a, a->Obj().Position() + Vec3{1, 0, 0});
  // The thrower's contact must leave the snowball unspent, because the same one is used for the
  // hit below.
  Meet(own, a->GetObject());
  EXPECT_FALSE(own->Gone());
  EXPECT_FALSE(a->stunned);
  // A fighter and another snowball in the same step: the first contact settles it.
  BombControllerRoundThree* other = Ball(0.5f);
  size_t before = Bursts();
  Meet(own, b->GetObject());
  // No frame passes between the two contacts. At 1.0 against 0.5 the first snowball would win a
  // duel, so the other one's survival shows that a spent snowball no longer takes part.
  Meet(own, other->GetObject());
  EXPECT_TRUE(own->Gone());
  EXPECT_FALSE(other->Gone()) << "a snowball that already burst destroys nothing more";
  EXPECT_EQ(Bursts() - before, 1u);
  // The water: gone without a burst.
  BombControllerRoundThree* wet = Ball(1.0f);
  // Counted again, so the burst from the hit above is not mixed in with the water.
  before = Bursts();
  Meet(wet, Ocean());
  EXPECT_TRUE(wet->Gone());
  EXPECT_EQ(Bursts(), before);
}

TEST_F(SnowballTest, SnowballsGrowWhileHeldUpToTheCapThePlayersTwiceAsFast) {
  Load();
  Start();
  // At 0.25 per second, 2 s add 0.5 to a bot's snowball. The player's gains the same by itself and
  // as much again from holding, 1.0 in all. The cap of 100 keeps out of the way.
  lm()->scaleFactor = 0.25f;
  lm()->maxBombScale = 100;
  PlayerControllerRoundThree* me = player();
  Input::SetScriptJoystick(0.6f, 0.8f);
  Frame();
  ASSERT_TRUE(me->BombExists() && me->newBomb);
  ObjRef mine = me->newBomb;
  PlayerControllerRoundThree* bot = bots()[0];
  ASSERT_TRUE(bot->BombExists());
  ObjRef theirs = bot->bombPos->Child(0);
  auto size = [](const ObjRef& b) { return b->Get<BombControllerRoundThree>()->Size(); };
  float mine0 = size(mine), theirs0 = size(theirs);
  RunGameFor(2.0);
  ASSERT_TRUE(mine);
  EXPECT_NEAR(size(mine) - mine0, 1.0f, 0.03f) << "own growth and the hold step";
  // Bots may let go after any whole second from 1 to 10, so theirs can be gone by now; it is
  // measured only if the bot still holds the same one.
  if (theirs && bot->BombExists(theirs.Get())) {
    EXPECT_NEAR(size(theirs) - theirs0, 0.5f, 0.03f) << "a bot's grows by itself only";
  }
  // Held for a long time, it stops at the cap.
  lm()->maxBombScale = 2;
  // At 0.5 per second, 5 s would add 2.5 and carry the snowball past 2, so an exact 2 shows the
  // cap at work.
  RunGameFor(5);
  ASSERT_TRUE(mine);
  EXPECT_FLOAT_EQ(size(mine), 2.0f);
  EXPECT_FLOAT_EQ(mine->LocalScale().y, 2.0f);
}

}  // namespace
}  // namespace sb::game::test
