// The game's random generator: integer draws exclude the upper bound, float draws include both
// ends, and a seed always gives the same sequence.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/core/random.h"

namespace sb {
namespace {

// Mixes the integer, float and vector draws so that one comparison covers them all, along with how
// far each advances the shared state. A double holds every 32-bit value exactly.
std::vector<double> Draws(Random& r) {
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(r.NextU32());
    out.push_back(r.Range(0, 100));
    out.push_back(r.Range(-5.0f, 5.0f));
    out.push_back(r.Value());
    Vec3 v = r.OnUnitSphere();
    out.push_back(v.x + 10 * v.y + 100 * v.z);
  }
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random a(7), b(7), c(8);
  std::vector<double> da = Draws(a);
  EXPECT_EQ(da, Draws(b));
  EXPECT_NE(da, Draws(c));
  // Still the seed that was given, although the generator has drawn many numbers since.
  EXPECT_EQ(a.SeedValue(), 7u);
  a.Seed(7);
  EXPECT_EQ(Draws(a), da) << "re-seeding starts the sequence again";
  Random zero(0);
  // The OR is zero only if both draws are zero, as from a generator stuck on an all-zero state.
  EXPECT_NE(zero.NextU32() | zero.NextU32(), 0u) << "seed 0 still gives a working generator";
}

TEST(RandomTest, IntegerDrawsExcludeTheUpperBound) {
  Random r(3);
  struct Case { int lo, hi; };
  for (Case c : {Case{0, 2}, Case{-3, 3}, Case{10, 11}, Case{0, 6}}) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
    std::map<int, int> seen;
    // Gives each value 6000 expected hits whatever the width: -3 to 3 has six values, -3 to 2, and
    // so 36000 draws. The fixed seed makes the counts repeatable.
    const int n = 6000 * (c.hi - c.lo);
    for (int i = 0; i < n; ++i) ++seen[r.Range(c.lo, c.hi)];
    EXPECT_EQ(int(seen.size()), c.hi - c.lo) << "every value below the bound comes out";
    EXPECT_EQ(seen.begin()->first, c.lo);
    EXPECT_EQ(seen.rbegin()->first, c.hi - 1);
    for (auto& [v, count] : seen) EXPECT_NEAR(count, 6000, 400) << "value " << v;
  }
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower bound";
  EXPECT_EQ(r.Range(5, 4), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 2^32 - 1, which overflows a signed int, so it must be computed in
    // a wider or unsigned type.
    int v = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatDrawsIncludeBothEnds) {
  Random r(11);
  struct Case { float lo, hi; };
  // Bounds chosen so that lo + (hi - lo) rounds above hi in single precision.
  for (Case c : {Case{0.0f, 1.0f}, Case{0.1f, 0.7f}}) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
    bool sawLo = false, sawHi = false, outside = false;
    // Stops as soon as both ends have come out. The cap of 2^28 draws turns an end that is never
    // reached into a failure instead of an endless loop.
    for (int64_t i = 0; i < (int64_t(1) << 28) && !(sawLo && sawHi); ++i) {
      float v = r.Range(c.lo, c.hi);
      outside |= v < c.lo || v > c.hi;
      sawLo |= v == c.lo;
      sawHi |= v == c.hi;
    }
    EXPECT_FALSE(outside);
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
  }
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 1000; ++i) {
    Vec2 c = r.InsideUnitCircle();
    // Points inside may have any length up to 1, whereas those on the sphere must have length 1
    // within rounding.
    EXPECT_LE(c.x * c.x + c.y * c.y, 1.0f);
    EXPECT_NEAR(r.OnUnitSphere().Length(), 1.0f, 1e-5);
    EXPECT_LE(r.InsideUnitSphere().LengthSq(), 1.0f);
  }
}

}  // namespace
}  // namespace sb
