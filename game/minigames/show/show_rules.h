// The elimination show's draws without a scene: how many avatars go, and which spots.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

// N = totalElimination + k or totalElimination - k (k from 0 to offset - 1, the sign by a coin
// flip): 18 to 22 with the defaults 20 and 3.
int EliminationNumber(int totalElimination, int offset, Random& random);

// Picks `picks` distinct spots out of `spots` spot indices, each uniformly among those left, and
// removes them from `spots` (which keeps the survivors in order). The picks are capped at the
// spots available, so a crowd smaller than the draw never stalls the show.
std::vector<int> PickSpots(std::vector<int>& spots, int picks, Random& random);

}  // namespace sb::game
