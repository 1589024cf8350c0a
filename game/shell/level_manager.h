// The round-one arena's director as the match's lead-in needs it, and the arena marker.
//
// LevelManager here answers the calls the game director makes before and at the start of round
// one (StartTime, BringBomb, BringPowerup, DestroyLobbyBitmoji, the toss landing) and records
// them; the round itself (fighters, bombs, the timer) is built on top of RoundOneDirector by
// the arena library and replaces this stand-in there.
// LevelsScript sits on every round-one arena: it names the arena's director and, once the
// arena's coin toss reports startGame, has the director rebuild its navigation surface.
#pragma once

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"

namespace sb::game {

class LevelManager final : public ComponentOf<LevelManager, RoundOneDirector> {
 public:
  float gameTime = 60;
  int roundIndex = 0;
  float lobbyPlayerRotationSpeed = 10;
  float lobbyPlayerSizeFactor = 10;
  bool removed = false;  // the lobby avatar has been removed
  bool timerStarted = false;
  int bombsBrought = 0;
  int powerupsBrought = 0;
  int navigationBuilds = 0;
  bool playerBomber = false;

  void StartTime() override;
  void BringBomb() override { ++bombsBrought; }
  void BringPowerup() override { ++powerupsBrought; }
  void DestroyLobbyBitmoji() override;
  void TossLanded(bool bomber) override;
  void RebuildNavigation() override;
};

class TossCoinScript;

class LevelsScript final : public ComponentOf<LevelsScript> {
 public:
  Ref<RoundOneDirector> levelManager;

  void Start() override;

 private:
  bool TossStarted() const;
  Task RebuildAfterTossCr();
};

}  // namespace sb::game
