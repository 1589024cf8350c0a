// Round face pictures for rows of names (the leaderboards): one per stock avatar, in its skin,
// hair, hair style and shirt colours, plus a grey stranger. Drawn at run time on first use and
// registered under "Sprites/Faces/<name>".
#pragma once

#include <string>
#include <vector>

namespace sb::game {

// Registers the faces (later calls do nothing unless the sprite set was cleared) and returns
// their sprite names: the eight stock avatars' faces in avatar order, then the stranger.
const std::vector<std::string>& EnsureFaceSprites();

}  // namespace sb::game
