// Round one's power-ups as scene data: a round-one arena dressed for pickups and its key.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LevelManager;

// Dresses a round-one arena for power-ups: its director asks the catalogue for templates, its
// fighters take pickups through RoundOnePowerups, and a key lies on one of the arena's wavepoints
// (all of them are key positions).
void DressArenaPowerups(Engine& e, LevelManager& lm);

}  // namespace sb::game
