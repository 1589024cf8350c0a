// PlayerControllerRoundThree: the snowball fighter, the same code for the player (isAi off) and
// every bot. Fighters do not punch here; bodies simply bump.
//
// Every fighter runs forward all the time once play begins and keeps its snowball at `bombPos`,
// in front of it:
//   the player  holds the screen (or a stick, or a key) to make a snowball and grow it, twice as
//               fast as a bot's grows, while steering; letting go throws it along the facing.
//               A snowball lost while held (a hit, a lost size duel) is replaced at once.
//   a bot       walks where its navigation agent leads it (a wavepoint or another bot), makes a
//               snowball, holds it for a random 1 to 10 whole seconds (a new one, and the count
//               afresh, whenever it loses it) and throws it, then pauses up to a second.
// A snowball hit knocks the fighter away (RecoilPlayerBack) and stuns it for 0.25 s. The water
// does the eliminating:
//   a bot that falls in makes its last thrower grow (the player also counts a kill), or a random
//   other bot when nobody hit it; it then leaves through the director's BotDead and its name
//   goes on the round-two result list, once;
//   the player who falls in with at most four bots left has won the round in place; with more
//   bots left the round is lost; after the round is decided it only leaves the field. Falling
//   out of the world loses too.
// Coming back from the background after 7 s or more gives the round up; a shorter absence runs
// the game fast for one second of game time (on the monotonic clock).
#pragma once

#include <string>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/fighters/steering.h"
#include "game/minigames/common/round_two_fighter.h"

namespace sb::game {

class LevelManagerRoundThree;
class BombControllerRoundThree;
class GameManager;

class PlayerControllerRoundThree final : public ComponentOf<PlayerControllerRoundThree> {
 public:
  Ref<RigidBody> rb;
  Ref<NavAgent> nav;
  ObjRef target;
  Ref<Animator> anim;
  Ref<LevelManagerRoundThree> levelManager;
  ObjRef avatarsGO;
  ObjRef hatGO;
  ObjRef Bitmoji;
  ObjRef planeGO;
  ObjRef camMovePosGO;  // the camera's close-up point for the winner
  ObjRef bombPos;       // the snowball point in front of the fighter; a held snowball is its first child
  bool isAi = false;
  float moveSpeed = 5;
  float turnSpeed = 10;
  ObjRef lastTouch;  // the thrower of the last snowball that hit this fighter
  int avatarIndex = 0;
  bool avatarAssigned = false;
  bool stunned = false;
  bool canPunch = true;  // false for the 0.25 s after a knock-back (a bot's settling waits for it)
  std::string playerName = "Ye";
  bool bombing = false;  // player: a snowball is being held
  ObjRef newBomb;        // player: the snowball being held

  // ---- called by others ----
  void LoadRandomAvatar();
  // A snowball hit: velocity = power x recoilVector for a 0.25 s stun.
  void RecoilPlayerBack(float power, Vec3 recoilVector, bool changeDirection);
  // One growth step after an elimination credited to this fighter.
  void IncreaseSize();
  // `b` is the snowball this fighter holds / the fighter holds any snowball.
  bool BombExists(const Object* b) const;
  bool BombExists() const;
  // Destroys the held snowball, if any.
  void DestroyBomb();
  // Lets go of `b` where it is and throws it along the facing.
  void BombLift(Object* b);
  // Makes a new snowball at the snowball point (the template's copy, held).
  Object* MakeBomb();
  // Still in the round: not out, and the round not decided.
  bool InPlay() const;

  void SetNewTargetEnemy();
  void DistanceCheck();
  bool IsGrounded() const;
  bool Eliminated() const { return eliminated_; }

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Object& other) override;
  void OnFocus(bool focused) override;

 private:
  GameManager* Gm() const;
  bool RoundOver() const;
  void PlayerStep(float dt);
  void SteerBot();
  void FellInWater();
  void BitmojiL();
  Object* HeldBomb() const;

  Task RunWaitCr();
  Task RunningSoundCr();
  Task ThrowLoopCr();
  Task RecoilResetCr();
  Task StunCr();

  minigames::FocusState focus_;  // the application's focus: when it left, the absence rule
  fighters::GroundedCheck grounded_;
  bool eliminated_ = false;
  bool wasHolding_ = false;
  RepeatHandle thinkRepeat_;
};

}  // namespace sb::game
