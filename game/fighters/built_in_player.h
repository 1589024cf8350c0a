// Whether the runner's built-in player (--autoplay) plays this run. Round one's policy turns it
// on when it is installed and off when it is removed; a mini-game whose own policy should join in
// asks it, so no round needs another round's policy to know.
#pragma once

namespace sb::game::fighters {

void SetBuiltInPlayer(bool on);
bool BuiltInPlayer();

}  // namespace sb::game::fighters
