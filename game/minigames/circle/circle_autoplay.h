// The built-in player's circle-of-immunity policy (the runner's --autoplay): it steers through
// the same virtual stick a keyboard or a script drives and uses only what a player sees. It runs
// for the circle, then keeps running a small loop around the circle's middle, turning on any bot
// that stands in the circle ahead of it (a head-on bump wins the punch), and heads back to the
// middle when a punch has thrown it towards the island's edge.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/stick_policy.h"

namespace sb::game {

class LevelManagerRoundFive;

namespace circle {

// What the policy would hold now in `lm`'s arena.
minigames::StickChoice DecideSteer(const LevelManagerRoundFive& lm);

// Hooks the policy into the input phase while `lm` lives (a decision every third frame).
// Calling it again for the same director does nothing.
void InstallAutoplay(Engine& e, LevelManagerRoundFive& lm);
void UninstallAutoplay(const LevelManagerRoundFive* lm = nullptr);  // only from `lm` when given

}  // namespace circle
}  // namespace sb::game
