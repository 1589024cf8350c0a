// The built-in player's hook into a mini-game (the runner's --autoplay). A game's policy says what
// the player would hold on the stick now, from what a player sees; the hook asks it every third
// input phase (and on every phase while it holds nothing) and holds or lets go of the virtual
// stick, the same path a keyboard or a script drives. One game at a time holds the hook: the game
// whose director installed it last. It goes when its director does.
#pragma once

#include <functional>

#include "engine/core/core.h"

namespace sb::game::minigames {

struct Steer {
  bool hold = false;
  Vec2 stick;  // H (world +x), V (world +z)
};

// `decide` gets the seconds since it was last asked. While `owner`'s object is hidden the hook
// waits; once `owner` is gone the hook removes itself. Installing again for the same owner does
// nothing.
void InstallPolicy(Engine& e, Component& owner, std::function<Steer(float dt)> decide);
// Removes the hook when `owner` holds it (any holder when null) and lets go of the stick.
void UninstallPolicy(const Component* owner = nullptr);
// Whether `owner` holds the hook.
bool PolicyInstalled(const Component* owner);

}  // namespace sb::game::minigames
