// Primitive mesh generators. Each builds its surface from rows of vertices with outward normals,
// then `Orient` turns every triangle to the winding rule of mesh_data.h (front = clockwise seen
// from outside), which keeps the generators simple and their winding always right.
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>

namespace sb {
namespace {

// Needs normals already filled in, as they decide which side is out. For corners (0,0,0), (1,0,0),
// (0,0,1) the cross product is (0,-1,0); with upward normals the dot product is negative, so the
// last two corners swap. Zero-area triangles give 0 and stay as they are.
void Orient(MeshData& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    Vec3 face = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
    if (Dot(face, avg) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

// The three arrays grow together, so positions.size() before a call is the new vertex's index.
// Normals may be passed at any non-zero length.
void Push(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n.Normalized());
  m.uvs.push_back(uv);
}

// Two triangles for the quad a-b-c-d (any consistent order; Orient fixes the winding).
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  for (uint32_t i : {a, b, c, a, c, d}) m.indices.push_back(i);
}

// Indices for a grid of `rows` x `cols` vertices laid out row by row from `base`.
void Grid(MeshData& m, uint32_t base, int rows, int cols) {
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      // With base 0 and 4 columns, row 1 and column 2 give i0 = 6 and the quad 6, 7, 11, 10,
      // walking round the cell rather than across it.
      uint32_t i0 = base + uint32_t(r * cols + c);
      Quad(m, i0, i0 + 1, i0 + 1 + uint32_t(cols), i0 + uint32_t(cols));
    }
}

// A round cap (disc) at height y facing `up` (+1) or down (-1).
void Cap(MeshData& m, float radius, float y, float up, int segments) {
  // The cap has its own rim vertices, because the side's vertices at the same places carry outward
  // normals and sharing them would round off the edge.
  uint32_t centre = uint32_t(m.positions.size());
  Push(m, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
  // The first rim point is repeated at the end, so the fan below can use s + 2 without wrapping
  // around.
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    Push(m, {std::cos(a) * radius, y, std::sin(a) * radius}, {0, up, 0},
         {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    for (uint32_t i : {centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s)}) m.indices.push_back(i);
  }
}

std::shared_ptr<MeshData> Finish(MeshData&& m, const char* name) {
  m.name = name;
  Orient(m);
  return std::make_shared<MeshData>(std::move(m));
}

}  // namespace

// The cross product's length is twice the triangle's area, so plain summing weights by area. The
// directions come from the index order, so the winding must already be right. Vertices at the same
// place but with different indices are not smoothed together.
void ComputeNormals(MeshData& m) {
  m.normals.assign(m.positions.size(), Vec3{});
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // Triangles with an index out of range are skipped. Vertices left without a sum, or whose
    // faces cancel out, get an upward normal below.
    if (a >= m.positions.size() || b >= m.positions.size() || c >= m.positions.size()) continue;
    Vec3 face = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    m.normals[a] += face;
    m.normals[b] += face;
    m.normals[c] += face;
  }
  for (Vec3& n : m.normals) n = n.LengthSq() > 0 ? n.Normalized() : Vec3::Up();
}

// Each face gets its own four vertices, 24 in all, so the normals stay flat and the edges hard.
std::shared_ptr<MeshData> MakeBox(Vec3 size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = Cross(n, u);
    uint32_t base = uint32_t(m.positions.size());
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        float su = i ? 1.0f : -1.0f, sv = j ? 1.0f : -1.0f;
        // The sum is a corner of the cube from -1 to 1, scaled per axis by the half size: for size
        // (2, 4, 6) the corner (1, 1, -1) becomes (1, 2, -3).
        Vec3 p = Scale(n + u * su + v * sv, h);
        Push(m, p, n, {float(i), float(1 - j)});
      }
    // The vertices were pushed in rows, so the last two are exchanged to go round the face; in
    // push order the triangles would overlap.
    Quad(m, base, base + 1, base + 3, base + 2);
  }
  return Finish(std::move(m), "Box");
}

std::shared_ptr<MeshData> MakeSphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float lat = kPi * 0.5f - kPi * r / rings;
    // The first column is repeated at the end so that u runs on to 1; a shared column would
    // squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * kPi * s / segments;
      Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      Push(m, n * radius, n, {float(s) / segments, float(r) / rings});
    }
  }
  Grid(m, 0, rings + 1, segments + 1);
  return Finish(std::move(m), "Sphere");
}

std::shared_ptr<MeshData> MakeCapsule(float radius, float height, int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  // Half the length of the straight part. A height below 2 * radius gives 0, so the result is a
  // sphere of the given radius, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  MeshData m;
  int rows = 0;
  float total = 2 * half + kPi * radius;
  for (int hemi = 0; hemi < 2; ++hemi)
    for (int r = 0; r <= capRings; ++r) {
      // Top hemisphere from the pole down to the equator, then the bottom one from its equator.
      float lat = hemi == 0 ? kPi * 0.5f * (1.0f - float(r) / capRings) : -kPi * 0.5f * float(r) / capRings;
      float yOff = hemi == 0 ? half : -half;
      // v follows the length along the surface, so the texture is not stretched on the wall. With
      // radius 0.5 and height 2 the total is 2.571, and the equators fall at v = 0.305 and 0.695.
      float arc = hemi == 0 ? (kPi * 0.5f - lat) * radius : kPi * 0.5f * radius + 2 * half - lat * radius;
      for (int s = 0; s <= segments; ++s) {
        float lon = 2 * kPi * s / segments;
        Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        Push(m, n * radius + Vec3{0, yOff, 0}, n, {float(s) / segments, arc / total});
      }
      ++rows;
    }
  Grid(m, 0, rows, segments + 1);
  return Finish(std::move(m), "Capsule");
}

std::shared_ptr<MeshData> MakeCylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  MeshData m;
  float h = height * 0.5f;
  for (int row = 0; row < 2; ++row)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      Vec3 n{std::cos(a), 0, std::sin(a)};
      Push(m, {n.x * radius, row ? -h : h, n.z * radius}, n, {float(s) / segments, float(row)});
    }
  Grid(m, 0, 2, segments + 1);
  Cap(m, radius, h, 1, segments);
  Cap(m, radius, -h, -1, segments);
  return Finish(std::move(m), "Cylinder");
}

std::shared_ptr<MeshData> MakeCone(float radius, float height, int segments) {
  segments = std::max(3, segments);
  MeshData m;
  // The normal (1, slope) is perpendicular to the slant line (-radius, height), as -radius +
  // height * radius / height = 0. The floor avoids dividing by a zero height.
  float slope = radius / std::max(1e-4f, height);
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments, am = 2 * kPi * (s + 0.5f) / segments;
    Vec3 n{std::cos(a), slope, std::sin(a)};
    Vec3 nTip{std::cos(am), slope, std::sin(am)};
    Push(m, {std::cos(a) * radius, 0, std::sin(a) * radius}, n, {float(s) / segments, 1});
    // The tip is repeated for each segment with a normal facing that segment's middle, as one
    // shared tip normal could not fit all sides. Base vertices get even indices and tips odd ones,
    // which the loop below relies on.
    Push(m, {0, height, 0}, nTip, {(s + 0.5f) / segments, 0});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t b = uint32_t(s * 2);
    for (uint32_t i : {b, b + 1, b + 2}) m.indices.push_back(i);
  }
  Cap(m, radius, 0, -1, segments);
  return Finish(std::move(m), "Cone");
}

std::shared_ptr<MeshData> MakePlane(float sizeX, float sizeZ, int subdivisions) {
  // Vertices per side, one more than the cells, and at least 2, so the divisions by n - 1 are
  // valid.
  int n = std::max(1, subdivisions) + 1;
  MeshData m;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      float u = float(i) / (n - 1), v = float(j) / (n - 1);
      Push(m, {(u - 0.5f) * sizeX, 0, (0.5f - v) * sizeZ}, Vec3::Up(), {u, v});
    }
  Grid(m, 0, n, n);
  return Finish(std::move(m), "Plane");
}

std::shared_ptr<MeshData> MakeTorus(float majorRadius, float minorRadius, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  MeshData m;
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    Vec3 dir{std::cos(a), 0, std::sin(a)};
    for (int k = 0; k <= sides; ++k) {
      float b = 2 * kPi * k / sides;
      // The normal points away from the centre of the tube's cross-section, so the surface point
      // is that centre plus n * minorRadius.
      Vec3 n = dir * std::cos(b) + Vec3{0, std::sin(b), 0};
      Push(m, dir * majorRadius + n * minorRadius, n, {float(s) / segments, float(k) / sides});
    }
  }
  Grid(m, 0, segments + 1, sides + 1);
  return Finish(std::move(m), "Torus");
}

std::shared_ptr<MeshData> MakeRoundedBox(Vec3 size, float radius, int segments) {
  segments = std::max(1, segments);
  Vec3 h = size * 0.5f;
  // A radius above the smallest half size would turn the core inside out, making the clamp bounds
  // below cross.
  float r = std::min({radius, h.x, h.y, h.z});
  Vec3 core{h.x - r, h.y - r, h.z - r};
  // Coordinates along one face axis: a rounded band at each end and the flat middle between.
  auto axis = [&](float half, float coreHalf) {
    std::vector<float> c;
    // With half 0.5, coreHalf 0.4 and 2 segments the two loops give -0.5, -0.45, -0.4, 0.4, 0.45,
    // 0.5.
    for (int i = 0; i <= segments; ++i) c.push_back(-half + (half - coreHalf) * i / segments);
    for (int i = 0; i <= segments; ++i) c.push_back(coreHalf + (half - coreHalf) * i / segments);
    return c;
  };
  MeshData m;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = Cross(n, u);
    // Picks the extent along an axis; the absolute value is needed because v can point in a
    // negative direction.
    auto comp = [](Vec3 a, Vec3 b) { return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z); };
    float hu = comp(u, h), hv = comp(v, h), hn = comp(n, h);
    std::vector<float> cu = axis(hu, comp(u, core)), cv = axis(hv, comp(v, core));
    uint32_t base = uint32_t(m.positions.size());
    for (size_t j = 0; j < cv.size(); ++j)
      for (size_t i = 0; i < cu.size(); ++i) {
        Vec3 p = n * hn + u * cu[i] + v * cv[j];
        // The nearest point of the inner core box. Moving from it by r along the direction to p
        // rounds edges and corners: for a unit box with r = 0.1, the corner (0.5, 0.5, 0.5) goes
        // to about 0.458 on each axis. With r = 0 there is no direction, so the face normal is
        // used.
        Vec3 inner{Clamp(p.x, -core.x, core.x), Clamp(p.y, -core.y, core.y), Clamp(p.z, -core.z, core.z)};
        Vec3 d = p - inner;
        Vec3 nn = d.LengthSq() > 1e-12f ? d.Normalized() : n;
        Push(m, inner + nn * r, nn, {(cu[i] / hu) * 0.5f + 0.5f, 0.5f - (cv[j] / hv) * 0.5f});
      }
    Grid(m, base, int(cv.size()), int(cu.size()));
  }
  // Drop the zero-area triangles where a band's two rows coincide (r == 0 or a flat axis).
  std::vector<uint32_t> kept;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    if (Cross(b - a, c - a).LengthSq() > 1e-14f) kept.insert(kept.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
  }
  // Only the indices are filtered; unused vertices stay, so the kept indices remain valid.
  m.indices = std::move(kept);
  return Finish(std::move(m), "RoundedBox");
}

// Returns a new material on each call, with the fields other than the two colours at their
// defaults.
std::shared_ptr<MaterialData> MakeMaterial(Color base, Color emissive) {
  auto mat = std::make_shared<MaterialData>();
  mat->baseColor = base;
  mat->emissive = emissive;
  return mat;
}

}  // namespace sb
