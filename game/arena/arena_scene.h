// The round-one arenas as scene data: three arenas of different shape in the water, each with
// its director, floor tiles on the walkable layer, the water ("OceanBed") all around and below,
// seven bots and the player, wavepoints, a ground-bomb template, the coin toss, the lobby stand
// and the arena camera (CameraController, the win confetti as its first child).
//
//   arena 1  a round island with two fountains and bouncy cones; the ordinary ground bomb
//   arena 2  a cross of planks with bouncy rails and spike blocks; the balloon ground bomb
//   arena 3  a square with a hole in the middle, two punching machines and spike blocks; the
//            ordinary ground bomb
//
// BuildRoundOneArenas creates the arenas' parent (the game director's levelsGO) and the shared
// templates the fighters reach through the director (stock avatars, effects) when the director
// has none yet. The timer text is the in-game panel's (each director finds it at start when the
// scene gives it none).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/arena_catalogue.h"

namespace sb {
class ParticleSystem;
}

namespace sb::game {

class GameManager;
class LevelManager;

struct RoundOneArenaOptions {
  bool useAvatarModels = true;  // read the generated avatar models when they exist
  bool props = true;            // each arena's prop set (arena_props_scene.h)
  // Builds an arena's coin toss under the arena root (the game scene's own toss); without it the
  // arena builds a plain one. The arena places it in front of the player's start.
  std::function<Object*(Object* arena)> buildToss;
};

Object* BuildRoundOneArenas(Engine& e, GameManager& gm, const std::vector<GroundData>& themes,
                            const RoundOneArenaOptions& options = {});

// The shared templates on their own (tests build one arena at a time).
void BuildRoundOneTemplates(Engine& e, GameManager& gm, const RoundOneArenaOptions& options = {});
// One arena of shape `shape` (0 island, 1 cross, 2 square with a hole) under `levels`.
LevelManager* BuildRoundOneArena(Engine& e, GameManager& gm, Object* levels, int shape, const GroundData& theme,
                                 const RoundOneArenaOptions& options = {});

}  // namespace sb::game
