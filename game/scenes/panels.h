// The panels of the game scene: the main menu, the round-one matchmaking and in-game panels,
// settings, the connectivity notice, the tutorial slides, the joysticks, and titled panels for the
// screens that are filled in later (level complete, level failed, wheel, chest, reward, shop,
// leaderboards, league games). Every panel is a hidden root-level child of the UI canvas traced
// by the director's field name; every button's object is named after the operation it calls.
#pragma once

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

class GameManager;

// The wheel offers the second-round games that have a director in `gm`; `roundTwo` (when not
// none) is the game it settles on for the run.
void BuildPanels(Engine& e, GameManager& gm, GameType roundTwo = GameType::none);

// The round-one matchmaking panel's tips.
const std::vector<std::string>& MatchmakingTips();

}  // namespace sb::game
