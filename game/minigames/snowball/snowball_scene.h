// The snowball arena as scene data, built into the mini-game root the game director keeps
// second in roundTwoGOList: a square-ish platform of 21 separate ground pieces on the walkable
// layer (a 5 x 5 grid without its corners), each with its wavepoint as a direct child; the
// water ("OceanBed") around and below; seven bots and the player, each with a snowball point in
// front of it; the snowball template (kinematic body, trigger sphere, tag "Bomb"); the alert
// material; six fall sequences; the arena camera.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class LevelManagerRoundThree;

struct SnowballOptions {
  bool useAvatarModels = true;  // read the generated avatar models when they exist
  int bots = 7;
};

// The arena's layout, shared with the tests and the autoplay: the grid, its pitch and a piece's
// side.
namespace snowball {
constexpr int kGrid = 5;
constexpr float kPitch = 3.6f;      // centre to centre of neighbouring pieces
constexpr float kPieceSide = 3.4f;  // a piece's width and depth (the gaps between read as cracks)
constexpr float kBombStartScale = 0.4f;
constexpr float kBombMaxScale = 4 * kBombStartScale;
}  // namespace snowball

// Builds the arena under `root` (hidden until the wheel picks snowball) and registers its
// director as the game director's second round-two director.
LevelManagerRoundThree* BuildSnowballArena(Engine& e, GameManager& gm, Object* root, const SnowballOptions& options = {});

// The game scene's builder of the snowball round (the round-two registry's entry).
void BuildSnowballRound(Engine& e, GameManager& gm, Object* root);

}  // namespace sb::game
