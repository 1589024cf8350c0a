// How a mini-game's built-in player (the runner's --autoplay) reaches the controls: through the
// same virtual stick a keyboard or a script drives, from the input phase of every frame, while
// the mini-game's director lives and its arena is shown. The game's policy is asked every third
// frame (or at once while it holds nothing); holding nothing lets go of the stick.
#pragma once

#include <functional>

#include "engine/core/core.h"

namespace sb::game::minigames {

struct AutoSteer {
  bool hold = false;
  Vec2 stick;  // H (world +x), V (world +z)
};

// Hooks `decide` into the input phase while `director` lives (one mini-game policy at a time:
// installing another replaces it; installing again for the same director does nothing).
void InstallAutoplay(Engine& e, Component& director, std::function<AutoSteer()> decide, const char* game);
// Removes the policy of `director` (any policy when null) and lets go of the stick.
void UninstallAutoplay(const Component* director = nullptr);

}  // namespace sb::game::minigames
