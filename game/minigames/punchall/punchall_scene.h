// The punch-all arena as scene data, built into the mini-game root the game director keeps
// first in roundTwoGOList: a round platform on the walkable layer that shrinks (GroundShrink,
// scale 10 to 3, wavepoints riding on it), the water ("OceanBed") around and below, seven bots
// and the player, the bomb template, the mega-punch pickup, the arena camera and, at the start of
// the round, the scenery of round one's theme.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class LevelManagerRoundTwo;

struct PunchAllOptions {
  bool useAvatarModels = true;  // read the generated avatar models when they exist
  int bots = 7;
  bool balloonBomb = false;
};

// Builds the arena under `root` (hidden until the wheel picks punch-all) and registers its
// director as the game director's first round-two director.
LevelManagerRoundTwo* BuildPunchAllArena(Engine& e, GameManager& gm, Object* root, const PunchAllOptions& options = {});

// The game scene's builder of the punch-all round (the round-two registry's entry).
void BuildPunchAllRound(Engine& e, GameManager& gm, Object* root);

}  // namespace sb::game
