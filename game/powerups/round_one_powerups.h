// RoundOnePowerups: what a pickup does to a round-one fighter (PlayerController).
//
//   speedUp   x1.5 running speed (a bot's agent speed, the player's moveSpeed) for 3.5 s; a
//             second one taken while it runs is used up without effect
//   megaPunch punch force x3.5 and the glow until the fighter's next won contact clears it;
//             the fighter wins every duel against one without it meanwhile
//   groundHit nothing (the pickup is still used up)
//   pickUp    punch force x3 until the next won contact clears it
//   highJump  straight up at the director's highJumpForce; the bot's agent is off; 1 s, then
//             until grounded, then 0.5 s more
//   sizeUp    one growth step
// The player also vibrates 20 ms at the start of every effect but groundHit. Armed effects
// stack: each is undone by its own wait, so the force comes back to what it was before. The
// fighter's armedPunchFactor follows the same multiplications, so a blast can tell the
// fighter's own strength from the armed one.
// The component is added to a fighter the first time it takes a pickup; its waits end with it.
#pragma once

#include "engine/core/core.h"
#include "game/powerups/powerup_script.h"

namespace sb::game {

class PlayerController;

class RoundOnePowerups final : public ComponentOf<RoundOnePowerups>, public PowerupReceiver {
 public:
  static constexpr float kSpeedUpFactor = 1.5f;
  static constexpr float kSpeedUpSeconds = 3.5f;
  static constexpr float kMegaPunchFactor = 3.5f;
  static constexpr float kWeaponFactor = 3.0f;

  // The receiver a round-one fighter gets on its first pickup (this component, added then);
  // none for any other object.
  static PowerupReceiver* ReceiverFor(Object& fighter);

  void TakePowerup(PowerUpScript& pickup) override;
  // Starts the effect of `type` on this fighter (what a pickup of that type does).
  void Apply(Powerups type);

 private:
  PlayerController* Fighter() const;
  void ScaleSpeed(PlayerController& pc, float factor);
  Task SpeedUpCr();
  Task MegaPunchCr();
  Task WeaponCr();
  Task HighJumpCr();
};

}  // namespace sb::game
