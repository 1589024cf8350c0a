// The coin's rigid body: kinematic until the throw, then dynamic under gravity.
#include "engine/physics/physics.h"
#include "game/shell/toss_coin.h"

namespace sb::game {

void TossCoinScript::SetBodyKinematic(bool on) {
  if (auto* rb = Get<RigidBody>()) rb->SetKinematic(on);
}

void TossCoinScript::AddUpwardImpulse(float amount) {
  if (auto* rb = Get<RigidBody>()) {
    rb->WakeUp();
    rb->AddImpulse({0, amount, 0});
  }
}

}  // namespace sb::game
