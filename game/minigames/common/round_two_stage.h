// A mini-game on a stage of its own, for tests and benchmarks: the surviving audio manager, the
// game director with stand-in panels (plain traced objects named after their fields; both in-game
// panels are real HUDs with their kill texts, and the round-two one has an elimination notice
// template) and an empty "Levels" holder. The mini-game's own builder adds its root and arena;
// the director is switched on last, as in the game scene.
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"

namespace sb::game {
class GameManager;
}

namespace sb::game::minigames {

// Builds the stage into the scene being loaded (call from a scene builder). `build` gets the
// director before it is switched on, to add the catalogues and the arena the stage plays.
GameManager* BuildRoundTwoStage(Engine& e, const std::function<void(GameManager&)>& build);

// A hidden, traced root for a mini-game's arena ("roundTwo_<game>"), appended to the director's
// roundTwoGOList at `slot` (GameType order, 0 = punch-all), the slots before it left empty.
Object* StageRoot(Engine& e, GameManager& gm, const std::string& game, size_t slot);

// Shows the arena in `slot` as the wheel's pick would (round one's arenas hidden, the round-two
// HUD and joystick shown), then runs frames of `dt` for `arrivalSeconds` while the bots arrive.
// False when the stage has no such arena.
bool ShowStageArena(Engine& e, size_t slot, double dt, double arrivalSeconds);

}  // namespace sb::game::minigames
