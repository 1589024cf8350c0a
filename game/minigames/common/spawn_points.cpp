/*
 * Draws spawn indices while remembering the latest ones, which each pick reads and then updates.
 * PickSpawnPoint drops dead handles first, so indices count live points only.
 */
#include "game/minigames/common/spawn_points.h"

#include <algorithm>

namespace sb::game::minigames {

int SpawnPointPicker::Pick(int count, Random& rnd) {
  if (count <= 0) return -1;
  if (count == 1) {
    Remember(0);
    return 0;
  }
  // Every point but the last, minus the recent ones.
  std::vector<int> allowed;
  allowed.reserve(size_t(count));
  for (int i = 0; i < count - 1; ++i)
    if (std::find(recent_.begin(), recent_.end(), i) == recent_.end()) allowed.push_back(i);
  int chosen = -1;
  if (!allowed.empty()) {
    // With count 5 and recent points 1 and 3, the allowed list is 0 and 2, each equally likely.
    chosen = allowed[size_t(rnd.Range(0, int(allowed.size())))];
  } else {
    if (!warned_) {
      LogWarn("minigame", "too few wavepoints for fresh spawn points (", count, "); reusing the oldest");
      warned_ = true;
    }
    // The list runs oldest first, so the first usable entry is the oldest; the bound passes over
    // the last point.
    for (int r : recent_)
      if (r < count - 1) {
        chosen = r;
        break;
      }
    if (chosen < 0) chosen = 0;
  }
  Remember(chosen);
  return chosen;
}

void SpawnPointPicker::Remember(int index) {
  // Removing the index first keeps entries unique and makes a reused one the newest: 0, 1 becomes
  // 1, 0.
  recent_.erase(std::remove(recent_.begin(), recent_.end(), index), recent_.end());
  while (!recent_.empty() && int(recent_.size()) >= recentCount_) recent_.erase(recent_.begin());
  if (recentCount_ > 0) recent_.push_back(index);
}

Object* PickSpawnPoint(const std::vector<ObjRef>& points, SpawnPointPicker& picker, Random& rnd) {
  std::vector<Object*> live;
  for (const ObjRef& p : points)
    if (p) live.push_back(p.Get());
  int i = picker.Pick(int(live.size()), rnd);
  return i < 0 ? nullptr : live[size_t(i)];
}

}  // namespace sb::game::minigames
