// Power-ups: the catalogue and its unlocks, every effect on round one's fighters (with stacking
// and the speed-up rules), the pickup taken once, and the key.
#include <map>
#include <set>

#include "game/arena/arena_stage.h"
#include "game/arena/match_stage.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/powerups/key_controller.h"
#include "game/powerups/powerup_scene.h"
#include "game/powerups/round_one_powerups.h"
#include "tests/game/minigames/punchall/punchall_fixture.h"

namespace sb::game::test {
namespace {

// Drives round one of the match stage and measures what pickups and the key do to its fighters. A
// test loads the stage, usually starts the round, notes a fighter's speed and punch force, then
// has Take deliver the contact directly, so an effect can be read before another frame runs. The
// order matters: the arena must exist before the round starts, and the starting values must be
// read before the pickup is taken. Undoing an effect is different from gaining it: clearing an
// armed flag changes the force only once a frame has run.
class PowerupsTest : public PunchAllTest {
 protected:
  // The fixed seed 7 keeps the random draws repeatable from run to run. A failed ASSERT in a
  // helper leaves only the helper, so the calling test would carry on.
  void LoadRoundOne(bool unlockAll) {
    Load({.unlockPowerups = unlockAll}, 7, BuildMatchStage);
    ASSERT_NE(StageArena(), nullptr);
  }
  LevelManager* arena() const { return StageArena(); }
  PlayerController* Player1() const { return arena()->Player(); }
  // Builds a new list on each call, leaving out empty references and objects without a controller.
  // Indexes into it are therefore only meaningful for the moment of the call.
  std::vector<PlayerController*> Bots1() const {
    std::vector<PlayerController*> out;
    for (const ObjRef& b : arena()->allBots)
      if (b)
        if (auto* pc = b->Get<PlayerController>()) out.push_back(pc);
    return out;
  }
  // The round starts with the fighters held in place (the player would run off the floor
  // otherwise); speeds, forces and pickups work as in play.
  void StartRoundOne() {
    StartStageRound(*engine, false, false, kDt);
    arena()->blockMoves = true;
  }
  // A fighter runs into a fresh pickup of `type`.
  void Take(PlayerController* f, Powerups type) {
    Object* tmpl = nullptr;
    // The template stays null when the catalogue has no record of this type, and the assertion
    // below then stops before anything is cloned.
    for (const Powerup& p : PowerupManager::Instance()->powerups)
      if (p.type == type) tmpl = p.assetPrefab.Get();
    ASSERT_NE(tmpl, nullptr);
    // Placed out of reach, then touched as the physics layer would report it.
    Object* pu = engine->CloneAt(tmpl, {40, 0.9f, 40}, Quat::Identity(), arena()->Obj().Parent());
    // The new pickup goes through one frame before it is touched, as it would in play.
    Frame();
    Engine::DispatchTriggerEnter(pu, f->GetObject());
  }
  // A bot's speed lives in its navigation agent and the player's in moveSpeed, so speed checks
  // that cover both kinds of fighter have to go through here.
  float Speed(PlayerController* f) const { return f->isAi ? f->nav->speed : f->moveSpeed; }
};

// ---- the catalogue ---------------------------------------------------------------------------

TEST_F(PowerupsTest, OneRecordPerTypeAndAFreshProfileHasNoneUnlocked) {
  LoadRoundOne(false);
  PowerupManager* pm = PowerupManager::Instance();
  ASSERT_NE(pm, nullptr);
  // Sets collapse repeats, so the sizes checked below count different types and different ids, not
  // records.
  std::set<Powerups> types;
  std::set<std::string> ids;
  for (const Powerup& p : pm->powerups) {
    types.insert(p.type);
    ids.insert(p.id);
    // The id must match PowerupId because the tests unlock a power-up in the profile under that
    // same id.
    EXPECT_EQ(p.id, PowerupId(p.type));
    ASSERT_TRUE(p.assetPrefab);
    auto* script = p.assetPrefab->Get<PowerUpScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->powerupType, p.type) << "each record has its own pickup model";
    EXPECT_TRUE(script->upDownMovement && script->rotate);
  }
  EXPECT_EQ(types.size(), 6u);
  EXPECT_FALSE(types.count(Powerups::none));
  EXPECT_EQ(ids.size(), 6u);
  // With nothing unlocked the draw has to give null instead of falling back to a locked power-up.
  EXPECT_TRUE(pm->GetAvailableList().empty());
  EXPECT_EQ(pm->GetRandomPowerup(), nullptr);
  EXPECT_FALSE(pm->IsPowerupUnlockedOfType(Powerups::megaPunch));
  // Round one then places nothing.
  StartRoundOne();
  arena()->BringPowerup();
  // One second is well past the 0.55 s that another test allows for a requested pickup to appear,
  // so finding none here means none was placed.
  RunFor(1);
  EXPECT_EQ(engine->FindComponent<PowerUpScript>(), nullptr);
}

TEST_F(PowerupsTest, OnlyUnlockedPowerupsAppear) {
  LoadRoundOne(false);
  PowerupManager* pm = PowerupManager::Instance();
  // The unlocks are written after the stage has loaded, so the manager has to notice them without
  // a reload.
  Profile().SetPowerupUnlocked(PowerupId(Powerups::speedUp));
  Profile().SetPowerupUnlocked(PowerupId(Powerups::megaPunch));
  EXPECT_TRUE(pm->IsPowerupUnlockedOfType(Powerups::megaPunch));
  EXPECT_FALSE(pm->IsPowerupUnlockedOfType(Powerups::sizeUp));
  std::map<Powerups, int> drawn;
  for (int i = 0; i < 200; ++i) {
    Object* t = pm->GetRandomPowerup();
    ASSERT_NE(t, nullptr);
    ++drawn[t->Get<PowerUpScript>()->powerupType];
  }
  EXPECT_EQ(drawn.size(), 2u);
  // An even draw between two kinds gives about 100 each out of 200, with a spread of roughly 7, so
  // a floor of 60 fails only when the draw is clearly lopsided.
  EXPECT_GT(drawn[Powerups::speedUp], 60);
  EXPECT_GT(drawn[Powerups::megaPunch], 60);
}

TEST_F(PowerupsTest, WithEverythingUnlockedEveryKindComesIntoRoundOne) {
  LoadRoundOne(true);
  StartRoundOne();
  std::set<Powerups> seen;
  // The loop ends as soon as all six kinds have been seen. If the draw is even, the chance that 40
  // tries miss a given kind is (5/6)^40, below one in a thousand.
  for (int i = 0; i < 40 && seen.size() < 6; ++i) {
    arena()->BringPowerup();
    RunFor(0.55);
    for (PowerUpScript* ps : engine->FindComponents<PowerUpScript>()) {
      seen.insert(ps->powerupType);
      EXPECT_EQ(ps->levelManager.Get(), arena()) << "the pickup finds its arena's director";
      // Each pickup is removed once noted, so the next pass does not count it again.
      engine->Destroy(ps->GetObject());
    }
    Frame();
  }
  EXPECT_EQ(seen.size(), 6u);
}

// ---- the effects on round one's fighters ----------------------------------------------------

TEST_F(PowerupsTest, EveryEffectOnThePlayerAndOnABot) {
  // The factors multiply the values read just before the pickup is taken. Size-up has no row
  // because it adds fixed steps instead of multiplying, and it is tested separately below.
  struct Row {
    Powerups type;
    float speedFactor;  // right after taking it
    float forceFactor;
    bool vibrates;
  } rows[] = {
      {Powerups::speedUp, 1.5f, 1, true},   {Powerups::megaPunch, 1, 3.5f, true},
      {Powerups::groundHit, 1, 1, false},   {Powerups::pickUp, 1, 3, true},
      {Powerups::highJump, 1, 1, true},
  };
  LoadRoundOne(true);
  StartRoundOne();
  for (const Row& row : rows) {
    // The same player serves every row, so each branch below has to bring its effect to an end
    // before the next row takes its starting values.
    for (bool bot : {false, true}) {
      PlayerController* f = bot ? Bots1()[0] : Player1();
      f->megaPunch = f->weaponAttack = false;
      // Clearing the flags does not restore the force at once; these frames let it settle so that
      // the values read next are unarmed ones.
      RunFor(0.1);
      float speed = Speed(f), force = f->punchForce;
      // The trace keeps growing through all the rows, so only the difference from this count
      // belongs to the current pickup.
      size_t vib = Count({"\"vibrate\"", "\"ms\":20"});
      Take(f, row.type);
      EXPECT_NEAR(Speed(f), speed * row.speedFactor, 1e-3) << PowerupsName(row.type) << " bot " << bot;
      EXPECT_NEAR(f->punchForce, force * row.forceFactor, 1e-3) << PowerupsName(row.type) << " bot " << bot;
      Frame();
      EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":20"}) - vib, (!bot && row.vibrates) ? 1u : 0u) << PowerupsName(row.type);
      if (row.type == Powerups::megaPunch) {
        EXPECT_TRUE(f->megaPunch);
        f->megaPunch = false;  // a won contact spends it
        Frame();
        EXPECT_NEAR(f->punchForce, force, 1e-3);
      } else if (row.type == Powerups::pickUp) {
        EXPECT_TRUE(f->weaponAttack);
        f->weaponAttack = false;
        Frame();
        EXPECT_NEAR(f->punchForce, force, 1e-3);
      } else if (row.type == Powerups::speedUp) {
        RunFor(3.55);
        EXPECT_FALSE(f->speedUpActive);
        // Back after 3.5 s (a bot may have grown meanwhile: the arena grows one now and then).
        if (bot) {
          // A bot still under the speed-up would be near 1.5 times its old speed, so the 1.2 limit
          // shows that the effect ended while leaving room for growth.
          EXPECT_LT(Speed(f), speed * 1.2f);
        } else {
          EXPECT_NEAR(Speed(f), speed, 1e-3) << "back after 3.5 s";
        }
      } else if (row.type == Powerups::highJump) {
        EXPECT_TRUE(f->highJumping);
        EXPECT_GT(f->rb->Velocity().y, 10.0f);
        if (bot) {
          EXPECT_FALSE(f->nav->Enabled());
        }
        RunFor(4);
        EXPECT_FALSE(f->highJumping) << "over once it landed";
      }
    }
  }
}

TEST_F(PowerupsTest, SizeUpGrowsOneStep) {
  LoadRoundOne(true);
  StartRoundOne();
  PlayerController* f = Bots1()[0];
  Vec3 scale = f->Obj().LocalScale();
  float force = f->punchForce, speed = f->nav->speed;
  Take(f, Powerups::sizeUp);
  // All three gains are read straight after the contact, with no frame between, so growth has to
  // be applied within the contact itself.
  EXPECT_NEAR(f->Obj().LocalScale().x, scale.x + arena()->sizeFactor, 1e-4);
  EXPECT_NEAR(f->punchForce, force + arena()->powerFactor, 1e-4);
  EXPECT_NEAR(f->nav->speed, speed + arena()->speedFactor, 1e-4);
}

TEST_F(PowerupsTest, StackingAndTheSpeedUpRules) {
  LoadRoundOne(true);
  StartRoundOne();
  PlayerController* p = Player1();
  // Two mega punches: 3.5 x 3.5, and the force comes all the way back once spent.
  float force = p->punchForce;
  Take(p, Powerups::megaPunch);
  Take(p, Powerups::megaPunch);
  // 3.5 x 3.5 is 12.25 times the starting force. Both punches share one flag, so clearing it once
  // has to undo the whole product and not just one factor of 3.5.
  EXPECT_NEAR(p->punchForce, force * 3.5f * 3.5f, 1e-2);
  p->megaPunch = false;
  Frame();
  EXPECT_NEAR(p->punchForce, force, 1e-3);
  // Mega punch and boxing glove together multiply.
  Take(p, Powerups::megaPunch);
  Take(p, Powerups::pickUp);
  EXPECT_NEAR(p->punchForce, force * 3.5f * 3, 1e-2);
  p->megaPunch = p->weaponAttack = false;
  Frame();
  EXPECT_NEAR(p->punchForce, force, 1e-3);
  // Two speed-ups in quick succession: 1.5x for 3.5 s, not 2.25x.
  float speed = p->moveSpeed;
  Take(p, Powerups::speedUp);
  RunFor(0.5);
  Take(p, Powerups::speedUp);
  EXPECT_NEAR(p->moveSpeed, speed * 1.5f, 1e-3);
  // The second pickup came at 0.5 s, and this run ends about 3.6 s after the first. Had the second
  // restarted the 3.5 s timer, the boost would last until 4.0 s and the next check would fail.
  RunFor(3.1);
  EXPECT_NEAR(p->moveSpeed, speed, 1e-3) << "the second one was used up without effect";
  // Growing during a speed-up: the division applies to the grown speed (two thirds of the step).
  Take(p, Powerups::speedUp);
  p->IncreaseSize();
  RunFor(3.6);
  // With speed s and growth step g, the boost gives 1.5s, growing makes it 1.5s + g, and dividing
  // by 1.5 at the end leaves s + g/1.5.
  EXPECT_NEAR(p->moveSpeed, speed + arena()->speedFactor / 1.5f, 1e-3);
}

TEST_F(PowerupsTest, ABlastThrowsAnArmedFighterBackAtItsOwnStrengthOnly) {
  LoadRoundOne(true);
  StartRoundOne();
  PlayerController* p = Player1();
  PlayerController* bot = Bots1()[0];
  float playerForce = p->punchForce, botForce = bot->punchForce;
  // Stacked: mega punch and boxing glove on the player, a mega punch on the bot.
  Take(p, Powerups::megaPunch);
  Take(p, Powerups::pickUp);
  Take(bot, Powerups::megaPunch);
  ASSERT_NEAR(p->punchForce, playerForce * 3.5f * 3, 1e-2);
  Vec3 at = p->Obj().Position();
  p->Obj().SetEuler({0, 0, 0});
  bot->Obj().SetPosition(at + Vec3{2, 0, 0});
  // Each fighter is thrown backwards along its own facing, not away from the bomb. The player
  // faces +z and flies towards -z; the bot is turned 90 degrees to face +x and flies towards -x,
  // which is towards the player.
  bot->Obj().SetEuler({0, 90, 0});
  Object* bomb = engine->Clone(arena()->bombGO.Get());
  bomb->SetPosition(at + Vec3{0, 0, 1});
  // The director is set by hand because no frame runs between cloning the bomb and the contact.
  bomb->Get<BomberScript>()->levelManager = arena();
  // Only the player touches the bomb, yet the bot two units to the side must be thrown as well.
  Engine::DispatchTriggerEnter(bomb, p->GetObject());
  EXPECT_TRUE(Approx(p->rb->Velocity(), Vec3{0, 0, -playerForce}, 1e-2f)) << "not 10.5 times as far";
  EXPECT_TRUE(Approx(bot->rb->Velocity(), Vec3{-botForce, 0, 0}, 1e-2f));
  // The blast spends nothing: the armed punch is still there for the next won contact.
  EXPECT_TRUE(p->megaPunch && p->weaponAttack);
  EXPECT_NEAR(p->punchForce, playerForce * 3.5f * 3, 1e-2);
  p->megaPunch = p->weaponAttack = false;
  Frame();
  EXPECT_NEAR(p->punchForce, playerForce, 1e-3);
  // The running product of armed factors, 3.5 x 3 = 10.5 here, must return to 1, or the leftover
  // would distort later calculations.
  EXPECT_NEAR(p->armedPunchFactor, 1.0f, 1e-5);
}

TEST_F(PowerupsTest, APickupTouchedByTwoFightersInOneStepIsTakenOnce) {
  LoadRoundOne(true);
  StartRoundOne();
  auto b = Bots1();
  // This relies on mega punch being the second catalogue record; reordering the catalogue would
  // break the 3.5 factor expected below.
  Object* tmpl = PowerupManager::Instance()->powerups[1].assetPrefab.Get();  // mega punch
  Object* pu = engine->CloneAt(tmpl, {40, 0.9f, 40}, Quat::Identity(), arena()->Obj().Parent());
  Frame();
  float f0 = b[0]->punchForce, f1 = b[1]->punchForce;
  Engine::DispatchTriggerEnter(pu, b[0]->GetObject());
  // No frame runs between the two contacts, so the pickup has to refuse the second one by itself
  // and cannot depend on being gone already.
  Engine::DispatchTriggerEnter(pu, b[1]->GetObject());
  EXPECT_NEAR(b[0]->punchForce, f0 * 3.5f, 1e-3);
  EXPECT_NEAR(b[1]->punchForce, f1, 1e-3);
  RunFor(0.6);
  EXPECT_EQ(engine->FindComponents<PowerUpScript>().size(), 1u) << "one successor";
}

// ---- the key --------------------------------------------------------------------------------

TEST_F(PowerupsTest, OnlyThePlayerCollectsTheKeyAndOnlyOnce) {
  LoadRoundOne(false);
  StartRoundOne();
  KeyController* key = engine->FindComponent<KeyController>();
  ASSERT_NE(key, nullptr);
  // It lies on one of its key positions.
  bool onSpot = false;
  // Only x and z are compared, so the key may rest at a different height from its marker.
  for (const ObjRef& p : key->keyPositions)
    onSpot |= std::abs(p->Position().x - key->Obj().Position().x) < 1e-3f &&
              std::abs(p->Position().z - key->Obj().Position().z) < 1e-3f;
  EXPECT_TRUE(onSpot);
  EXPECT_GE(key->keyPositions.size(), 3u);
  Engine::DispatchTriggerEnter(key->GetObject(), Bots1()[0]->GetObject());
  EXPECT_FALSE(arena()->hasKey) << "bots leave the key";
  Engine::DispatchTriggerEnter(key->GetObject(), Player1()->GetObject());
  // The repeated contact arrives before a frame can remove the key; the single vibration counted
  // below shows that it had no effect.
  Engine::DispatchTriggerEnter(key->GetObject(), Player1()->GetObject());
  EXPECT_TRUE(arena()->hasKey);
  EXPECT_EQ(Count({"\"vibrate\"", "\"ms\":20"}), 1u);
  Frame();
  EXPECT_EQ(engine->FindComponent<KeyController>(), nullptr) << "the key's holder is gone";
}

}  // namespace
}  // namespace sb::game::test
