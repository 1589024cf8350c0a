/*
 * Draws the size of the elimination and the spots it falls on, taking all its chance from the
 * caller's generator.
 */
#include "game/minigames/show/show_rules.h"

#include <algorithm>

namespace sb::game {

int EliminationNumber(int totalElimination, int offset, Random& random) {
  float coin = random.Value();
  // An offset of 0 or less still leaves a range of one value, so k is 0.
  int k = random.Range(0, std::max(1, offset));
  return coin >= 0.5f ? totalElimination + k : totalElimination - k;
}

std::vector<int> PickSpots(std::vector<int>& spots, int picks, Random& random) {
  std::vector<int> out;
  int n = std::clamp(picks, 0, int(spots.size()));
  for (int i = 0; i < n; ++i) {
    size_t at = size_t(random.Range(0, int(spots.size())));
    out.push_back(spots[at]);
    spots.erase(spots.begin() + long(at));
  }
  return out;
}

}  // namespace sb::game
