// The round-one arenas of the game scene: a themed floor on the walkable layer in the water, the
// coin toss on its own toss ground, the lobby stand, the player's fighter and the arena camera.
#pragma once

#include "engine/core/core.h"
#include "game/shell/arena_catalogue.h"

namespace sb::game {

class GameManager;

// The arena parent (levelsGO) with three arenas, one per theme.
Object* BuildArenas(Engine& e, GameManager& gm, const std::vector<GroundData>& themes);

}  // namespace sb::game
