/*
 * Turns one 64-bit seed into a repeatable stream of numbers and shapes it into ranges and points.
 * Everything draws from NextU32, so adding or removing a draw shifts all later results for that
 * seed.
 */
#include "engine/core/random.h"

#include <cmath>

namespace sb {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = uint32_t(a); s_[1] = uint32_t(a >> 32); s_[2] = uint32_t(b); s_[3] = uint32_t(b >> 32);
  // An all-zero state would make NextU32 return zero forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

static inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widening first keeps the subtraction from overflowing when lo is very negative and hi very
  // large.
  uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
  // Lemire's multiply-shift with rejection: unbiased.
  uint64_t m = uint64_t(NextU32()) * span;
  uint32_t low = uint32_t(m);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so a low half of 0 to 3 is drawn again. It is
    // below span, so the outer test usually avoids the division.
    uint32_t threshold = uint32_t(-uint32_t(span)) % uint32_t(span);
    while (low < threshold) {
      m = uint64_t(NextU32()) * span;
      low = uint32_t(m);
    }
  }
  return int(int64_t(lo) + int64_t(m >> 32));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  return float(NextU32() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // Points in the square's corners are redrawn, so the number of draws varies.
    if (v.x * v.x + v.y * v.y <= 1.0f) return v;
  }
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.LengthSq() <= 1.0f) return v;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 v = InsideUnitSphere();
    // Redraws points too near the centre to normalize reliably.
    if (v.LengthSq() > 1e-6f) return v.Normalized();
  }
}

}  // namespace sb
