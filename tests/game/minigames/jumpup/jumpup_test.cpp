// Jump-up: crumbling tiles, the tier bands, springs, the water's outcomes and the background
// rule on the jump-up stage. Contacts, triggers and focus changes are injected.
#include <algorithm>
#include <set>

#include "engine/render/render.h"
#include "game/fighters/arena_camera.h"
#include "game/powerups/powerup_script.h"
#include "tests/game/minigames/jumpup/jumpup_fixture.h"

namespace sb::game::test {
namespace {

// Colour is read back from the renderer, so the checks on whitening and on see-through tiers judge
// what the mesh carries and not a flag on the tile.
Color TileColor(GroundPieceRoundSix* t) { return t->Get<MeshRenderer>()->GetColor(); }

// ---- tiles ----------------------------------------------------------------------------------

TEST_F(JumpUpTest, ATouchedTileTurnsWhiteAndGoesOneSecondLaterOnce) {
  Load();
  GroundPieceRoundSix* early = Tile(0, true);
  Touch(bots().front(), early);  // before play: nothing
  EXPECT_FALSE(early->started);
  Start();
  GroundPieceRoundSix* tile = nullptr;
  // Passes over the tile touched before play, so that nothing left from that touch can pass for
  // this one. There is no break, so the last falling tile that fits is the one used.
  for (auto* t : Tiles(0))
    if (t->canFall && t != early) tile = t;
  ASSERT_NE(tile, nullptr);
  Touch(player(), tile);
  EXPECT_TRUE(tile->started);
  Color c = TileColor(tile);
  EXPECT_TRUE(c.r == 1 && c.g == 1 && c.b == 1) << "white at once";
  // The three waits bracket the one-second delay: 0.5 + 0.45 = 0.95 s after the first touch the
  // tile is still there, and at 1.05 s it is gone. If the second touch at 0.5 s restarted the
  // delay, the tile would last until 1.5 s and the final check would fail.
  RunFor(0.5);
  Touch(bots().front(), tile);  // a second touch does not start it again
  RunFor(0.45);
  EXPECT_TRUE(tile->Obj().ActiveSelf());
  RunFor(0.1);
  EXPECT_FALSE(tile->Obj().ActiveSelf()) << "gone one second after the first touch";

  GroundPieceRoundSix* solid = Tile(0, false);
  ASSERT_NE(solid, nullptr);
  Touch(player(), solid);
  // Twice the delay of a falling tile, so a solid one that had wrongly started would be gone by
  // now.
  RunFor(2);
  EXPECT_FALSE(solid->started);
  EXPECT_TRUE(solid->Obj().ActiveSelf()) << "a solid tile never crumbles";
}

TEST_F(JumpUpTest, TheLowerTiersHaveSolidTilesEveryTierRoamingPointsAndTheTopNoSpring) {
  Load();
  ASSERT_EQ(lm()->groundPieces.size(), 4u);
  for (int tier = 0; tier < 4; ++tier) {
    auto tiles = Tiles(tier);
    // The top tier has no solid tile: a bot could otherwise hold out there for good.
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(), [](auto* t) { return !t->canFall; }) > 0, tier < 3) << tier;
    EXPECT_FALSE(lm()->GetOrderedTransform(tier).empty()) << tier;
    // A bot looks up its roaming list by the band it stands in, so a point lying in another band
    // would draw it towards a different tier.
    for (const ObjRef& p : lm()->GetOrderedTransform(tier))
      EXPECT_EQ(lm()->TierIndex(p->Position().y), tier) << "roaming point in its own band";
  }
  // The upper tiers are the smaller ones.
  for (int tier = 1; tier < 4; ++tier) EXPECT_LT(Tiles(tier).size(), Tiles(tier - 1).size());
  std::vector<PowerUpScript*> springs;
  // The search begins at the director's parent, which also takes in springs that are its siblings
  // and not its children.
  lm()->Obj().Parent()->GetAllInChildren(springs, true);
  ASSERT_FALSE(springs.empty());
  for (auto* s : springs) {
    EXPECT_EQ(s->powerupType, Powerups::highJump);
    // The band is looked up half a unit below the spring, so the spring's own height above the
    // tiles does not lift it into the next band.
    EXPECT_LT(lm()->TierIndex(s->Obj().Position().y - 0.5f), 3) << "no spring on the top tier";
  }
}

// ---- the tier bands and the bots' targets ---------------------------------------------------

TEST_F(JumpUpTest, TheTierBandsFollowTheTiersHeights) {
  Load();
  // Heights come from the stage's own measures, so the table still holds if the tiers are moved.
  // Both ends fall back to tier 0: a fighter at -5, under the lowest tier, and one half a unit
  // above the fourth band, which does not count as tier 3.
  struct Case {
    float y;
    int tier;
  } cases[] = {{-5, 0},
               {jumpup::TierTop(0) + 0.05f, 0},
               {jumpup::TierTop(1) + 0.05f, 1},
               {jumpup::TierTop(2) + 0.05f, 2},
               {jumpup::TierTop(3) + 0.05f, 3},
               {jumpup::TierTop(3) + jumpup::kBandAboveTop + 0.5f, 0}};  // above the fourth band
  for (const Case& c : cases) EXPECT_EQ(lm()->TierIndex(c.y), c.tier) << c.y;
  // Addresses are compared, so the director has to hand out its own lists by reference and not
  // copies. Index 7 has no tier and falls back to the first list.
  EXPECT_EQ(&lm()->GetOrderedTransform(1), &lm()->levelTwoTransforms);
  EXPECT_EQ(&lm()->GetOrderedTransform(3), &lm()->levelFourTransforms);
  EXPECT_EQ(&lm()->GetOrderedTransform(7), &lm()->levelOneTransforms);
}

TEST_F(JumpUpTest, ABotRoamsThePointsOfTheTierItStandsOn) {
  Load();
  Start();
  for (auto* b : bots()) {
    int tier = b->GetPlayerToGroundIndex();
    const auto& list = lm()->GetOrderedTransform(tier);
    // Ten draws per bot, since one draw could hit the right list by luck. No frame runs in
    // between, so the tier read above stays valid for all ten.
    for (int i = 0; i < 10; ++i) {
      b->SetNewTarget();
      ASSERT_TRUE(b->target);
      EXPECT_NE(std::find_if(list.begin(), list.end(), [&](const ObjRef& p) { return p.Get() == b->target.Get(); }),
                list.end())
          << b->Obj().Name() << " on tier " << tier;
    }
  }
}

// ---- springs --------------------------------------------------------------------------------

TEST_F(JumpUpTest, ASpringThrowsOneFighterUpUntilItStandsAgain) {
  Load();
  Start();
  std::vector<PowerUpScript*> springs;
  lm()->Obj().Parent()->GetAllInChildren(springs, true);
  PowerUpScript* spring = springs.front();
  PlayerControllerRoundSix* bot = bots().front();
  Engine::DispatchTriggerEnter(spring->GetObject(), player()->GetObject());
  Engine::DispatchTriggerEnter(spring->GetObject(), bot->GetObject());  // the same step: already taken
  EXPECT_TRUE(player()->highJumping);
  EXPECT_FALSE(bot->highJumping);
  // Read before any frame runs, so gravity has taken nothing off yet and the upward speed still
  // equals the jump force.
  EXPECT_NEAR(player()->rb->Velocity().y, lm()->highJumpForce, 1e-3);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":20"}), 1u);
  float start = player()->Obj().Position().y;
  float peak = start;
  double landed = -1;
  double t0 = Now();
  while (Now() - t0 < 4) {
    Frame();
    peak = std::max(peak, player()->Obj().Position().y);
    // Ground contact counts as a landing only after the first second; otherwise a contact still
    // reported at take-off could be taken for it. The value stored is the time since the throw,
    // with -1 meaning not landed yet.
    if (landed < 0 && Now() - t0 > 1 && player()->IsGrounded()) landed = Now() - t0;
    // Leaving on the very frame the jump ends matters: the half-second check after the loop takes
    // the current time as the moment the jump was over.
    if (landed > 0 && !player()->highJumping) break;
  }
  EXPECT_GT(peak - start, jumpup::kTierStep) << "high enough to clear the tier above";
  ASSERT_GT(landed, 0) << "back on the ground";
  EXPECT_LT(landed, 2.5) << "a short throw, not a long hang";
  EXPECT_FALSE(player()->highJumping);
  EXPECT_NEAR(Now() - t0 - landed, 0.5, 0.05) << "the jump ends half a second after landing";

  // A bot's agent is off for the jump.
  Engine::DispatchTriggerEnter(springs[1]->GetObject(), bot->GetObject());
  EXPECT_TRUE(bot->highJumping);
  EXPECT_FALSE(bot->nav->Enabled());
}

// ---- the water ------------------------------------------------------------------------------

TEST_F(JumpUpTest, ThePlayerInTheWaterPlacesWithFourBotsLeftAndLosesWithFive) {
  // Both sides of the limit: with four bots left the player comes fifth and places, with five left
  // he would be sixth and the round is lost.
  for (size_t left : {4u, 5u}) {
    Load();
    Start();
    DropBotsTo(left);
    FallIn(player());
    Frame();
    bool won = left == 4;
    EXPECT_EQ(lm()->result.Won(), won) << left;
    if (won) {
      EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
      EXPECT_FALSE(player()->Obj().ActiveSelf());
      // The bots keep running, and one dropping in now is neither removed nor listed.
      PlayerControllerRoundSix* b = bots().front();
      EXPECT_TRUE(b->Obj().ActiveInHierarchy());
      FallIn(b);
      RunFor(2);
      EXPECT_EQ(bots().size(), 4u);
      EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u) << "the last-standing wait never fires";
    } else {
      // Slightly more than the half second between the loss and its panel.
      RunFor(0.55);
      EXPECT_TRUE(Shown(gm()->levelFailedPanel));
      EXPECT_EQ(engine->TimeScale(), 0.0f);
      EXPECT_EQ(Count({"WaterSplash", "play"}), 1u);
    }
    EXPECT_EQ(Count({"\"ev\":\"round\"", "jumpUp", "end"}), 1u);
    // The next pass builds a new stage within the same test, so this one is torn down by hand; the
    // test framework calls TearDown once more after the body. The trace is emptied too, or the
    // events of the first pass would be added to the counts of the second.
    TearDown();
    trace.Clear();
  }
}

TEST_F(JumpUpTest, ABotDropsOutOnceAndTheLastStandingWinsOnce) {
  Load();
  std::vector<std::string> names;
  int flagged = 0;
  // The hooks go in before play starts, so no elimination can slip past the counters.
  lm()->result.panel.addEliminated = [&names](const std::string& n) { names.push_back(n); };
  lm()->result.panel.setLastManStanding = [&flagged] { ++flagged; };
  Start();
  PlayerControllerRoundSix* b = bots().front();
  std::string name = b->playerName;
  FallIn(b);
  FallIn(b);  // a second water volume in the same step
  Frame();
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_EQ(bots().size(), 6u);
  DropBotsTo(0);
  EXPECT_TRUE(lm()->completed);
  EXPECT_TRUE(player()->anim->GetBool("Won")) << "the stored dance (default Won)";
  auto* cc = lm()->levelCam->Get<CameraController>();
  EXPECT_FALSE(cc->focusCamera);
  EXPECT_EQ(cc->closeUpPoint.Get(), player()->camMovePosGO.Get()) << "the camera glides to the winner";
  RunFor(1.6);
  EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
  EXPECT_EQ(flagged, 1);
  // The winner's own tile goes under it: it only leaves the field.
  FallIn(player());
  RunFor(1);
  EXPECT_FALSE(player()->Obj().ActiveSelf());
  // The fall comes after the round was decided, so neither the win nor the end of the round may be
  // reported again.
  EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "jumpUp", "end"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "jumpUp", "start"}), 1u);
}

TEST_F(JumpUpTest, FallingOutOfTheWorldLosesAtTheNextCheck) {
  Load();
  Start();
  // Without gravity the fighter hangs at the height set next. No water entry is injected, so the
  // loss has to come from the height check, which gets 3.1 s to come round.
  player()->rb->SetUseGravity(false);
  player()->Obj().SetPosition({0, -151, 0});
  RunFor(3.1);
  EXPECT_TRUE(lm()->result.Lost());
  RunFor(0.6);
  EXPECT_TRUE(Shown(gm()->levelFailedPanel));
}

// ---- the background -------------------------------------------------------------------------

TEST_F(JumpUpTest, AnAbsenceCatchesUpGivesUpOrSimplyResumes) {
  // Coming back sets the time scale to 1 plus the seconds away, so 6.5 gives 7.5. At exactly 7 the
  // match is already given up and time stands still. An absence of 0.0004 s counts as none.
  struct Case {
    double away;
    float scale;  // right after coming back
    bool givesUp;
  } cases[] = {{6.5, 7.5f, false}, {7.0, 0.0f, true}, {0.0004, 1.0f, false}};
  for (const Case& c : cases) {
    Load();
    // Fighters keep running here: held still, the player would have speed 0 and the check that it
    // is restored would prove nothing.
    Start(false);
    float speed = player()->moveSpeed;
    float agent = bots().front()->nav->speed;
    engine->DispatchFocus(false);
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    // Time away passes on the monotonic clock alone, with no frames run, as when the game is in
    // the background.
    clock += c.away;
    engine->DispatchFocus(true);
    EXPECT_NEAR(engine->TimeScale(), c.scale, 1e-3) << c.away;
    EXPECT_EQ(lm()->result.Lost(), c.givesUp) << c.away;
    if (c.givesUp) {
      EXPECT_TRUE(Shown(gm()->levelFailedPanel));
    } else {
      RunFor(0.3);
      // Compared exactly, unlike the check right after the return: a leftover scale of 1.0004
      // would pass there within 0.001, but not here.
      EXPECT_EQ(engine->TimeScale(), 1.0f) << c.away;
      EXPECT_NEAR(player()->moveSpeed, speed, 1e-4) << "speeds restored";
      EXPECT_NEAR(bots().front()->nav->speed, agent, 1e-4);
    }
    TearDown();
  }
}

TEST_F(JumpUpTest, ALostRoundStaysStoppedThroughAnAbsence) {
  Load();
  Start();
  DropBotsTo(5);
  FallIn(player());
  // Lets the half-second delay run out, so the game is already stopped when the focus goes.
  RunFor(0.6);
  ASSERT_TRUE(lm()->result.Lost());
  engine->DispatchFocus(false);
  // Two seconds are well under the limit of seven, so a running round would come back at three
  // times the speed. A lost one must stay at zero.
  clock += 2;
  engine->DispatchFocus(true);
  RunFor(1);
  EXPECT_EQ(engine->TimeScale(), 0.0f);
}

// ---- sight ----------------------------------------------------------------------------------

TEST_F(JumpUpTest, TheTiersAboveThePlayerAreSeeThrough) {
  Load();
  Start();
  Frame();
  // The first tile speaks for its whole tier.
  auto alpha = [this](int tier) { return TileColor(Tiles(tier).front()).a; };
  // The player starts on tier 2.
  EXPECT_EQ(alpha(2), 1.0f);
  EXPECT_LT(alpha(3), 0.5f);
  // Gravity is off so that the player stays at the lowest tier's height while the frame updates
  // the tiles.
  player()->rb->SetUseGravity(false);
  player()->Obj().SetPosition({player()->Obj().Position().x, jumpup::TierTop(0) + 0.05f, 0});
  Frame();
  EXPECT_EQ(alpha(0), 1.0f);
  // Tier 2 was opaque a moment ago and must have faded by now, which shows that the fade follows
  // the player and is not fixed when the stage is built.
  for (int tier = 1; tier < 4; ++tier) EXPECT_LT(alpha(tier), 0.5f) << tier;
  // A crumbling tile above stays see-through as it whitens.
  GroundPieceRoundSix* above = Tiles(1)[2];
  // Crumbling is started directly, without a contact. Whitening sets red, green and blue to 1, and
  // must not carry the alpha up to 1 with them.
  above->Remove();
  EXPECT_LT(TileColor(above).a, 0.5f);
}

}  // namespace
}  // namespace sb::game::test
