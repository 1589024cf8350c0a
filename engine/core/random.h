// The game's one seedable random generator (xoshiro128** seeded through splitmix64).
// Integer draws exclude the upper bound; float draws include both ends.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace sb {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }
  uint32_t NextU32();
  // lo <= r < hi; returns lo when hi <= lo.
  int Range(int lo, int hiExclusive);
  // lo <= r <= hi.
  float Range(float lo, float hiInclusive);
  // 0 <= r <= 1.
  float Value();
  bool Chance(float p) { return Value() < p; }
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();

 private:
  uint64_t seed_ = 1;
  uint32_t s_[4] = {};
};

}  // namespace sb
