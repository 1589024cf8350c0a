// The built-in player's punch-all policy (the runner's --autoplay): it steers through the same
// virtual stick a keyboard or a script drives. It chases the nearest bot (aiming a little behind
// it, so its punch lands from the back), keeps to the platform's middle as the platform shrinks
// and steers clear of bombs that are about to go off.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/stick_policy.h"

namespace sb::game {

class LevelManagerRoundTwo;

namespace punchall {

using Steer = minigames::StickChoice;

// What the policy would hold now in `lm`'s arena.
Steer DecideSteer(const LevelManagerRoundTwo& lm);

// Hooks the policy into the input phase while `lm` lives (minigames::InstallStickPolicy, a decision every third frame; after round
// one's policy, which lets go of the stick once round one is over). Calling it again for the same
// director does nothing.
void InstallAutoplay(Engine& e, LevelManagerRoundTwo& lm);
void UninstallAutoplay(const LevelManagerRoundTwo* lm = nullptr);  // only from `lm` when given

}  // namespace punchall
}  // namespace sb::game
