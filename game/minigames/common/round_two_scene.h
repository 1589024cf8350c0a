// Scene data every mini-game arena builds the same way:
//   BuildArenaWater   the water around and below the arena: the animated surface (its colours,
//                     0.85 below the floor) and, under it, the trigger tagged "OceanBed" that
//                     puts whoever enters it out of the round
//   BuildArenaCamera  the arena camera: behind and above the player's start, looking down at
//                     50 degrees, following the player's fighter (CameraController)
#pragma once

#include "engine/core/core.h"

namespace sb {
class WaterSurface;
}

namespace sb::game::minigames {

WaterSurface* BuildArenaWater(Object* root, Color deep = Color::Hex(0x1d6fb8), Color shallow = Color::Hex(0x4fc3e8));
// `offset` from the player's start to the camera.
Object* BuildArenaCamera(Object* root, Object* player, Vec3 offset);

}  // namespace sb::game::minigames
