// Pictures the result screens draw that the built-in sprite set does not have, drawn at run time
// on first use:
// a colour picture and a grey twin for every entry of the game unlock list (under the entry's
// own sprite names), a badge for each league ("Sprites/Leagues/<league>") and a picture for each
// arena theme. Each picture is a
// bright rounded tile with its game's pictogram, so the wheel and the unlock bar read at a glance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/render.h"

#include "game/shell/economy.h"

namespace sb::game {

// Registers the pictures once (later calls do nothing unless the sprite set was cleared). Each is
// drawn only when its texture is first drawn or read, and kept for the run.
void EnsureResultSprites(const std::vector<UnlockGameData>& games);

// The arena themes' pictures, one a theme in catalogue order, under the given sprite names.
void EnsureThemeSprites(const std::vector<std::string>& displaySprites);
// Registers a square sprite `name` of `size` pixels whose picture `make` draws on first use and
// that is kept for the run (again after the sprite set was cleared).
void RegisterDrawnSprite(const std::string& name, int size, std::function<ImageData()> make);

// A square picture of `size` pixels, each the average of 3 x 3 samples of `shade` over the unit
// square (x right, y down); samples where `shade` returns false are transparent, so edges are soft.
ImageData SupersampledPicture(int size, const std::function<bool(float x, float y, Color& out)>& shade);

// The league badge sprite names, amethyst to sapphire.
std::vector<std::string> LeagueBadgeSprites();
// The colour of each league, amethyst to sapphire.
Color LeagueColor(int leagueIndex);

}  // namespace sb::game
