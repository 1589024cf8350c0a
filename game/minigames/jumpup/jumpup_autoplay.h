// The built-in player's jump-up policy (the runner's --autoplay), reading only what a player
// sees: which tiles are still there, which have turned white, where the springs are and how high
// the fighter stands. Every few frames it tries sixteen headings and takes the one with the
// longest run of fresh tiles ahead on the fighter's own tier (a solid tile counts extra, turning
// hard costs a little); once its tier is wearing thin it heads for a spring on it, to jump up to
// fresh ground.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/stick_policy.h"

namespace sb::game {

class LevelManagerRoundSix;

namespace jumpup {

// What the policy would hold now in `lm`'s arena.
minigames::StickChoice DecideSteer(const LevelManagerRoundSix& lm);

// Hooks the policy in while `lm` lives when the runner's built-in player plays this run.
void InstallAutoplayIfRunning(Engine& e, LevelManagerRoundSix& lm);

}  // namespace jumpup
}  // namespace sb::game
