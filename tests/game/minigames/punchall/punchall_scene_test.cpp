// Punch-all and the power-ups inside the real game scene: the director's round-two start
// reaches the punch-all arena (its pickup, its bomb, startGame, the bots), the round ends on
// the right panel, and the round-one arenas carry keys and take their pickups from the
// catalogue.
#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/powerups/key_controller.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game::test {
namespace {

class PunchAllSceneTest : public GameSceneTest {
 protected:
  LevelManagerRoundTwo* punchAll() const {
    return gm() && !gm()->roundTwoDirectors.empty() ? dynamic_cast<LevelManagerRoundTwo*>(gm()->roundTwoDirectors[0].Get())
                                                    : nullptr;
  }
  // The wheel picked punch-all; its matchmaking runs to the start of play.
  void StartPunchAll() {
    gm()->tapped = true;
    gm()->StartFallDisplay();
    gm()->BeginRoundSelection();
    gm()->StartRoundTwo(GameType::punchall);
    // The second-round matchmaking panel calls the director's countdown itself once it has loaded.
    RunFor(7.0);
  }
  void FallIn(Object* f) { Engine::DispatchTriggerEnter(f, engine->FindWithTag("OceanBed")); }
};

TEST_F(PunchAllSceneTest, TheWheelsPickStartsPunchAll) {
  Profile().SetPowerupUnlocked(PowerupId(Powerups::megaPunch));
  LoadGame();
  RunFor(0.5);
  ASSERT_NE(punchAll(), nullptr);
  EXPECT_EQ(punchAll()->GetObject()->Parent(), gm()->roundTwoGOList[0].Get());
  StartPunchAll();
  LevelManagerRoundTwo* lm = punchAll();
  EXPECT_TRUE(lm->startGame);
  EXPECT_EQ(lm->bombsInGame, 1);
  // One mega punch came in with the countdown; a fighter may already have taken it, which
  // brings exactly one successor.
  EXPECT_GE(lm->powerupsInGame, 1);
  EXPECT_LE(lm->powerupsInGame, 2);
  EXPECT_EQ(Count({"\"ev\":\"round\"", "punchall", "start"}), 1u);
  for (const ObjRef& b : lm->allBots) EXPECT_TRUE(b->ActiveSelf()) << "every bot came in";
  EXPECT_EQ(lm->allBots.size(), 7u);
  RunFor(1.2);
  EXPECT_GE(lm->bombsInGame, 1);
  EXPECT_TRUE(engine->FindComponent<PowerUpScript>() != nullptr || lm->powerupsInGame > 1)
      << "the mega punch lies on the platform, or was taken and its successor is on the way";
}

TEST_F(PunchAllSceneTest, FallingInEarlyShowsTheLevelFailedPanel) {
  LoadGame();
  RunFor(0.5);
  StartPunchAll();
  FallIn(punchAll()->playerObj.Get());
  RunFor(0.6);
  EXPECT_TRUE(gm()->levelFailedPanel->ActiveSelf());
  EXPECT_FALSE(gm()->inGamePanelRoundTwo->ActiveSelf());
  EXPECT_EQ(engine->TimeScale(), 0.0f);
  EXPECT_EQ(Count({"\"name\":\"WaterSplash\"", "\"op\":\"play\""}), 1u);
  EXPECT_EQ(Count({"\"name\":\"Lose\"", "\"op\":\"play\""}), 1u);
}

TEST_F(PunchAllSceneTest, TheLastFighterStandingGetsTheRoundTwoPanel) {
  LoadGame();
  RunFor(0.5);
  StartPunchAll();
  LevelManagerRoundTwo* lm = punchAll();
  while (!lm->IsGameCompleted()) {
    for (const ObjRef& b : std::vector<ObjRef>(lm->allBots))
      if (b) FallIn(b.Get());
    Frame();
  }
  RunFor(2.1);
  EXPECT_TRUE(gm()->levelCompletePanelRoundTwo->ActiveSelf());
  EXPECT_FALSE(gm()->inGamePanelRoundTwo->ActiveSelf());
  EXPECT_FALSE(gm()->dynamicJoystickRoundTwo->ActiveSelf());
  EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u);
  EXPECT_EQ(lm->result.Eliminated().size(), 5u);
}

TEST_F(PunchAllSceneTest, EveryRoundOneArenaHasAKeyAndTheCatalogue) {
  LoadGame();
  RunFor(0.5);
  ASSERT_NE(PowerupManager::Instance(), nullptr);
  EXPECT_EQ(PowerupManager::Instance()->powerups.size(), 6u);
  int keys = 0;
  for (const ObjRef& level : gm()->levels) {
    ASSERT_TRUE(level);
    if (level->GetInChildren<KeyController>(true)) ++keys;
    auto* lm = level->GetInChildren<LevelManager>(true);
    ASSERT_NE(lm, nullptr);
    EXPECT_TRUE(lm->powerupSource);
  }
  EXPECT_EQ(keys, 3);
}

}  // namespace
}  // namespace sb::game::test
