// Scene data every second-round arena in the water is built from.
//   BuildRoundTwoWater   the moving water plane around and below the arena (at height -0.85) and
//                        the "OceanBed" trigger under it (a 240 x 240 slab at -2.6) that
//                        eliminates whoever falls in; returns the water object (its
//                        WaterSurface takes foam rings)
//   StockAvatarOf        the first stock avatar of the game director's holder (the player's
//                        own look until a downloaded one replaces it), or none
//   BuildArenaCamera     the arena camera: `offset` from the player's start, looking down at
//                        `pitch` degrees, following the player's fighter and gliding to its
//                        close-up at the win
#pragma once

#include "engine/core/core.h"

namespace sb::game {
class GameManager;
}

namespace sb::game::minigames {

Object* BuildRoundTwoWater(Object* root);

Object* StockAvatarOf(const GameManager& gm);

Object* BuildArenaCamera(Object* root, Object* player, Vec3 playerStart, Vec3 offset, float pitch);

}  // namespace sb::game::minigames
