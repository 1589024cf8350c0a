// Generated meshes: indices in range, normals unit length and agreeing with the winding rule
// (Cross(b - a, c - a) along the outward normals), and closed shapes enclosing positive volume.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/primitives.h"

namespace sb {
namespace {

struct Case {
  const char* name;
  std::function<std::shared_ptr<MeshData>()> make;
  bool closed;
  float volume;  // expected enclosed volume for closed shapes (0 = not checked)
};

// Signed volume by the divergence theorem: positive when triangles face outwards.
double SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    v += Dot(a, Cross(b, c)) / 6.0;
  }
  return v;
}

TEST(RenderPrimitives, ConsistentNormalsIndicesAndWinding) {
  const Case cases[] = {
      {"box", [] { return MakeBox({1, 2, 3}); }, true, 6.0f},
      {"sphere", [] { return MakeSphere(1.0f, 32, 24); }, true, 4.18879f},
      {"capsule", [] { return MakeCapsule(0.5f, 2.0f, 32, 12); }, true, 0.5236f + 0.7854f},
      {"cylinder", [] { return MakeCylinder(0.5f, 2.0f, 48); }, true, 1.5708f},
      {"cone", [] { return MakeCone(1.0f, 3.0f, 48); }, true, 3.14159f},
      {"plane", [] { return MakePlane(2, 4, 3); }, false, 0},
      {"torus", [] { return MakeTorus(1.0f, 0.25f, 48, 24); }, true, 1.2337f},
      {"rounded box", [] { return MakeRoundedBox({2, 1, 1}, 0.2f, 4); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = c.make();
    ASSERT_FALSE(m->positions.empty());
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
    for (const Vec3& n : m->normals) ASSERT_NEAR(n.Length(), 1.0f, 1e-3f);
    int faces = 0, against = 0;
    for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
      uint32_t a = m->indices[t], b = m->indices[t + 1], cc = m->indices[t + 2];
      Vec3 face = Cross(m->positions[b] - m->positions[a], m->positions[cc] - m->positions[a]);
      if (face.LengthSq() < 1e-12f) continue;  // pole slivers
      ++faces;
      if (Dot(face, m->normals[a] + m->normals[b] + m->normals[cc]) <= 0) ++against;
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(against, 0);
    if (c.closed) {
      double vol = SignedVolume(*m);
      EXPECT_GT(vol, 0.0);
      if (c.volume > 0) {
        EXPECT_NEAR(vol, c.volume, c.volume * 0.03);
      }
    }
  }
}

TEST(RenderPrimitives, RoundedBoxKeepsItsSizeAndRoundsCorners) {
  auto m = MakeRoundedBox({2, 1, 4}, 0.25f, 3);
  Vec3 lo = m->positions[0], hi = m->positions[0];
  for (const Vec3& p : m->positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  EXPECT_TRUE(Approx(hi - lo, Vec3{2, 1, 4}, 1e-4f));
  // No vertex sits at a sharp corner.
  for (const Vec3& p : m->positions) EXPECT_LT(Vec3(std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)).Length(), Vec3(1, 0.5f, 2).Length() - 0.05f);
}

TEST(RenderPrimitives, ComputeNormalsFollowsWinding) {
  MeshData m;
  m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};  // clockwise seen from above
  m.indices = {0, 1, 2};
  ComputeNormals(m);
  ASSERT_EQ(m.normals.size(), 3u);
  EXPECT_TRUE(Approx(m.normals[0], Vec3::Up()));
}

}  // namespace
}  // namespace sb
