// The round-one arenas of the game scene: the arena library builds them (game/arena/arena_scene.h)
// and this folder adds the coin toss each arena stages.
#pragma once

#include "engine/core/core.h"
#include "game/shell/arena_catalogue.h"

namespace sb::game {

class GameManager;

// The arena parent (levelsGO) with three arenas, one per theme.
Object* BuildArenas(Engine& e, GameManager& gm, const std::vector<GroundData>& themes);

}  // namespace sb::game
