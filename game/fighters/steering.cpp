/*
 * Turns joystick input into a heading and moves a fighter by writing its position and rotation
 * directly. StickOf supplies the stick, StickYaw converts it to a yaw, and TurnTowardsStick blends
 * the rotation towards that yaw.
 */
#include "game/fighters/steering.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/fighters/avatar_kit.h"

namespace sb::game::fighters {

std::optional<float> StickYaw(Vec2 stick, float deadZone) {
  if (!(stick.Length() > deadZone)) return std::nullopt;
  // A stick of (1, 1) gives 90 - 45 = 45 degrees, and (-1, 0) gives -90.
  return 90.0f - std::atan2(stick.y, stick.x) * kRad2Deg;
}

Vec2 StickDirection(Vec2 stick, float deadZone) {
  return stick.Length() > deadZone ? stick.Normalized() : Vec2{};
}

Vec2 StickOf(Object* joystickRoot) {
  Joystick* j = joystickRoot ? joystickRoot->GetInChildren<Joystick>(true) : nullptr;
  if (j) return j->Direction();
  static bool warned = false;
  if (!warned) {
    warned = true;
    LogWarn("fighters", "the round has no joystick: the player cannot steer");
  }
  return {};
}

bool GroundedCheck::Test(const Object& fighter) const {
  uint64_t frame = fighter.GetEngine().GetTime().frame;
  // Storing frame + 1 keeps frame 0 distinct from the empty value 0. Moving the fighter later in
  // the same frame does not refresh the answer.
  if (frame_.value == frame + 1) return grounded_.value;
  grounded_.value = FloorBelow(PhysicsWorld::Of(fighter.GetEngine()), fighter.Position());
  frame_.value = frame + 1;
  return grounded_.value;
}

void RunForward(Object& fighter, RigidBody* rb, float speed, float dt) {
  if (rb) rb->SetAngularVelocity({});
  fighter.SetPosition(fighter.Position() + fighter.Forward() * (speed * dt));
}

void TurnTowardsStick(Object& fighter, Vec2 stick, float turnSpeed, float dt) {
  std::optional<float> yaw = StickYaw(stick);
  if (!yaw) return;
  // The cap keeps a slow frame from snapping the turn: at turnSpeed 10, a 0.1 s frame gives 0.4
  // rather than 1.
  float t = Clamp01(turnSpeed * std::min(dt, 0.04f));
  fighter.SetRotation(Nlerp(fighter.Rotation(), Quat::Euler(0, *yaw, 0), t));
}

}  // namespace sb::game::fighters
