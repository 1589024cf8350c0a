// The circle-of-immunity arena as scene data, built into the mini-game root the game director
// keeps for it: a round island on the walkable layer with the immunity circle in its middle (a
// trigger tagged "Finish", drawn as a glowing ring), the water ("OceanBed") around and below,
// seven bots and the player, the roaming points, the crown, the score pop-up template, the arena
// camera and, at the start of the round, the scenery of round one's theme.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class LevelManagerRoundFive;

namespace circle {
inline constexpr float kIslandRadius = 10.0f;
inline constexpr float kCircleRadius = 2.4f;
}  // namespace circle

struct CircleOptions {
  bool useAvatarModels = true;  // read the generated avatar models when they exist
  int bots = 7;
};

// Builds the arena under `root` (hidden until the wheel picks the game).
LevelManagerRoundFive* BuildCircleOfImmunityArena(Engine& e, GameManager& gm, Object* root,
                                                  const CircleOptions& options = {});

// The game scene's builder of the circle of immunity round (the round-two registry's entry).
void BuildCircleOfImmunityRound(Engine& e, GameManager& gm, Object* root);

}  // namespace sb::game
