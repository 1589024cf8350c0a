// The game scene's light, ambient and sky. The sky dome turns with its object, which the
// SkyboxController spins slowly for ever.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

Object* BuildSky(Engine& e);

}  // namespace sb::game
