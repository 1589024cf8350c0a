// Power-ups and pickups:
//   powerup_manager.h     PowerupManager, the catalogue (one record per type, unlocked by the
//                         profile key named by its id); the id table the unlock panel shares
//   powerup_script.h      PowerUpScript, a pickup (bobs, spins, taken once) and PowerupReceiver,
//                         what a fighter does with one
//   round_one_powerups.h  RoundOnePowerups, every effect on round one's fighters
//   key_controller.h      KeyController, the arena key (player only, once) and GiftBoxScript
//   powerup_scene.h       the catalogue, the pickup models and an arena's key as scene data
#pragma once

#include "game/powerups/key_controller.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_scene.h"
#include "game/powerups/powerup_script.h"
#include "game/powerups/round_one_powerups.h"
