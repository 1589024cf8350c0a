// The built-in player's hold on a mini-game (the runner's --autoplay): a game's policy decides
// once a frame, in the engine's input phase, whether to hold the stick and where; this holds
// the same script stick a keyboard or a script drives (so the fighter code cannot tell it from a
// person) and lets go when the policy says so. The policy runs while its director lives and its
// arena is shown; one policy at a time (installing another replaces it).
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"

namespace sb::game::minigames {

struct StickChoice {
  bool hold = false;
  Vec2 stick;  // H (world +x), V (world +z)
};

// Installs `decide` for `director`: asked every `every` frames (and on every frame while it holds
// nothing) with the seconds since it was last asked; its choice is held in between. Installing
// again for the same director does nothing.
void InstallStickPolicy(Engine& e, Component& director, const std::string& game,
                        std::function<StickChoice(float dt)> decide, int every = 1);
// Removes the policy (only when it is `director`'s, when one is given) and lets go of the stick.
void UninstallStickPolicy(const Component* director = nullptr);
// Whether `director`'s policy is the one installed.
bool StickPolicyInstalled(const Component* director);

}  // namespace sb::game::minigames
