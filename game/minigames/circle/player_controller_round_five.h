// PlayerControllerRoundFive: the circle-of-immunity fighter, one component for the player (isAi
// off) and every bot.
//
// From play's start every fighter runs forward all the time. The player turns with the stick
// while the screen is held and it stands on the island; a bot walks its navigation agent to a
// target it draws at once, every 4 to 6 s (its own interval) and on arriving within 3 units of
// it (measured on x and y, as the bots always have): a roaming point nine times in ten, rarely
// the player, otherwise a bot that is not in the water.
//
// A bump between two fighters is one punch: the kit's punch duel says who punches; the punched
// one flies off along the puncher's facing at the puncher's punchForce, the other recoils
// backwards at 5, both are stunned for a quarter second. The player's side settles a bump with a
// bot (with a vibration and the "Hit" sound); a pair of bots is settled once, by whichever
// handles the contact first (the contact cool-down stops the other).
//
// Inside the circle (a trigger tagged "Finish") the point meter fills every physics step; a full
// meter is a point, and the meter keeps its progress when the fighter steps out. The player's
// points each raise a "+1" over its head. The water (a trigger tagged "OceanBed") holds a bot
// for 3 s and then puts it back at its start; the player goes through the director's respawn.
// A player's fighter that leaves the world without touching the water (height -150 or lower,
// checked every 3 s) loses the round.
#pragma once

#include <string>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/fighters/steering.h"

namespace sb::game {

class LevelManagerRoundFive;
class GameManager;

class PlayerControllerRoundFive final : public ComponentOf<PlayerControllerRoundFive> {
 public:
  static constexpr float kRecoilSpeed = 5.0f;
  static constexpr float kArrivedDistance = 3.0f;
  static constexpr float kDrownedSeconds = 3.0f;
  static constexpr float kDeepFallCheckSeconds = 3.0f;

  bool isAi = false;
  Ref<LevelManagerRoundFive> levelManager;
  float moveSpeed = 5;
  float turnSpeed = 10;
  float punchForce = 18;
  ObjRef punchFx;
  float incrementalFactor = 3;
  float resetTarget = 3;
  float incremental = 0;
  int points = 0;
  std::string playerName = "You";
  bool canPunch = true;
  bool stunned = false;
  bool resetBool = false;
  bool isDrowned = false;
  Vec3 startPosition;
  ObjRef target;
  Ref<Animator> anim;
  Ref<RigidBody> rb;
  Ref<NavAgent> nav;
  ObjRef avatarsGO;
  ObjRef planeGO;
  ObjRef Bitmoji;
  ObjRef hatGO;
  ObjRef megaPunchParticles;
  ObjRef camMovePosGO;  // the camera's close-up point
  bool avatarAssigned = false;
  int avatarIndex = 0;

  // ---- called by the director ----
  void LoadRandomAvatar();
  // The completed sequence: the circle's level-complete panel, WinLevel, the fighter hidden.
  void RoundTwoLevelCompleted();
  // Back at the start position, running, with every timer that stopped with it cleared.
  void Respawn();
  // The name the leader board shows for the player: the display name ("You" for none).
  std::string GetPlayerName() const;

  // ---- contacts ----
  bool ThisShallPunch(PlayerControllerRoundFive* other);
  void Punch(PlayerControllerRoundFive* other);
  void RecoilBack(float speed, Vec3 direction);
  void Stun();

  // ---- targets and checks ----
  void SetNewTarget();
  void DistanceCheck();
  bool IsGrounded() const { return grounded_.Test(Obj()); }
  // One physics step inside the circle.
  void ScoreStep(float dt);

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Object& other) override;
  void OnTriggerStay(Object& other) override;

 private:
  GameManager* Gm() const;
  bool Playing() const;
  void BotStep();
  void BitmojiL();
  void FellInWater();
  void PlayState(const char* state);

  Task RunWaitCr();
  Task RunningSoundCr();
  Task PunchResetCr();
  Task RecoilResetCr();
  Task StunCr();
  Task ContactCoolDownCr();
  Task DrownedCr();

  RepeatHandle thinkRepeat_;
  TaskHandle runningSound_;
  fighters::GroundedCheck grounded_;
};

}  // namespace sb::game
