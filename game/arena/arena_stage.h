// A round-one arena on a stage of its own: the game director with stand-in panels (plain traced
// objects, the in-game panel with its timer, status and kill texts), the surviving audio manager
// and one arena. Tests and the benchmark play rounds on it without the rest of the game scene;
// the coin toss is skipped by StartStageRound, which lands it on the colour asked for.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManager;

// Builds the stage into the scene being loaded (call from a scene builder).
void BuildArenaStage(Engine& e, int shape, bool useAvatarModels);

// The toss lands (bombed when `playerBombed`), the field is set up, and once the bots have
// appeared (after `setUpSeconds`, run frame by frame at `dt`) play begins as the director would
// start it: the timer and, when asked, the first ground bomb.
void StartStageRound(Engine& e, bool playerBombed, bool bringBomb, double dt, double setUpSeconds = 3.2);

// The stage's arena director.
LevelManager* StageArena();

}  // namespace sb::game
