// The built-in player's bumper policy (the runner's --autoplay): it steers through the same
// virtual stick a keyboard or a script drives, from what a player sees on screen. It rams the
// nearest car it can reach nose first (a rammer that looks straight at its victim always wins
// the exchange), but only with room behind it for the bounce, and turns back to the middle of
// the rink whenever the edge comes near ahead or behind.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/stick_policy.h"

namespace sb::game {

class LevelManagerRoundFour;

namespace bumper {

using Steer = minigames::StickChoice;

// The rink as the player sees it: the box around every ground piece (x and z).
struct Rink {
  Vec2 min, max;
  Vec2 Centre() const { return (min + max) * 0.5f; }
  // Distance from `p` to the nearest edge (negative outside).
  float EdgeDistance(Vec2 p) const;
  // How far `p` can travel along `dir` (unit) before it leaves the rink.
  float RoomAlong(Vec2 p, Vec2 dir) const;
};
Rink RinkOf(const LevelManagerRoundFour& lm);

// What the policy remembers between decisions: a car it has been pressed against without a ram
// (a contact that began already spent its exchange) is left alone for a moment, so it can come
// round for a fresh ram.
struct Memory {
  float pressed = 0;   // seconds in touch with a car
  float backOff = 0;   // seconds left of turning away
  Vec2 away;           // the direction turned away to
};

// What the policy would hold now in `lm`'s arena, `dt` seconds after its last decision.
Steer DecideSteer(const LevelManagerRoundFour& lm, Memory& memory, float dt);

// Hooks the policy into the input phase while `lm` lives (minigames::InstallStickPolicy, a decision
// every third frame). Calling it
// again for the same director does nothing; uninstalling removes it only from `lm`.
void InstallAutoplay(Engine& e, LevelManagerRoundFour& lm);
void UninstallAutoplay(const LevelManagerRoundFour* lm = nullptr);

}  // namespace bumper
}  // namespace sb::game
