// The animation controller every fighter of every round and the lobby avatar use.
//
// States carry the PlayerAnimationType names (Idle, IdleB, Run, RunB, Attack, AttackB, Won, WonB)
// the dances (Dance, Dance0 to Dance4) and CarSitting, the bumper round's seat. Parameters: the bool "Attack" the punch raises (with
// the int "AttackIndex", 1 for a mega punch), the bool "Run" the run states raise on entry (the
// walking sound waits for it), the int "VictoryRandom", and one bool-or-trigger per stored dance
// ("Won", "Won0" .. "Won4") that starts its dance from any state, plus the trigger "Idle" the
// lobby stand uses. Clips come from the avatar model's clips by state name; a state without a
// clip simply holds the pose.
#pragma once

#include <vector>

#include "engine/anim/anim.h"

namespace sb::game::fighters {

// One controller per distinct clip set (models of the same generator share theirs).
// `clips` may be null or empty (primitive avatars).
ControllerPtr FighterController(const std::vector<ClipPtr>* clips);

}  // namespace sb::game::fighters
