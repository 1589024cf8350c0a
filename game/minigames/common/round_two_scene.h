// Scene data every mini-game arena builds the same way:
//   BuildArenaWater   the water around and below the arena: the animated surface (its colours,
//                     0.85 below the floor) and, under it, the trigger tagged "OceanBed" that
//                     puts whoever enters it out of the round
//   BuildRoundIsland  a round island on the walkable layer: a flat cylinder whose scale is its
//                     radius (its collider follows the scale, so it may shrink) over a sandy rim
//   BuildArenaCamera  the arena camera: behind and above the player's start, looking down at
//                     50 degrees, following the player's fighter (CameraController)
//   PlayerStockAvatar the stock avatar the player's fighter wears until a downloaded one is
//                     swapped in
//   BuildBotRing      the bots on a ring round the middle, facing it, hidden until they arrive
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"

namespace sb {
class WaterSurface;
}

namespace sb::game {
class GameManager;
class MiniGameDirector;
}  // namespace sb::game

namespace sb::game::minigames {

WaterSurface* BuildArenaWater(Object* root, Color deep = Color::Hex(0x1d6fb8), Color shallow = Color::Hex(0x4fc3e8));
// The island "Ground0" under `root`, its top level with the root's origin (fighters stand on it
// at y 0), with its "Rim" child.
Object* BuildRoundIsland(Object* root, float radius, Color top = Color::Hex(0x7bd389), Color rim = Color::Hex(0xc9a66b));
// `offset` from the player's start to the camera.
Object* BuildArenaCamera(Object* root, Object* player, Vec3 offset);

// The first stock avatar of the director's avatar holder; none when there is no holder or it
// holds no avatar (the fighter then keeps its shaped stand-in).
Object* PlayerStockAvatar(const GameManager& gm);

// Builds one fighter named `name` under `parent`, standing at `pos` turned to `yaw` degrees, and
// returns its object.
using RingFighterBuilder = std::function<Object*(Object* parent, const std::string& name, Vec3 pos, float yaw)>;
// `count` bots "Bot1".."BotN" under a new "AIBots" object of `root`, spread evenly on a ring of
// `radius` round the middle (the first a step round from the front, where the player stands),
// facing the middle, hidden until their arrival, and listed in `director.allBots` in ring order.
void BuildBotRing(Object* root, MiniGameDirector& director, int count, float radius, const RingFighterBuilder& build);

}  // namespace sb::game::minigames
