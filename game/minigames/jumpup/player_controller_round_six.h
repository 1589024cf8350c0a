// PlayerControllerRoundSix: the jump-up fighter, the player's (isAi off) and every bot's.
//
// It is a survival fighter (common/survival_fighter.h: forward run, stick or agent, the water,
// the world's floor, the background) with the tiers' own rules:
//   tiles    the first touch of a tile once play has begun starts it crumbling;
//   springs  a high-jump pickup throws the fighter straight up at the director's highJumpForce
//            (a bot's agent goes off, the player's phone buzzes for 20 ms); the jump lasts 1 s,
//            then until the fighter stands again, then 0.5 s more. While it lasts the player
//            may steer in the air and a bot is not held still;
//   targets  a bot roams the points of the tier it stands on;
//   weight   the fighters fall harder than the world's gravity (`extraGravity`), so a spring's
//            throw clears one tier and lands within a few steps, not a long hang in the air.
#pragma once

#include "game/minigames/common/survival_fighter.h"
#include "game/powerups/powerup_script.h"

namespace sb::game {

class LevelManagerRoundSix;

class PlayerControllerRoundSix final : public ComponentOf<PlayerControllerRoundSix, minigames::SurvivalFighter>,
                                       public PowerupReceiver {
 public:
  static constexpr float kJumpVibrateMs = 20;
  Ref<LevelManagerRoundSix> levelManager;
  bool highJumping = false;
  float extraGravity = 14;  // units/s² added to the world's pull

  // The tier band the fighter is in.
  int GetPlayerToGroundIndex() const;
  void SetNewTarget() override;
  void TakePowerup(PowerUpScript& pickup) override;
  void HighJump();

  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;

 protected:
  MiniGameDirector* Director() const override;
  minigames::RoundTwoResult* Result() const override;
  Object* LevelCam() const override;
  void LeaveRoster() override;
  bool PlayerMayTurn() const override { return IsGrounded() || highJumping; }
  bool BotAtRest() const override { return IsGrounded() && !highJumping; }

 private:
  Task HighJumpCr();
};

}  // namespace sb::game
