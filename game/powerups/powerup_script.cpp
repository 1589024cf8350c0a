/*
 * Runs a pickup from its first bob to its removal. A touch by a Player or Bot goes through TakeBy,
 * which finds or makes the fighter's receiver, hands the pickup over, tells the director and
 * destroys the object. Without a receiver the pickup stays where it is.
 */
#include "game/powerups/powerup_script.h"

namespace sb::game {

namespace {
PowerUpScript::ReceiverMaker& Maker() {
  static PowerUpScript::ReceiverMaker make = nullptr;
  return make;
}
}  // namespace

void PowerUpScript::SetReceiverMaker(ReceiverMaker make) { Maker() = make; }

void PowerUpScript::Start() {
  // Round one's director places pickups under its arena without naming itself: the pickup finds
  // the director of the arena it lies in.
  if (roundOne && !levelManager && Obj().Parent())
    levelManager = Obj().Parent()->GetInChildren<RoundOneDirector>(true);
  // With the defaults, a pickup at y 0.9 rises to 1.25 in 0.8 s and sinks back. A speed of zero or
  // less leaves it still.
  if (upDownMovement && speed > 0)
    Tweens::MoveLocalY(GetObject(), Obj().LocalPosition().y + amount, speed)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

void PowerUpScript::Update() {
  if (rotate) Obj().Rotate({0, rotationSpeed * GameTime().deltaTime, 0}, true);
}

void PowerUpScript::PickedUp() {
  if (roundOne) {
    if (levelManager) levelManager->BringPowerup();
  } else if (levelManagerRoundTwo) {
    levelManagerRoundTwo->BringPowerup();
  }
}

bool PowerUpScript::TakeBy(Object& fighter) {
  if (taken_ || IsDestroying()) return false;
  PowerupReceiver* r = fighter.Get<PowerupReceiver>();
  if (!r && Maker()) r = Maker()(fighter);
  if (!r) return false;
  // Set before the calls below, so a touch that arrives while they run is refused.
  taken_ = true;
  LogInfo("powerups", fighter.Name(), " took ", PowerupsName(powerupType));
  r->TakePowerup(*this);
  PickedUp();
  Obj().GetEngine().Destroy(GetObject());
  return true;
}

void PowerUpScript::OnTriggerEnter(Object& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("Bot")) return;
  TakeBy(other);
}

}  // namespace sb::game
