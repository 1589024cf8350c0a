// Pictures the result screens draw that the built-in sprite set does not have, drawn at run time
// on first use:
// a colour picture and a grey twin for every entry of the game unlock list (under the entry's
// own sprite names), and a badge for each league ("Sprites/Leagues/<league>"). Each picture is a
// bright rounded tile with its game's pictogram, so the wheel and the unlock bar read at a glance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/ui_draw.h"

#include "game/shell/economy.h"

namespace sb::game {

// Registers the pictures once (later calls do nothing unless the sprite set was cleared). Each is
// drawn only when its texture is first drawn or read, and kept for the run.
void EnsureResultSprites(const std::vector<UnlockGameData>& games);

// Registers a square sprite `name` of `size` pixels whose picture `make` draws on first use and
// that is kept for the run (again after the sprite set was cleared).
void RegisterDrawnSprite(const std::string& name, int size, std::function<ImageData()> make);

// The league badge sprite names, amethyst to sapphire.
std::vector<std::string> LeagueBadgeSprites();
// The colour of each league, amethyst to sapphire.
Color LeagueColor(int leagueIndex);

}  // namespace sb::game
