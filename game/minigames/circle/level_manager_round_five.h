// LevelManagerRoundFive: the director of the circle-of-immunity arena.
//
// When its arena shows it dresses the island in round one's theme, builds the bots' navigation
// once, brings the bots on one by one (each after 0..2 s, once the game director's tapped is
// set) and starts the round clock: 29, 28, ... 0 on the HUD's timer a second apart, the end of
// the round one frame after 0 has shown for its second. The clock starts with the arena, not
// with play, so the second-round countdown eats into the 30 s.
//
// Every frame (after the fighters' updates) the HUD shows the player's score and the leader's
// name and points, and the crown sits over the leader and turns. A fighter becomes leader by
// offering itself (SetWinner) when there is none or when it has strictly more points than the
// leader had; on a tie the earlier leader keeps the crown. Once the clock is out the leader is
// fixed and the crown hidden.
//
// The end: the player's place (GetPlayerRank, 0 = first) is 0 when the player leads and
// otherwise read from the player's points alone (PlaceIndex). Places 0 to 4 complete the round
// (the fighter's completed sequence, every bot dances, up to four of them vanish, the
// interstitial a second later); places 5 to 7 fail it (the lost sequence, run here so it runs
// even while the player's fighter is switched off for a respawn).
//
// The water: the player's fighter calls RespawnPlayer (the camera stops following, the respawn
// countdown shows on the HUD, the fighter is switched off); the countdown's end calls Respawn,
// which brings it back at its start, unless the round is already over.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"
#include "game/shell/functional_script.h"
#include "game/ui/results_host.h"

namespace sb::game {

class PlayerControllerRoundFive;

namespace circle {
// The place index (0 = first) of a player with `points`, first when it leads.
int PlaceIndex(bool playerLeads, int points);
// Places 0 to kLastWinningPlace complete the round.
inline constexpr int kLastWinningPlace = 4;
}  // namespace circle

class LevelManagerRoundFive final : public ComponentOf<LevelManagerRoundFive, MiniGameDirector>,
                                    public RoundTwoRoster,
                                    public PlayerRespawner {
 public:
  // startGame, completed, allBots and wavepoints live on MiniGameDirector.
  ObjRef levelCam;
  ObjRef playerObj;
  bool levelCompleted = false;
  ObjRef winnerGO;
  int winnerPoints = 0;
  std::string winnerName;
  int totalTimeInSeconds = 30;
  ObjRef scoreIncreaseTextGO;  // template of the score pop-up
  int roundIndex = 6;
  std::vector<ObjRef> groundPieces;
  ObjRef crownGO;
  float yOffset = 2.5f;
  float rotateSpeed = 20;
  ObjRef navSurface;  // the object carrying the island's navigation surface
  minigames::RoundTwoResult result;

  // A fighter takes the lead (nothing once the clock is out).
  void SetWinner(PlayerControllerRoundFive* w);
  int GetPlayerRank() const;
  // The player fell in: the respawn countdown runs.
  void RespawnPlayer();
  // The countdown's end: the player is back, unless the round is over.
  void Respawn() override;
  // The clock ran out (the round timer's last step; public for the tests).
  void EndOfRound();
  // The round is lost (the clock's end in sixth place or lower, or a fall out of the world):
  // the level-failed panel with the player's score and a losing place, 0.5 s later.
  void LoseRound(const std::string& how);

  PlayerControllerRoundFive* Player() const;
  // The player is respawning (its fighter switched off by the water).
  bool PlayerRespawning() const { return respawning_; }

  // RoundTwoRoster: every bot's name (nobody leaves this round), the player's place and points.
  std::vector<std::string> SurvivorNames() const override;
  int PlayerRank() const override { return GetPlayerRank(); }
  int PlayerPoints() const override;

  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Task RoundTimerCr();
  Task RoundStartedCr();
  Task InterstitialCr();
  void ShowCircleLayout();
  void RefreshScoreDisplay();
  void PlaceCrown();
  void Complete();

  bool respawning_ = false;
};

}  // namespace sb::game
