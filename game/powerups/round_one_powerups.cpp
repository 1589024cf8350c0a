/*
 * Applies a pickup's effect to the fighter that carries this component. TakePowerup passes the
 * type to Apply, which starts a task for the timed and armed effects and grows the fighter
 * directly for sizeUp. Each task changes fields on PlayerController, waits, then looks the
 * controller up again because it may be gone by then. Speed and punch changes are undone by the
 * inverse factor, not from a saved value, so overlapping effects can end in any order.
 */
#include "game/powerups/round_one_powerups.h"

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"

namespace sb::game {

PowerupReceiver* RoundOnePowerups::ReceiverFor(Object& fighter) {
  return fighter.Get<PlayerController>() ? fighter.Add<RoundOnePowerups>() : nullptr;
}

PlayerController* RoundOnePowerups::Fighter() const { return Get<PlayerController>(); }

void RoundOnePowerups::TakePowerup(PowerUpScript& pickup) { Apply(pickup.powerupType); }

void RoundOnePowerups::Apply(Powerups type) {
  PlayerController* pc = Fighter();
  if (!pc) return;
  if (!pc->isAi && type != Powerups::groundHit && type != Powerups::none)
    if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(20);
  switch (type) {
    case Powerups::speedUp:
      // Without this check a second pickup would stack to 1.5 x 1.5 = 2.25 times the speed.
      if (!pc->speedUpActive) StartTask(SpeedUpCr());
      break;
    case Powerups::megaPunch:
      StartTask(MegaPunchCr());
      break;
    case Powerups::pickUp:
      StartTask(WeaponCr());
      break;
    case Powerups::highJump:
      StartTask(HighJumpCr());
      break;
    case Powerups::sizeUp:
      pc->IncreaseSize();
      break;
    case Powerups::groundHit:
    case Powerups::none:
      break;
  }
}

void RoundOnePowerups::ScaleSpeed(PlayerController& pc, float factor) {
  if (pc.isAi) {
    if (pc.nav) pc.nav->speed *= factor;
  } else {
    pc.moveSpeed *= factor;
  }
}

Task RoundOnePowerups::SpeedUpCr() {
  PlayerController* pc = Fighter();
  pc->speedUpActive = true;
  ScaleSpeed(*pc, kSpeedUpFactor);
  co_await Wait{kSpeedUpSeconds};
  if ((pc = Fighter())) {
    ScaleSpeed(*pc, 1.0f / kSpeedUpFactor);
    pc->speedUpActive = false;
  }
}

Task RoundOnePowerups::MegaPunchCr() {
  PlayerController* pc = Fighter();
  pc->megaPunch = true;
  pc->punchForce *= kMegaPunchFactor;
  pc->armedPunchFactor *= kMegaPunchFactor;
  if (pc->megaPunchParticles) pc->megaPunchParticles->SetActive(true);
  // Two mega punches share one flag: the force goes to x12.25, and a single clear ends both waits,
  // each dividing by 3.5 once.
  co_await WaitUntil{[this] {
    PlayerController* f = Fighter();
    return !f || !f->megaPunch;
  }};
  if ((pc = Fighter())) {
    pc->punchForce /= kMegaPunchFactor;
    pc->armedPunchFactor /= kMegaPunchFactor;
    if (pc->megaPunchParticles) pc->megaPunchParticles->SetActive(false);
  }
}

Task RoundOnePowerups::WeaponCr() {
  PlayerController* pc = Fighter();
  pc->weaponAttack = true;
  pc->punchForce *= kWeaponFactor;
  pc->armedPunchFactor *= kWeaponFactor;
  // Waits on its own flag, so together with a mega punch the force is x10.5 and each part ends
  // separately.
  co_await WaitUntil{[this] {
    PlayerController* f = Fighter();
    return !f || !f->weaponAttack;
  }};
  if ((pc = Fighter())) {
    pc->punchForce /= kWeaponFactor;
    pc->armedPunchFactor /= kWeaponFactor;
  }
}

Task RoundOnePowerups::HighJumpCr() {
  PlayerController* pc = Fighter();
  pc->highJumping = true;
  if (pc->isAi && pc->nav) pc->nav->SetEnabled(false);
  float force = pc->levelManager ? pc->levelManager->highJumpForce : 15.0f;
  if (pc->rb) pc->rb->SetVelocity(Vec3::Up() * force);
  // Gives the body time to leave the ground, since Grounded could still be true right after the
  // launch. With the last wait, highJumping lasts at least 1.5 s.
  co_await Wait{1.0f};
  co_await WaitUntil{[this] {
    PlayerController* f = Fighter();
    return !f || f->Grounded();
  }};
  co_await Wait{0.5f};
  if ((pc = Fighter())) pc->highJumping = false;
}

}  // namespace sb::game
