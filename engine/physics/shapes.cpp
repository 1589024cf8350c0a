// Collider shapes: Bullet shapes built from a collider's description at the object's scale, and
// world-space triangles of a collider for the navigation builder.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/internal.h"
#include "engine/render/render.h"

namespace sb {
namespace detail {

namespace {

float MaxOf(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// Shapes are rebuilt whenever an object's scale changes (a growing snowball: every step), so
// complaints about the same mesh are made once while that mesh lives.
bool FirstTime(ShapeCache& cache, const std::shared_ptr<const MeshData>& mesh, int what) {
  // One table per kind of complaint: 0 for a missing mesh, 1 for a bad index, 2 for a triangle
  // mesh on a moving body.
  auto& warned = cache.warned[what];
  auto [it, added] = warned.try_emplace(mesh.get(), mesh);
  if (added) return true;
  // The key is a bare address, which a new mesh may get after an old one is freed, so the weak
  // pointer decides whether it is still the same mesh. A null mesh matches its own empty entry and
  // is reported once per cache.
  if (it->second.lock() == mesh) return false;
  it->second = mesh;  // a new mesh where a freed one was
  return true;
}

bool MeshUsable(ShapeCache& cache, const std::shared_ptr<const MeshData>& mesh, const std::string& owner) {
  const MeshData* m = mesh.get();
  if (!m || m->positions.empty()) {
    if (FirstTime(cache, mesh, 0)) LogWarn("physics", "mesh collider on '", owner, "' has no mesh; it is left out");
    return false;
  }
  // TreeOf reads positions through these indices without a check, so one bad index rejects the
  // whole mesh. An empty index list passes, and BuildShape then makes a hull from the points
  // alone.
  for (uint32_t i : m->indices)
    if (i >= m->positions.size()) {
      if (FirstTime(cache, mesh, 1))
        LogWarn("physics", "mesh collider on '", owner, "' has an index out of range; it is left out");
      return false;
    }
  return true;
}

// The triangle tree of a mesh at scale 1, built once per mesh and shared; colliders wrap it in a
// scaled shape, so growing objects do not rebuild trees.
std::shared_ptr<btBvhTriangleMeshShape> TreeOf(ShapeCache& cache, const std::shared_ptr<const MeshData>& mesh,
                                               std::shared_ptr<btTriangleMesh>* triangles) {
  auto& trees = cache.trees;
  auto it = trees.find(mesh.get());
  // As in FirstTime, a matching address counts only while the entry's source is still this very
  // mesh.
  if (it != trees.end() && it->second.source.lock() == mesh) {
    *triangles = it->second.triangles;
    return it->second.tree;
  }
  // Forget trees of meshes that are gone before adding one.
  for (auto i = trees.begin(); i != trees.end();) {
    if (i->second.source.expired()) i = trees.erase(i);
    else ++i;
  }
  auto tm = std::make_shared<btTriangleMesh>(true, false);
  const MeshData& m = *mesh;
  // The bound drops an incomplete last triangle: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    tm->addTriangle(ToBt(m.positions[m.indices[i]]), ToBt(m.positions[m.indices[i + 1]]),
                    ToBt(m.positions[m.indices[i + 2]]), false);
  // The tree points into tm instead of copying it, so whoever holds the tree must keep tm alive as
  // well.
  auto tree = std::make_shared<btBvhTriangleMeshShape>(tm.get(), true, true);
  trees[mesh.get()] = ShapeCache::MeshTree{mesh, tm, tree};
  *triangles = tm;
  return tree;
}

void AddHull(ShapeBundle& out, const MeshData& m, Vec3 scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  // The scale goes into the points themselves, so a hull is made anew for each scale, unlike the
  // shared trees. The false puts off the bounds until the single recalcLocalAabb below.
  for (const Vec3& p : m.positions) hull->addPoint(ToBt(Scale(p, scale)), false);
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);
  out.root = hull.get();
  out.shapes.push_back(std::move(hull));
}

}  // namespace

// The root of the result is a bare pointer to a shape owned by the same bundle, which must
// therefore live as long as a body uses it. An unusable mesh leaves root null, and callers have to
// check for that.
ShapeBundle BuildShape(ShapeCache& cache, const ColliderShape& s, Vec3 scale, bool dynamic,
                       const std::string& owner) {
  ShapeBundle out;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = Scale(s.size, scale) * 0.5f;
      half = {std::max(std::fabs(half.x), 1e-3f), std::max(std::fabs(half.y), 1e-3f), std::max(std::fabs(half.z), 1e-3f)};
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Small boxes get a thinner margin: a smallest half extent of 0.05 gives 0.01, and from 0.2
      // upwards it is the full 0.04.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      out.root = box.get();
      out.shapes.push_back(std::move(box));
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      float r = std::max(std::fabs(s.radius) * MaxOf(scale), 1e-3f);
      auto sphere = std::make_unique<btSphereShape>(r);
      out.root = sphere.get();
      out.shapes.push_back(std::move(sphere));
      break;
    }
    case ColliderShape::Kind::Capsule: {
      float r = std::max(std::fabs(s.radius) * std::max(scale.x, scale.z), 1e-3f);
      // The height counts the round ends, while Bullet wants only the length between their
      // centres: height 2 with radius 0.5 passes 1. A height below two radii is raised to that,
      // which leaves a plain sphere.
      float h = std::max(std::fabs(s.height) * scale.y, 2 * r);
      auto cap = std::make_unique<btCapsuleShape>(r, h - 2 * r);
      out.root = cap.get();
      out.shapes.push_back(std::move(cap));
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const MeshData* m = s.mesh.get();
      if (!MeshUsable(cache, s.mesh, owner)) break;
      if (s.convex || m->indices.size() < 3) {
        AddHull(out, *m, scale);
        break;
      }
      // Colliders marked convex have left the case already, so they draw no warning. Build passes
      // false here for triggers, which keep their triangles even on a moving body.
      if (dynamic) {
        if (FirstTime(cache, s.mesh, 2))
          LogWarn("physics", "a moving body on '", owner, "' cannot use a triangle mesh; its convex hull is used");
        AddHull(out, *m, scale);
        break;
      }
      std::shared_ptr<btTriangleMesh> triangles;
      std::shared_ptr<btBvhTriangleMeshShape> tree = TreeOf(cache, s.mesh, &triangles);
      auto scaled = std::make_unique<btScaledBvhTriangleMeshShape>(tree.get(), ToBt(scale));
      out.root = scaled.get();
      out.shapes.push_back(std::move(scaled));
      // The scaled shape points to the tree and the tree to the triangles. Holding both here keeps
      // them valid even after the cache has dropped its entry.
      out.shared.push_back(tree);
      out.shared.push_back(triangles);
      break;
    }
  }
  return out;
}

}  // namespace detail

// ---- triangles for navigation -----------------------------------------------------------------

namespace {

// Appends a triangle of a convex solid wound so that Cross(b - a, c - a) points away from `inside`.
void AddOutward(std::vector<Vec3>& verts, std::vector<int>& tris, int a, int b, int c, Vec3 inside) {
  Vec3 n = Cross(verts[b] - verts[a], verts[c] - verts[a]);
  Vec3 mid = (verts[a] + verts[b] + verts[c]) / 3.0f;
  // Swapping two corners reverses the winding. The test uses points already in world space, so it
  // also holds for an object mirrored by a negative scale.
  if (Dot(n, mid - inside) < 0) std::swap(b, c);
  tris.insert(tris.end(), {a, b, c});
}

void AddQuadBox(const Mat4& m, Vec3 c, Vec3 h, std::vector<Vec3>& verts, std::vector<int>& tris) {
  int base = int(verts.size());
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs for x, y and z: corner 5 is binary 101, so +x, -y, +z.
    Vec3 p{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
    verts.push_back(m.TransformPoint(p));
  }
  // Each face lists its corners around the edge, so the two triangles sharing corners 0 and 2
  // cover it. Direction does not matter, as AddOutward sorts it out.
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  Vec3 inside = m.TransformPoint(c);
  for (const auto& f : faces) {
    AddOutward(verts, tris, base + f[0], base + f[1], base + f[2], inside);
    AddOutward(verts, tris, base + f[0], base + f[2], base + f[3], inside);
  }
}

// A coarse upright prism with pointed ends: enough for navigation to see an obstacle.
void AddRound(const Mat4& m, Vec3 c, float r, float halfLen, std::vector<Vec3>& verts, std::vector<int>& tris) {
  constexpr int kSides = 8;
  int base = int(verts.size());
  for (int ring = 0; ring < 2; ++ring) {
    // With halfLen 0, as for a sphere, both rings fall together and the shape is two pyramids base
    // to base.
    float y = c.y + (ring ? halfLen : -halfLen);
    for (int i = 0; i < kSides; ++i) {
      float a = 2 * kPi * float(i) / kSides;
      verts.push_back(m.TransformPoint({c.x + r * std::cos(a), y, c.z + r * std::sin(a)}));
    }
  }
  int bottom = int(verts.size());
  verts.push_back(m.TransformPoint({c.x, c.y - halfLen - r, c.z}));
  int top = int(verts.size());
  verts.push_back(m.TransformPoint({c.x, c.y + halfLen + r, c.z}));
  Vec3 inside = m.TransformPoint(c);
  for (int i = 0; i < kSides; ++i) {
    int j = (i + 1) % kSides;
    int a0 = base + i, a1 = base + j, b0 = base + kSides + i, b1 = base + kSides + j;
    AddOutward(verts, tris, a0, b0, b1, inside);
    AddOutward(verts, tris, a0, b1, a1, inside);
    AddOutward(verts, tris, bottom, a0, a1, inside);
    AddOutward(verts, tris, top, b1, b0, inside);
  }
}

}  // namespace

void Collider::AppendTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const {
  const Object* o = GetObject();
  if (!o) return;
  // The matrix already carries the object's scale, so the sizes below go in unscaled.
  const Mat4& m = o->WorldMatrix();
  switch (shape_.kind) {
    case ColliderShape::Kind::Box:
      AddQuadBox(m, shape_.center, shape_.size * 0.5f, verts, tris);
      break;
    case ColliderShape::Kind::Sphere:
      AddRound(m, shape_.center, shape_.radius, 0.0f, verts, tris);
      break;
    case ColliderShape::Kind::Capsule:
      // The tips add the radius again, so height 2 with radius 0.5 gives halfLen 0.5 and ends at 1
      // above and below the centre.
      AddRound(m, shape_.center, shape_.radius, std::max(0.0f, shape_.height * 0.5f - shape_.radius), verts, tris);
      break;
    case ColliderShape::Kind::Mesh: {
      const MeshData* md = shape_.mesh.get();
      if (!md || md->positions.empty()) return;
      int base = int(verts.size());
      for (const Vec3& p : md->positions) verts.push_back(m.TransformPoint(p));
      size_t n = md->positions.size();
      for (size_t i = 0; i + 2 < md->indices.size(); i += 3) {
        uint32_t a = md->indices[i], b = md->indices[i + 1], c = md->indices[i + 2];
        // Only the triangle with the bad index is skipped here, while BuildShape leaves out the
        // whole mesh. The winding stays the mesh's own, since a mesh need not be convex.
        if (a >= n || b >= n || c >= n) continue;
        tris.insert(tris.end(), {base + int(a), base + int(b), base + int(c)});
      }
      break;
    }
  }
}

}  // namespace sb
