// PlayerControllerRoundFour: the bumper fighter, the same code for the player (isAi off) and
// every bot, each seated in a car.
//
// Once play begins every car drives forward without pause (except while it bounces back); the
// player turns with the stick while the screen is held and the car is on the rink, a bot turns
// where its navigation agent leads it (a wavepoint or another car, re-chosen every 3 s and on
// arrival). Each contact between two cars is one exchange: the punch duel (round one's rule) says
// which car rams, the rammed car is shoved along the rammer's facing at the rammer's punchForce,
// and the rammer bounces back hard (speed 15) and stops driving for 0.25 s. The water does the
// eliminating:
//   a bot that falls in leaves through the director's BotDead and its name goes on the round-two
//   result list, once; when the player rammed it last, the player is credited a kill and the
//   in-game panel announces the bot by its name tag;
//   the player who falls in with at most four bots left has won the round in place (places two to
//   five); with more bots left the round is lost; after the round is decided it only leaves the
//   field. Falling out of the world loses too.
// The bumper round ignores the application losing focus: it neither pauses nor catches up.
#pragma once

#include <string>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/fighters/steering.h"

namespace sb::game {

class LevelManagerRoundFour;
class GameManager;

class PlayerControllerRoundFour final : public ComponentOf<PlayerControllerRoundFour> {
 public:
  static constexpr float kBounce = 5.0f;         // the rammer's bounce power...
  static constexpr float kBounceFactor = 3.0f;   // ...times this: a speed of 15

  Ref<RigidBody> rb;
  Ref<NavAgent> nav;
  ObjRef target;
  Ref<Animator> anim;
  Ref<LevelManagerRoundFour> levelManager;
  ObjRef avatarsGO;
  ObjRef hatGO;
  ObjRef Bitmoji;
  ObjRef planeGO;
  ObjRef camMovePosGO;  // the camera's close-up point for the winner
  ObjRef nameTextGO;    // the name tag's text
  bool isAi = false;
  float moveSpeed = 5;
  float turnSpeed = 10;
  ObjRef lastTouch;
  int avatarIndex = 0;
  bool avatarAssigned = false;
  bool canPunch = true;
  float punchForce = 18;
  bool stunned = false;
  bool resetBool = false;
  bool pauseMovement = false;
  std::string playerName = "Ye";

  // ---- called by others ----
  void LoadRandomAvatar();

  // ---- contact ----
  bool ThisShallPunch(PlayerControllerRoundFour* other);
  void Punch(PlayerControllerRoundFour* other);
  void RecoilPlayerBack(float power, Vec3 recoilVector);
  void Stunned();
  void LockContact();  // the 0.35 s contact cool-down

  // ---- targets and checks ----
  void SetNewTargetEnemy();
  void DistanceCheck();
  bool IsGrounded() const;
  bool Eliminated() const { return eliminated_; }

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Object& other) override;

 private:
  GameManager* Gm() const;
  bool RoundOver() const;
  void Steer(float dt);
  void SteerBot();
  void FellInWater();
  void BitmojiL();
  void SitInCar();

  Task PunchResetCr();
  Task BounceResetCr();

  bool eliminated_ = false;
  RepeatHandle thinkRepeat_;
  fighters::GroundedCheck grounded_;
};

namespace bumper {

// The index a bot's target draw takes in a list of `count` entries: uniform over every entry
// but the last (a list of one gives 0, an empty one -1). `skip`, when in range, is an entry that
// must not be chosen (the bot itself in the list of bots): the draw then goes over the other
// entries, the last one still left out unless it is the only other entry.
int DrawTargetIndex(int count, Random& rnd, int skip = -1);

}  // namespace bumper
}  // namespace sb::game
