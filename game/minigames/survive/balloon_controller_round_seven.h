// BalloonControllerRoundSeven: the balloon of just-survive.
//
// A run: the balloon picks the fighter farthest from it (every bot still in, then the player; on
// a tie the later one), marks that fighter's position of this moment with the target marker and
// the aim line, waits a frame and half a second, rolls straight there at `moveSpeed` (however the
// fighter moved meanwhile), rests a second and starts the next run from where it stopped.
//
// It pops when it touches a fighter (who is flung away: RecoilPlayerBack with the director's
// recoilPower along the line from the balloon's centre to the fighter's, not normalised, turned
// round), when it enters the water, or when no ground is under it any more; each pop leaves a
// splash, switches the aim line off and asks the director for the next balloon, 1.25 s later.
// A balloon pops once however many of those happen in one step (one pop, one successor), and a
// pop once the round is over brings none: at its end checks, and at any frame after the round
// is over, the balloon pops for good.
//
// It pulses as it rolls: every frame sin(angle) x scaleDistance is added to each axis of its
// scale and angle advances by scaleSpeed x frame time (at 60 frames a second about +-10 %).
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManagerRoundSeven;

class BalloonControllerRoundSeven final : public ComponentOf<BalloonControllerRoundSeven> {
 public:
  static constexpr float kArrived = 0.05f;
  bool move = false;
  float moveSpeed = 10;
  float scaleSpeed = 2;
  float scaleDistance = 0.0037f;
  float angle = 0;
  Ref<LevelManagerRoundSeven> levelManager;
  ObjRef model;  // the part that tumbles as the balloon rolls

  // The first run, from `position` with local rotation `angles` (degrees).
  void Setup(Vec3 angles, Vec3 position);
  // Every following run.
  void Retarget();
  // The point this run rolls to.
  Vec3 TargetPoint() const { return target_; }
  bool Popped() const { return popped_; }

  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Object& other) override;

 private:
  bool RoundOver() const;
  // True (and popped for good) when the round is over.
  bool EndCheck();
  void Pop(bool successor);
  void Hit(Object& other);
  void ChooseTarget();
  void NextRun();
  void Tumble(Vec3 step);
  Task RollCr();
  TaskHandle roll_;
  Vec3 target_;
  bool popped_ = false;
};

}  // namespace sb::game
