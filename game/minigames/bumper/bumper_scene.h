// The bumper arena as scene data, built into the mini-game root the game director keeps third in
// roundTwoGOList: a square rink of checkered ground pieces on the walkable layer standing in the
// water ("OceanBed" around and below), the rink's navigation surface, nine wavepoints (a ring of
// eight and the middle last), seven bots and the player, the car template and its paints, the
// arena camera and, at the start of the round, the scenery of round one's theme.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace sb::game {

class GameManager;
class LevelManagerRoundFour;

struct BumperOptions {
  bool useModels = true;  // read the generated avatar and car models when they exist
  int bots = 7;
};

// The car template: the generated car model when it can be read (and `useModels` is set), else a
// car of simple shapes with the same layout (a "Body" to paint, lying on its back like the model).
Object* BuildCarTemplate(Engine& e, bool useModels);

// The car paints.
std::vector<std::shared_ptr<const MaterialData>> CarPaints();

// Builds the arena under `root` (hidden until the wheel picks bumper) and registers its director
// as the game director's third round-two director.
LevelManagerRoundFour* BuildBumperArena(Engine& e, GameManager& gm, Object* root, const BumperOptions& options = {});

// The game scene's builder of the bumper round (the round-two registry's entry).
void BuildBumperRound(Engine& e, GameManager& gm, Object* root);

}  // namespace sb::game
