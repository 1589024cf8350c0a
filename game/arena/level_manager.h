// LevelManager: the director of one round-one arena (60 s of bomb tag).
//
// It owns the arena's fighter lists, sets up the field once the coin toss has landed (the bots
// appear one by one and half of them, rounded down, start bombed), places one ground bomb at a
// time and the power-ups on wavepoints, counts the round down ("59" to "0", then 0.5 s of game
// time in 0.2x slow motion), grows a random bot every few seconds and ends the round: every
// fighter bombed at that moment bursts in a splash, the safe ones dance, and the player wins
// exactly when safe. It also dresses the arena's ground and shows the lobby avatar on the menu.
//
// The round's outcome is guarded here: from the first moment of a player's loss (water,
// fountain, deep fall, a long absence) `playerLost` holds, the timer can no longer end the round
// as a win and the time scale stays 0 (SetRoundTimeScale refuses anything else).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/arena/arena_rules.h"
#include "game/shell/flow_seams.h"

namespace sb::game {

class PlayerController;
class GameManager;

class LevelManager final : public ComponentOf<LevelManager, RoundOneDirector> {
 public:
  // levelCam, playerObj, tossGO, playersPlace, hasKey and completed live on RoundOneDirector.
  ObjRef AIBots;
  ObjRef wavepoints;
  ObjRef bombGO;  // ground-bomb template
  float railRecoilForce = 30;
  std::vector<ObjRef> enemies;
  std::vector<ObjRef> allBots;
  std::vector<ObjRef> wavepointsList;
  std::vector<ObjRef> bombList;
  std::vector<ObjRef> safeList;
  float gameTime = 60;
  ObjRef timerText;  // its parent carries an animator with the trigger "Pop"
  bool blockMoves = false;
  float highJumpForce = 15;
  float dodgeForce = 15;
  float sizeFactor = 1;
  float powerFactor = 1;
  float speedFactor = 0.5f;
  int roundIndex = 0;
  std::vector<ObjRef> groundPieces;  // floor pieces that take the theme's ground material
  ObjRef groundIns;
  std::vector<ObjRef> shuffled;
  std::vector<ObjRef> uniquePoints;
  float lobbyPlayerRotationSpeed = 10;
  float lobbyPlayerSizeFactor = 10;
  Ref<Animator> lobbyPlayerAnim;
  ControllerPtr lobbyAnimController;
  ObjRef normalPlayerBitmojiPrefab;
  bool removed = false;
  // Bot names (at least one other than the player's); a name tag draws from them.
  std::vector<std::string> playerNames;
  // The power-up template to place, or none (the power-up catalogue answers; none skips).
  std::function<Object*()> powerupSource;

  // ---- the round's state ----
  bool playerLost = false;  // the player lost during play: the round is over for good
  bool playerWon = false;   // decided at the end of the round
  bool roundDecided = false;
  // What the game director asked of this arena so far (the match flow's tests read them).
  bool timerStarted = false;
  int bombsBrought = 0;
  int powerupsBrought = 0;
  int navigationBuilds = 0;
  bool playerBomber = false;  // the colour the coin toss landed on

  // ---- the game director's calls ----
  void StartTime() override;
  void BringBomb() override;
  void BringPowerup() override;
  void DestroyLobbyBitmoji() override;
  void TossLanded(bool bomber) override;
  void RebuildNavigation() override;

  void LevelCompleted();
  void ModifyLists();
  int GetRandomAliveBotInt();
  Object* GetUniqueWavepoint();
  Object* GetPowerupGO();
  void SetGround() override;
  void GrowPlayer() override;
  void UpdateDance() override;

  // The player lost during play (called once, by the fighter, at the first moment of a loss).
  void PlayerLost(const char* how);
  // Sets the global time scale unless the round is lost (then it stays 0).
  void SetRoundTimeScale(float scale);
  PlayerController* Player() const;
  // Power-ups lying on the floor now (weak handles: the pickups end their own lives).
  std::vector<Object*> PowerupsOnTheFloor();
  // The seconds shown on the timer (gameTime before the round starts).
  int SecondsLeft() const { return secondsLeft_; }

  void OnCreate() override;
  void Start() override;

 private:
  GameManager* Gm() const;
  Task FieldSetUpCr();
  Task BotAppearanceCr(ObjRef bot, float delay);
  Task BomberShuffleCr();
  Task BotGrowthCr();
  Task LobbyAvatarCr();
  Task BringBombCr();
  Task BringPowerupCr();
  Task RoundTimerCr();
  Task TurnStandCr();
  Task ShrinkStandCr();
  Task RemoveStandCr();
  void EndRoundVisuals(bool won);

  arena::WavepointPicker picker_;
  std::vector<ObjRef> placedPowerups_;
  RepeatHandle listsRepeat_;
  int secondsLeft_ = 60;
};

// Plain helpers over lists of object handles (the director's lists hold fighters by handle).
bool ListHas(const std::vector<ObjRef>& list, const Object* o);
void ListAddOnce(std::vector<ObjRef>& list, Object* o);
void ListRemove(std::vector<ObjRef>& list, const Object* o);

}  // namespace sb::game
