// The power-ups as scene data: the catalogue with one pickup model per type and the pickup
// template of a single type (punch-all's mega punch). Round one's key and its arena's dressing
// are in arena_powerups.h.
//
// Pickup models are small shaped props floating over a glowing ring: a yellow bolt (speed up), a
// red glove (mega punch), a hammer (ground hit), a big blue glove (boxing glove), a green spring
// (high jump) and a purple mushroom (size up). Every pickup bobs and spins.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

class GameManager;
class PowerupManager;

// A pickup template of `type` (hidden, to be cloned), with its trigger and PowerUpScript.
Object* BuildPickupTemplate(Engine& e, Powerups type, bool roundOne);

// The model of a `type` pickup on its own (no trigger, no pickup script, no ring), as a hidden
// template with the shapes under its child "Model": what the unlock panel shows on its stages.
Object* BuildPowerupModelTemplate(Engine& e, Powerups type);

// The catalogue object with every record; also fills the director's powerupPrefabs and its
// key-sparkle template when it has none.
PowerupManager* BuildPowerupCatalogue(Engine& e, GameManager& gm);

}  // namespace sb::game
