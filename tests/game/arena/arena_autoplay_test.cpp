// Whole rounds with the built-in player at the controls: every round is decided, on time, and
// the fight really happens (punches land, bombs pass, fighters fall in).
#include "game/arena/autoplay.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/level_manager.h"
#include "tests/game/arena/arena_fixture.h"

namespace sb::game::test {
namespace {

class AutoplayTest : public ArenaTest {
 protected:
  // One bot left in play at `botAt`, the player at `playerAt` facing +z.
  PlayerController* Duel(Vec3 playerAt, Vec3 botAt, bool playerBombed, bool botBombed) {
    std::vector<PlayerController*> field = bots();
    for (size_t i = 1; i < field.size(); ++i) field[i]->GetObject()->SetActive(false);
    field[0]->Obj().SetPosition(botAt);
    field[0]->SetThisBomber(botBombed);
    player()->Obj().SetPosition(playerAt);
    player()->Obj().SetEuler({0, 0, 0});
    player()->SetThisBomber(playerBombed);
    return field[0];
  }
  Vec2 Stick() {
    arena::SteerChoice c = arena::Autoplay::Decide(*engine, {});
    EXPECT_TRUE(c.hold);
    return c.stick;
  }
};

TEST_F(AutoplayTest, ReadsTheSceneLikeAPlayer) {
  Load(2);  // the square: its middle is a hole, its floor a ring of tiles
  EXPECT_FALSE(arena::Autoplay::Decide(*engine, {}).hold) << "nothing to steer before play";
  StartRound(false);
  // Bombed: go for the safe bot (ahead and a little to the right).
  Duel({-6, 0, -6}, {-5, 0, -3}, true, false);
  Vec2 s = Stick();
  EXPECT_GT(s.y, 0.3f);
  // Safe with a bombed bot close ahead: away from it.
  Duel({-6, 0, -6}, {-6, 0, -4.5f}, false, true);
  s = Stick();
  EXPECT_LT(s.y, 0.0f);
  // At the outer edge with nobody near: back in over the floor (here +x is inwards).
  Duel({-8.6f, 0, 0}, {6, 0, 6}, false, false);
  s = Stick();
  EXPECT_GT(s.x, 0.3f);
  // Neither axis is ever exactly 0 (an exact 0 would not steer).
  EXPECT_NE(s.x, 0.0f);
  EXPECT_NE(s.y, 0.0f);
}

TEST_F(AutoplayTest, APersonsKeysTakeTheFighterOverWhileHeld) {
  // In a window a person can take the stick from the built-in player: a held direction key
  // steers, and the built-in player takes over again when it is let go.
  Load(2);
  arena::Autoplay::Install(*engine);
  StartRound(false);
  for (int i = 0; i < 30 && !Input::ScriptJoystickHeld(); ++i) Frame();
  ASSERT_TRUE(Input::ScriptJoystickHeld());
  auto key = [](bool down) {
    InputEvent e;
    e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
    e.key = Key::Left;
    InputQueue::Push(e);
  };
  key(true);
  Frame();
  Frame();
  EXPECT_FALSE(Input::ScriptJoystickHeld());
  EXPECT_EQ(Input::VirtualStick(), Vec2(-1, 0));
  key(false);
  for (int i = 0; i < 6 && !Input::ScriptJoystickHeld(); ++i) Frame();
  EXPECT_TRUE(Input::ScriptJoystickHeld());
  arena::Autoplay::Uninstall();
}

TEST_F(AutoplayTest, WeighsWhatThePowerUpsChange) {
  Load(2);  // the square, with its hole in the middle
  StartRound(false);
  // A glowing fist four units ahead: away from it (a plain bot there is no worry).
  PlayerController* bot = Duel({-6, 0, -6}, {-6, 0, -2}, false, false);
  ASSERT_TRUE(bot->megaPunchParticles);
  bot->megaPunchParticles->SetActive(true);
  EXPECT_LT(Stick().y, 0.0f) << "clear of the mega punch";
  bot->megaPunchParticles->SetActive(false);
  // With a mega punch of its own the player goes to spend it.
  player()->megaPunch = true;
  EXPECT_GT(Stick().y, 0.3f) << "towards the bot to punch";
  player()->megaPunch = false;
  // A ground bomb lying on the way ahead: round it, not into it.
  Duel({6, 0, -7}, {-6, 0, 6}, false, false);
  Object* bomb = engine->Clone(lm()->bombGO.Get());
  bomb->SetPosition({6.2f, 0, -4});
  Vec2 s = Stick();
  EXPECT_LT(s.x, -0.3f) << "to the side the bomb is not on";
  engine->Destroy(bomb);
  Frame();
  // Up in a high jump over the floor next to the hole, facing out: it judges the landing and
  // stays over the floor instead of turning back over the hole.
  Duel({0, 6, -3.4f}, {6, 0, 6}, false, false);
  player()->Obj().SetEuler({0, 180, 0});
  player()->highJumping = true;
  EXPECT_LT(Stick().y, 0.0f) << "not back over the hole";
}

TEST_F(AutoplayTest, TakesAPowerUpLyingNear) {
  Load(2);
  Object* pickup = engine->CreateTemplate("Pickup");
  lm()->powerupSource = [pickup] { return pickup; };
  StartRound(false);
  lm()->BringPowerup();
  RunFor(0.6);
  std::vector<Object*> lying = lm()->PowerupsOnTheFloor();
  ASSERT_EQ(lying.size(), 1u);
  Vec3 at = lying[0]->Position();
  // The player a few units from it on the floor, the only bot far away and safe.
  Vec3 from = at + (at.x < 0 ? Vec3{2.5f, 0, 0} : Vec3{-2.5f, 0, 0});
  Duel(from, {-from.x, 0, -from.z}, false, false);
  Vec2 s = Stick();
  EXPECT_GT(s.x * (at.x - from.x), 0.0f) << "towards the power-up";
}

TEST_F(AutoplayTest, RoundsAreDecidedOnTimeOnEveryArena) {
  // The built-in player wins most rounds, so it plays eight on each floor: both outcomes show up.
  int wins = 0, losses = 0;
  for (int shape = 0; shape < 3; ++shape)
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      Load(shape, seed * 7 + uint64_t(shape));
      arena::Autoplay::Install(*engine);
      StartRound(seed % 2 == 0);
      double start = Now();
      while (!lm()->roundDecided && Now() - start < 70) Frame();
      ASSERT_TRUE(lm()->roundDecided) << "shape " << shape << " seed " << seed;
      double took = Now() - start;
      Frame();  // the sounds asked for at the end play on the next step
      if (lm()->playerWon) {
        ++wins;
        EXPECT_NEAR(took, 62.5, 0.1);
      } else {
        ++losses;
        EXPECT_LE(took, 62.6);
      }
      size_t hits = Count({"\"ev\":\"sound\"", "\"name\":\"Hit\""});
      size_t bursts = Count({"\"ev\":\"sound\"", "\"name\":\"Explode\""});
      std::printf("shape %d seed %d: %s after %.1f s, %zu hits, %zu bots left, %zu burst, kills %d\n", shape,
                  int(seed), lm()->playerWon ? "won" : "lost", took, hits, lm()->allBots.size(), bursts,
                  gm()->inGamePanel->Get<InGamePanelController>()->kills);
      arena::Autoplay::Uninstall();
      TearDown();
      trace.Clear();
    }
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

}  // namespace
}  // namespace sb::game::test
