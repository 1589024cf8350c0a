// The built-in player's snowball policy (the runner's --autoplay), from what a player sees on
// screen: where the fighters stand and face, which ground pieces still stand and which blink,
// and how big its own snowball has grown. It keeps the stick held (which grows a snowball) and
// steers along the best of sixteen directions: ahead must stay over standing, unblinking ground
// for a few steps, and among those it prefers the line to the nearest bot while keeping a little
// room from bots close by (a crowd knocks its members about). It lets go (throws)
// for one frame when a bot stands close to its line of fire and its snowball is big enough for
// the distance; at full size it throws at anything roughly ahead.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/stick_policy.h"

namespace sb::game {

class LevelManagerRoundThree;

namespace snowball {

// What the policy remembers between frames.
struct Memory {
  int releaseFrames = 0;  // frames left of letting go (a throw)
  Vec2 last;              // the direction held last
};

// What the policy would hold now in `lm`'s arena.
minigames::StickChoice DecideSteer(const LevelManagerRoundThree& lm, Memory& memory);

// True when a point of the floor (x, z) lies on a ground piece that still stands and does not
// blink.
bool SafeGround(const LevelManagerRoundThree& lm, Vec2 at);

void InstallAutoplay(Engine& e, LevelManagerRoundThree& lm);
void UninstallAutoplay(const LevelManagerRoundThree& lm);

}  // namespace snowball
}  // namespace sb::game
