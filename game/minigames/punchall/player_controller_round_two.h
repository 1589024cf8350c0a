// PlayerControllerRoundTwo: the punch-all fighter, the same code for the player (isAi off) and
// every bot.
//
// Every fighter runs forward all the time once play begins; the player turns with the stick
// while the screen is held and it stands on the platform, a bot turns where its navigation agent
// leads it (towards a wavepoint or another bot, re-chosen every 3 s and on arrival). Each
// contact between two fighters is one exchange: the punch duel (the kit's rule) says who
// punches, the punched one flies off along the puncher's facing at the puncher's punchForce and
// the puncher bounces back. A charged mega punch (x3.5 force) wins every duel against a fighter
// without one and is spent by that contact. Bomb blasts throw a fighter back along its own
// facing. The water does the eliminating:
//   a bot that falls in leaves through the director's BotDead (the player is credited a kill when
//   it punched the bot last) and its name goes on the round-two result list, once;
//   the player who falls in with at most four bots left has won the round in place (places two to
//   five); with more bots left the round is lost; after the round is decided it only leaves the
//   field. Falling out of the world loses too.
// Coming back from the background after 7 s or more gives the round up; a shorter absence runs
// the game fast for one second of game time (round one's rule, on the monotonic clock).
#pragma once

#include <string>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/fighters/fighter_rules.h"
#include "game/fighters/steering.h"
#include "game/powerups/powerup_script.h"

namespace sb::game {

class LevelManagerRoundTwo;
class GameManager;

class PlayerControllerRoundTwo final : public ComponentOf<PlayerControllerRoundTwo>, public PowerupReceiver {
 public:
  static constexpr float kMegaPunchFactor = 3.5f;
  static constexpr float kBounce = 5.0f;

  Ref<RigidBody> rb;
  Ref<NavAgent> nav;
  ObjRef target;
  Ref<Animator> anim;
  Ref<LevelManagerRoundTwo> levelManager;
  ObjRef avatarsGO;
  ObjRef hatGO;
  ObjRef megaPunchParticles;
  ObjRef Bitmoji;
  ObjRef planeGO;
  ObjRef camMovePosGO;  // the camera's close-up point for the winner
  bool isAi = false;
  float moveSpeed = 5;
  float turnSpeed = 10;
  ObjRef lastTouch;
  int avatarIndex = 0;
  bool avatarAssigned = false;
  bool canPunch = true;
  float punchForce = 18;
  ObjRef punchFx;
  bool stunned = false;
  bool resetBool = false;
  std::string playerName = "Ye";
  bool megaPunch = false;
  double lastLeave = 0;  // monotonic seconds when the application lost focus
  bool wasPaused = false;

  // ---- called by others ----
  void LoadRandomAvatar();
  // A bomb's blast throws this fighter back along its own facing.
  void Recoil(PlayerControllerRoundTwo* other);
  void TakePowerup(PowerUpScript& pickup) override;
  void MegaPunchPowerup();

  // ---- contact (player_contact_round_two.cpp) ----
  bool ThisShallPunch(PlayerControllerRoundTwo* other);
  void Punch(PlayerControllerRoundTwo* other);
  void RecoilPlayerBack(float power, Vec3 recoilVector);
  void Stunned();
  void LockContact();  // the 0.35 s contact cool-down

  // ---- targets and checks ----
  void SetNewTargetEnemy();
  void DistanceCheck();
  bool IsGrounded() const;
  bool Eliminated() const { return eliminated_; }
  std::string DisplayName() const;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Object& other) override;
  void OnFocus(bool focused) override;

 private:
  GameManager* Gm() const;
  bool RoundOver() const;
  void Steer(float dt);
  void SteerBot();
  void FellInWater();
  void BitmojiL();
  void PlayState(const char* state);

  Task RunWaitCr();
  Task RunningSoundCr();
  Task PunchResetCr();
  Task BounceResetCr();
  Task MegaPunchCr();
  Task CatchUpCr(float seconds);

  fighters::AbsenceRule absence_;
  bool eliminated_ = false;
  RepeatHandle thinkRepeat_;
  fighters::GroundedCheck grounded_;
};

}  // namespace sb::game
