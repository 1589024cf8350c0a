// Round one's power-ups as scene data: a round-one arena dressed for pickups and its key, and the
// main menu's free gift.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class LevelManager;

// Dresses a round-one arena for power-ups: its director asks the catalogue for templates, its
// fighters take pickups through RoundOnePowerups, and a key lies on one of the arena's wavepoints
// (all of them are key positions).
void DressArenaPowerups(Engine& e, LevelManager& lm);

// The free gift of the main menu: the director's freeGiftGO with the bobbing gift box as its child
// (it bobs only while freeGiftGO shows; the director hides it at start-up).
Object* BuildFreeGift(Engine& e, GameManager& gm);

}  // namespace sb::game
