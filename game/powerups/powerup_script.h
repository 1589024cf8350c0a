// PowerUpScript: a pickup lying on the arena, bobbing and spinning until a fighter runs into it.
//
// The pickup handles the touch itself and is taken once: when two fighters enter it in the same
// physics step, the first one gets the effect and the second finds it gone (one effect, one
// successor). Taking it hands the pickup to the fighter's PowerupReceiver (round one's fighters
// get theirs on first touch, through the receiver maker round one registers), tells the placing director to bring the next one (PickedUp) and
// removes the pickup.
#pragma once

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"
#include "game/shell/game_types.h"

namespace sb::game {

class PowerUpScript;

// What a fighter does with a pickup it ran into.
class PowerupReceiver {
 public:
  virtual ~PowerupReceiver() = default;
  virtual void TakePowerup(PowerUpScript& pickup) = 0;
};

class PowerUpScript final : public ComponentOf<PowerUpScript> {
 public:
  Powerups powerupType = Powerups::none;
  bool upDownMovement = true;
  float speed = 0.8f;   // seconds of one bob from bottom to top
  float amount = 0.35f;  // height of the bob
  bool rotate = true;
  float rotationSpeed = 150;  // degrees a second
  Ref<RoundOneDirector> levelManager;
  Ref<MiniGameDirector> levelManagerRoundTwo;
  bool roundOne = true;

  // How a fighter without a receiver gets one on its first pickup (null: it cannot take it).
  // Round one's power-up dressing registers its own (the pickup knows no round's fighter).
  using ReceiverMaker = PowerupReceiver* (*)(Object& fighter);
  static void SetReceiverMaker(ReceiverMaker make);

  // Asks the placing director for the next pickup.
  void PickedUp();
  // Hands the pickup to `fighter` (the object that touched it). False when it was already taken
  // or the object cannot take pickups.
  bool TakeBy(Object& fighter);
  bool Taken() const { return taken_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Object& other) override;

 private:
  bool taken_ = false;
};

}  // namespace sb::game
