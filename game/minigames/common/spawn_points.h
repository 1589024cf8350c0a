// Spawn points for the mini-games' bombs and pickups.
//
// A spawn point is drawn uniformly from the arena's wavepoints except the last one (kept clear
// on purpose) and never one of the `recent` points handed out just before. The draw is made over
// the points still allowed, so it always ends: an arena with too few wavepoints reuses the oldest
// recent point (with one warning) instead of drawing for ever.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game::minigames {

class SpawnPointPicker {
 public:
  explicit SpawnPointPicker(int recent = 2) : recentCount_(recent) {}
  // An index into a list of `count` wavepoints; -1 when the list is empty. A list of one
  // point always gives 0.
  int Pick(int count, Random& rnd);
  // The indices handed out most recently, oldest first.
  const std::vector<int>& Recent() const { return recent_; }
  void Reset() { recent_.clear(); }

 private:
  void Remember(int index);
  int recentCount_;
  std::vector<int> recent_;
  bool warned_ = false;
};

// Picks from a list of point objects with `picker`; dead handles are skipped. None when nothing
// is left to pick.
Object* PickSpawnPoint(const std::vector<ObjRef>& points, SpawnPointPicker& picker, Random& rnd);

}  // namespace sb::game::minigames
