// LevelManagerRoundTwo: the director of the punch-all arena.
//
// When its arena is shown it dresses the platform in round one's theme, brings the bots on one
// by one and starts the last-fighter-standing wait. Once play begins (the game director sets
// startGame and asks for the first bomb and pickup) it brings one bomb at a time (each bomb asks
// for the next when it goes off, 8 a round) and mega-punch pickups while that power-up is
// unlocked (8 a round, the next 2.5 s after one is taken). Spawn points never repeat one of the
// two before. Bots that fall in leave through BotDead; the round ends through `result`.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/bot_roster.h"
#include "game/minigames/common/round_two_result.h"
#include "game/minigames/common/round_two_start.h"
#include "game/minigames/common/spawn_points.h"
#include "game/shell/flow_seams.h"
#include "game/ui/results_host.h"

namespace sb::game {

class GameManager;
class PlayerControllerRoundTwo;

class LevelManagerRoundTwo final : public ComponentOf<LevelManagerRoundTwo, MiniGameDirector>, public RoundTwoRoster {
 public:
  // startGame, completed, allBots and wavepoints live on MiniGameDirector.
  ObjRef levelCam;
  ObjRef playerObj;
  ObjRef bombGO;
  int bombsInGame = 0;
  int totalBombs = 8;
  int powerupsInGame = 0;
  int totalPowerups = 8;
  ObjRef punchPowerupGO;
  int roundIndex = 7;
  std::vector<ObjRef> groundPieces;
  std::vector<ObjRef> uniquePoints;  // the spawn points used most recently, oldest first
  minigames::RoundTwoResult result;

  void BringBomb();
  // RoundTwoRoster: the bots still in, by their tags' names (the result panel's survivors).
  std::vector<std::string> SurvivorNames() const override;
  void BringPowerup() override;
  // The round-two countdown brings the first mega-punch pickup; the start brings the first bomb.
  void RoundTwoCountdown() override { BringPowerup(); }
  void RoundTwoStarts() override { BringBomb(); }
  // A bot fell in: it leaves the roster and the scene (once).
  void BotDead(PlayerControllerRoundTwo* deadBotPC);
  Object* GetUniqueWavepoint();
  PlayerControllerRoundTwo* Player() const;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Task BringBombCr();
  Task BringPowerupCr();

  minigames::SpawnPointPicker picker_{2};
};

}  // namespace sb::game
