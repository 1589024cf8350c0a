// A mini-game on a stage of its own, for tests and benchmarks: the game director with stand-in
// panels (plain traced objects, both in-game panels with their texts) and the surviving audio
// manager, without the rest of the game scene. A game's stage builds its arena on it.
#pragma once

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {
class GameManager;
class MiniGameDirector;
}  // namespace sb::game

namespace sb::game::minigames {

// The stage's game director, still switched off (the caller adds its arena, then switches the
// director's object on).
GameManager* BuildStageDirector(Engine& e);

// A root for the game `type` under the stage's director (hidden, traced as "roundTwo_" + name).
Object* StageRoot(Engine& e, GameManager& gm, GameType type, const char* traceName);

// Shows the game's root as the wheel's pick would (round one's arena hidden, the round-two HUD
// and joystick shown), lets the bots arrive (`arrivalSeconds`, run frame by frame at `dt`) and
// then starts play as the game director does.
void StartStageRound(Engine& e, GameManager& gm, GameType type, MiniGameDirector& d, double dt,
                     double arrivalSeconds = 2.2);

}  // namespace sb::game::minigames
