// Power-ups and pickups. Two libraries: sb_game_powerups (the catalogue, the pickup, their
// scene data, the unlock panel) that every round may use, and sb_game_powerups_round_one (what
// pickups do to round one's fighters, the key, a round-one arena's dressing).
//   powerup_manager.h     PowerupManager, the catalogue (one record per type, unlocked by the
//                         profile key named by its id); the id table the unlock panel shares
//   powerup_script.h      PowerUpScript, a pickup (bobs, spins, taken once) and PowerupReceiver,
//                         what a fighter does with one
//   round_one_powerups.h  RoundOnePowerups, every effect on round one's fighters
//   key_controller.h      KeyController, the arena key (player only, once) and GiftBoxScript
//   powerup_scene.h       the catalogue and the pickup models as scene data
//   arena_powerups.h      a round-one arena dressed for pickups, with its key
#pragma once

#include "game/powerups/arena_powerups.h"
#include "game/powerups/key_controller.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_scene.h"
#include "game/powerups/powerup_script.h"
#include "game/powerups/round_one_powerups.h"
