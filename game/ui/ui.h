// The game's panels: the round-one matchmaking panel, the in-game HUD controller and the
// settings panel controller (the panels themselves are built by game/scenes).
#pragma once

#include "game/ui/in_game_panel.h"
#include "game/ui/matchmaking_panel.h"
#include "game/ui/settings_panel.h"
#include "game/ui/start_panel_badges.h"
#include "game/ui/ui_effects.h"
