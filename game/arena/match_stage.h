// Both rounds on a stage of their own: round one's island arena (with its power-ups) and
// punch-all, with the punch-all stage's stand-in panels. The match benchmark and the power-up
// tests play a round one and a punch-all on it without the rest of the game scene.
#pragma once

#include "game/minigames/punchall/punchall_stage.h"

namespace sb::game {

// Builds the stage into the scene being loaded (call from a scene builder); `options` as for
// the punch-all stage, its round-one builder set here.
void BuildMatchStage(Engine& e, PunchAllStageOptions options = {});

}  // namespace sb::game
