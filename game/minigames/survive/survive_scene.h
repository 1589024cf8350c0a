// The just-survive arena as scene data, built into the mini-game root the game director keeps
// for just-survive: a round island platform on the walkable layer over the water ("OceanBed"),
// the middle the balloons roll out of in its launch pad, a ring of wavepoints, the balloon
// template (kinematic, a solid ball and a slightly larger trigger, bright red with a white band),
// the target marker (a spinning reticle), the aim line, seven bots and the player, and the arena
// camera.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class LevelManagerRoundSeven;

struct JustSurviveOptions {
  bool useAvatarModels = true;  // read the generated avatar models when they exist
  int bots = 7;
};

namespace survive {
inline constexpr float kPlatformRadius = 8.0f;
inline constexpr float kBalloonRadius = 1.1f;
inline constexpr float kPadRadius = 1.8f;  // the launch pad round the middle
}  // namespace survive

// Builds the arena under `root` (hidden until the wheel picks just-survive).
LevelManagerRoundSeven* BuildJustSurviveArena(Engine& e, GameManager& gm, Object* root,
                                              const JustSurviveOptions& options = {});
// The game scene's builder of the just-survive round (the round-two registry's entry).
void BuildJustSurviveRound(Engine& e, GameManager& gm, Object* root);

}  // namespace sb::game
