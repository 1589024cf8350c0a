// The built-in player's just-survive policy (the runner's --autoplay), reading only what a
// player sees: the balloon, the target marker and the aim line, the island's edge. Every few
// frames it tries sixteen headings and takes the one that keeps the fighter, over the next
// second, off the balloon's path to its marker and out of its reach, inside the island's rim and
// not far out (the next balloon goes for whoever stands farthest from the middle); turning hard
// costs a little.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/stick_policy.h"

namespace sb::game {

class LevelManagerRoundSeven;

namespace survive {

minigames::StickChoice DecideSteer(const LevelManagerRoundSeven& lm);

// Hooks the policy in while `lm` lives when the runner's built-in player plays this run.
void InstallAutoplayIfRunning(Engine& e, LevelManagerRoundSeven& lm);

}  // namespace survive
}  // namespace sb::game
