// The steering step every round's fighters share. Each frame a fighter that may move runs
// forward (its body's spin cleared); a bot then takes its round's own step (its navigation
// agent); the player, while the screen is held and the round lets it turn (on the floor, or in a
// round-one high jump or fountain throw), turns towards the stick.
//
// The turn: any stick whose length is above kSteerDeadZone asks for the yaw 90 - atan2(V, H) in
// degrees (stick up faces world +z, stick right faces world +x), straight along an axis as much
// as on a diagonal; the fighter's rotation moves towards it by a normalised interpolation with
// factor turnSpeed x min(frame time, 0.04), clamped to 1. A stick inside the dead zone (a thumb
// resting on the pad) keeps the heading.
//
// The stick comes from the round's on-screen joystick, which reads the virtual stick (keys, a
// controller, a script step) itself whenever no finger holds it.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"


namespace sb::game::fighters {

// The stick's length up to which a fighter keeps its heading.
constexpr float kSteerDeadZone = 0.1f;

// The yaw in degrees a stick asks for, or nothing while the stick is within the dead zone.
std::optional<float> StickYaw(Vec2 stick, float deadZone = kSteerDeadZone);

// The stick's direction as a unit stick, or none within the dead zone. It asks the same heading
// as the stick itself; a round whose fighter turns by the direction alone passes this (its
// seeded matches replay bit for bit with it).
Vec2 StickDirection(Vec2 stick, float deadZone = kSteerDeadZone);

// The stick of the round's joystick: the Joystick on or under `joystickRoot` (inactive ones
// too), which reads the virtual stick itself while no finger holds it. The one path from any
// input to a fighter; a round without a joystick does not steer (a warning says so, once).
Vec2 StickOf(Object* joystickRoot);

// "Grounded": walkable floor under the fighter (FloorBelow), looked for once a frame however
// often steering, stuns and the after-frame rest ask. A member of the fighter's component; a
// cloned fighter looks afresh.
class GroundedCheck {
 public:
  bool Test(const Object& fighter) const;

 private:
  mutable Transient<uint64_t> frame_;  // frame + 1 of the cached look (0: none)
  mutable Transient<bool> grounded_;
};

// What one fighter brings to the step.
struct SteerStep {
  RigidBody* rb = nullptr;
  float moveSpeed = 5;   // forward run, units a second
  float turnSpeed = 10;  // the player's steering rate
  bool isAi = false;
  bool runs = true;      // false while the round holds the fighter in place (it may still turn)
};

// The forward run of one frame: the body's spin cleared, the fighter moved along its facing.
void RunForward(Object& fighter, RigidBody* rb, float speed, float dt);

// The player's turn of one frame towards the stick's yaw (nothing within the dead zone).
void TurnTowardsStick(Object& fighter, Vec2 stick, float turnSpeed, float dt);

// One frame of steering, called once the round says the fighter may move. `botStep()` is the
// round's own bot step; `mayTurn()` says whether the player may turn now (asked only while the
// screen is held); `stick()` reads the round's stick (asked only when the player may turn).
template <class BotStep, class MayTurn, class Stick>
void Steer(Object& fighter, const SteerStep& s, float dt, BotStep&& botStep, MayTurn&& mayTurn, Stick&& stick) {
  if (s.rb) s.rb->SetAngularVelocity({});
  if (s.runs) RunForward(fighter, nullptr, s.moveSpeed, dt);
  if (s.isAi) {
    botStep();
    return;
  }
  if (!Input::ScreenHeld() || !mayTurn()) return;
  TurnTowardsStick(fighter, stick(), s.turnSpeed, dt);
}

}  // namespace sb::game::fighters
