// The tutorial's fighters: TutorialCharacter (the player's fighter in each phase) and TutorialAI
// (the bots). Both stand on the fighter kit (the body, the dressing, the steering step, the bot
// step towards a roaming target) with the tutorial's own, lighter rules:
//   TutorialCharacter  waits for the first tap (the bomb-phase fighter also for the bomb phase),
//                      then runs and turns with the stick as round one's player does; touching a
//                      bot punches it: the bot is stunned and flies off along this fighter's
//                      facing at punchForce, and the next punch comes 0.25 s later. After every
//                      frame the position is kept within xClamp and zClamp.
//   TutorialAI         a punch-phase bot stands with the status it was given (a safe one hands
//                      the balloon over when punched); a bomb-phase bot draws its status and
//                      roams the wavepoints. A stun lasts 0.25 s. The water ("OceanBed") counts
//                      it once with the director and removes it.
// A clamp is (first, second); one whose first value lies above its second is put in order, so
// a bound given the other way round still keeps the fighter between the two values.
#pragma once

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/fighters/steering.h"

namespace sb::game {

// Keeps `v` between the pair's two values, whichever way round they are given.
float ClampBetween(float v, Vec2 bounds);
// The indicator's first child takes `c`; its second child (bomb marks), when it has one, shows
// while `bombed`.
void ColourIndicator(Object* indicator, Color c, bool bombed);

class TutorialCharacter final : public ComponentOf<TutorialCharacter> {
 public:
  bool roundOne = true;
  bool isBombTutorial = false;
  Ref<RigidBody> rb;
  float moveSpeed = 10;
  float turnSpeed = 10;
  float punchForce = 10;
  bool finished = false;
  Vec2 xClamp{-1e6f, 1e6f};
  Vec2 zClamp{-1e6f, 1e6f};
  ObjRef balloonGO, indicatorGO;
  bool canPunch = false;
  Ref<Animator> anim;

  static constexpr float kPunchCoolDown = 0.25f;

  // Whether the fighter runs and steers this frame.
  bool Moving() const;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  void Punch(Object& bot);
  void PlayState(const char* state);
  void Begin();
  Task PunchResetCr();
  bool begun_ = false;
};

class TutorialAI final : public ComponentOf<TutorialAI> {
 public:
  bool isBombed = false;
  bool bombedRuntime = false;
  bool isRoundTwo = false;
  bool movementAllowed = false;
  bool clampPos = false;
  Vec2 xClamp{18, -0.3f};
  Vec2 zClamp{3.82f, 36.15f};
  ObjRef indicatorGO, balloonGO;
  float moveSpeed = 5;
  bool isDead = false;
  Ref<RigidBody> rb;
  Ref<NavAgent> nav;
  ObjRef target;
  bool stunned = false;
  Ref<Animator> anim;

  static constexpr float kStunSeconds = 0.25f;

  void SetStatus(bool bombed);
  // A punch landed on this bot.
  void Stun();

  // ---- the bot step (the kit's roaming rule) ----
  bool IsGrounded() const { return grounded_.Test(Obj()); }
  void SetNewTargetEnemy();

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Object& other) override;

 private:
  void PlayState(const char* state);
  Task StunCr();
  fighters::GroundedCheck grounded_;
};

}  // namespace sb::game
