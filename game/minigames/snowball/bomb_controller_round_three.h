// BombControllerRoundThree: one snowball. It is made at its fighter's snowball point and rides
// there (trigger colliders, kinematic body) growing and spinning by itself until its fighter lets
// go; Shoot then frees it (solid colliders, gravity) and sends it along the fighter's facing.
// Held or thrown, it settles every contact the same way:
//   the water            it is gone, nothing else happens;
//   another snowball     the bigger one stays, the smaller one bursts; equal ones both burst;
//   another fighter      (never its own thrower) the fighter drops the snowball it holds, is
//                        knocked away by this snowball's size (times the director's recoilPower,
//                        along the line from this snowball to the fighter, not normalised, so it
//                        also grows with the distance of the centres), is credited to this
//                        snowball's thrower, and this snowball bursts.
// A snowball settles at most one contact: once it has burst, further contacts in the same step
// find it gone, and a pair of snowballs is settled once for both. Growth stops at the director's
// maximum scale, so a snowball held for minutes still hits like a big one, not like a wrecking
// ball. Every snowball vanishes the moment the round is over.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManagerRoundThree;
class PlayerControllerRoundThree;

class BombControllerRoundThree final : public ComponentOf<BombControllerRoundThree> {
 public:
  bool sizeIncrease = true;  // grows and spins by itself every frame
  ObjRef playerObj;          // the fighter that made it (and throws it)

  // Throws the snowball along `shootDirection` (the thrower's facing).
  void Shoot(Vec3 shootDirection);
  bool Thrown() const { return thrown_; }
  // The snowball burst or fell in: it is being destroyed and takes part in nothing more.
  bool Gone() const { return gone_; }
  // Its size as the rules compare it: the local x scale.
  float Size() const { return Obj().LocalScale().x; }

  // One growth step of `amount` on every axis, never past the director's maximum, and a turn of
  // the visual part by `spinDegrees` (the fighter's hold step and the snowball's own growth).
  void Grow(float amount, float spinDegrees);
  // The visual part that spins (second child of the first child), if the snowball has one.
  Object* Visual() const;

  // Bursts the snowball: the game director's explosion at its place and size, then removal.
  // Once; false when it was already gone.
  bool Burst();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Object& other) override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  void Contact(Object& other);
  void HitSnowball(BombControllerRoundThree& other);
  void HitFighter(PlayerControllerRoundThree& fighter);
  void Vanish();  // removal without a burst (the water, the end of the round)
  bool ThrownByPlayer() const;
  LevelManagerRoundThree* Director() const;

  Vec3 direction_;
  bool thrown_ = false;
  bool gone_ = false;
};

}  // namespace sb::game
