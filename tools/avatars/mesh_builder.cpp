// Shape primitives for the toy-like avatars: superellipsoid blobs, tapered capsules, cones and
// hair shells, each vertex coloured and skinned as it is made.
#include <algorithm>
#include <cmath>

#include "tools/avatars/avatar_gen.h"

namespace sb::avatars {

// Turns a few shape calls into a coloured, skinned triangle mesh in bind-pose model space. Each
// primitive scales its segment counts through Seg, places its points, and sends them through Add,
// which asks the colour and weight functions about the final position. It then joins the returned
// indices through Tri, which settles the winding from the vertex normals, so a normal has to be
// right before its triangle is made. Segments measures distances against the bone table below, so
// moving a bone also shifts skin weights.
const std::array<BoneDef, kBoneCount>& Skeleton() {
  // Positions are in model space, not offsets from the parent: a hand's 0.58 is its height, and
  // SegmentEnd subtracts two entries to get a direction. Rows are looked up by the bone constants,
  // so a row's place has to agree with its constant. The right side is +x.
  static const std::array<BoneDef, kBoneCount> bones = {{
      {"C_Hips", -1, {0, 0.66f, 0}},
      {"C_Spine", kHips, {0, 0.94f, 0}},
      {"C_Belly", kSpine, {0, 0.82f, 0.11f}},
      {"C_Neck", kSpine, {0, 1.2f, 0}},
      {"C_Head", kNeck, {0, 1.25f, 0}},
      {"R_Shoulder", kSpine, {0.08f, 1.16f, 0}},
      {"R_UpperArm", kRShoulder, {0.23f, 1.14f, 0}},
      {"R_ForeArm", kRUpperArm, {0.27f, 0.84f, -0.01f}},
      {"R_Hand", kRForeArm, {0.3f, 0.58f, 0.01f}},
      {"L_Shoulder", kSpine, {-0.08f, 1.16f, 0}},
      {"L_UpperArm", kLShoulder, {-0.23f, 1.14f, 0}},
      {"L_ForeArm", kLUpperArm, {-0.27f, 0.84f, -0.01f}},
      {"L_Hand", kLForeArm, {-0.3f, 0.58f, 0.01f}},
      {"L_UpLeg", kHips, {-0.12f, 0.6f, 0}},
      {"L_Leg", kLUpLeg, {-0.12f, 0.34f, 0.01f}},
      {"L_Foot", kLLeg, {-0.12f, 0.1f, 0}},
      {"R_UpLeg", kHips, {0.12f, 0.6f, 0}},
      {"R_Leg", kRUpLeg, {0.12f, 0.34f, 0.01f}},
      {"R_Foot", kRLeg, {0.12f, 0.1f, 0}},
  }};
  return bones;
}

// An empty mesh gives back the starting values, 1e9 here and -1e9 from Max, so its box is inside
// out.
Vec3 Mesh::Min() const {
  Vec3 r{1e9f, 1e9f, 1e9f};
  for (auto& v : verts) r = {std::min(r.x, v.pos.x), std::min(r.y, v.pos.y), std::min(r.z, v.pos.z)};
  return r;
}
Vec3 Mesh::Max() const {
  Vec3 r{-1e9f, -1e9f, -1e9f};
  for (auto& v : verts) r = {std::max(r.x, v.pos.x), std::max(r.y, v.pos.y), std::max(r.z, v.pos.z)};
  return r;
}

// Binds a vertex fully to one bone; the three spare slots name joint 0 with weight 0 and add
// nothing.
WeightFn Rigid(int bone) {
  return [bone](Vec3, std::array<uint8_t, 4>& j, std::array<float, 4>& w) {
    j = {uint8_t(bone), 0, 0, 0};
    w = {1, 0, 0, 0};
  };
}

namespace {
// Where a bone's segment ends: its first child's origin, or a short step for end bones.
Vec3 SegmentEnd(int bone) {
  const auto& sk = Skeleton();
  // The belly comes before the neck among the spine's children. Without the kBelly test the
  // spine's segment would run down and forward to the belly instead of up to (0, 1.2, 0).
  for (int i = 0; i < kBoneCount; ++i)
    if (sk[size_t(i)].parent == bone && i != kBelly) return sk[size_t(i)].pos;
  Vec3 p = sk[size_t(bone)].pos;
  int parent = sk[size_t(bone)].parent;
  // A bone without a child carries on in the direction it leaves its parent: the head at y 1.25,
  // above the neck at 1.2, ends at 1.33.
  Vec3 dir = parent >= 0 ? (p - sk[size_t(parent)].pos).Normalized() : Vec3::Up();
  return p + dir * 0.08f;
}

float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  // Clamping t keeps the nearest point between a and b, and the floor on the squared length avoids
  // dividing by zero when the two ends coincide.
  float t = Clamp01(Dot(p - a, ab) / std::max(ab.LengthSq(), 1e-9f));
  return Distance(p, a + ab * t);
}
}  // namespace

WeightFn Segments(std::vector<int> bones) {
  return [bones](Vec3 p, std::array<uint8_t, 4>& j, std::array<float, 4>& w) {
    std::vector<std::pair<float, int>> cand;
    for (int b : bones) {
      float d = SegmentDistance(p, Skeleton()[size_t(b)].pos, SegmentEnd(b));
      // The 0.02 keeps the weight finite on the bone itself, and the sixth power lets the nearest
      // bone dominate: distances of 0 and 0.02 differ by 2^6 = 64, giving weights of about 0.985
      // and 0.015.
      cand.push_back({1.0f / std::pow(d + 0.02f, 6.0f), b});
    }
    // Strongest first, because a vertex has room for four bones. The sum covers just the four
    // kept, so the weights still add up to 1 after the cut.
    std::sort(cand.begin(), cand.end(), [](auto& x, auto& y) { return x.first > y.first; });
    float sum = 0;
    for (size_t i = 0; i < 4 && i < cand.size(); ++i) sum += cand[i].first;
    j = {0, 0, 0, 0};
    w = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < cand.size(); ++i) {
      j[i] = uint8_t(cand[i].second);
      w[i] = cand[i].first / sum;
    }
  };
}

ColorFn Flat(Color c) {
  return [c](Vec3, Vec3) { return c; };
}

// Expects a point already rotated and placed. It appends a new vertex on every call and never
// merges, which lets a primitive put two normals at one spot for a hard edge.
uint32_t MeshBuilder::Add(Vec3 p, Vec3 n, const ColorFn& color, const WeightFn& weights) {
  Vertex v;
  v.pos = p;
  v.normal = n.Normalized();
  v.color = color(p, v.normal);
  weights(p, v.joints, v.weights);
  m_->verts.push_back(v);
  return uint32_t(m_->verts.size() - 1);
}

void MeshBuilder::Tri(uint32_t a, uint32_t b, uint32_t c) {
  if (a == b || b == c || a == c) return;
  const Vertex &va = m_->verts[a], &vb = m_->verts[b], &vc = m_->verts[c];
  // The summed vertex normals stand in for the outward direction, so callers may pass the corners
  // in either order.
  Vec3 n = va.normal + vb.normal + vc.normal;
  // Wound for the file: Cross(b - a, c - a) points inwards here, so once the writer mirrors x it
  // points out of the front, glTF's counter-clockwise rule.
  if (Dot(Cross(vb.pos - va.pos, vc.pos - va.pos), n) > 0) std::swap(b, c);
  m_->indices.insert(m_->indices.end(), {a, b, c});
}

// At detail 1 or more n comes back untouched, even below least. Under that, 20 at detail 0.5 gives
// 10, while 5 at 0.25 rounds to 1 and is lifted to least.
int MeshBuilder::Seg(int n, int least) const {
  return detail_ >= 1.0f ? n : std::max(least, int(std::lround(float(n) * detail_)));
}

namespace {
// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken off
// first and put back after.
float SignPow(float v, float e) { return (v < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(v), e); }
}  // namespace

void MeshBuilder::Blob(Vec3 centre, Vec3 radii, float power, const ColorFn& color, const WeightFn& weights,
                       int segU, int segV, Quat rot) {
  segU = Seg(segU, 4);
  segV = Seg(segV, 2);
  // Rays from the centre meet the surface |x/rx|^p + |y/ry|^p + |z/rz|^p = 1.
  std::vector<uint32_t> grid;
  uint32_t top = 0, bottom = 0;
  auto point = [&](Vec3 d, Vec3* pos, Vec3* nrm) {
    // Solves the surface equation for the distance along d: with radius 0.2 and power 2, the +x
    // ray gives (5^2)^(-1/2) = 0.2. Power 2 is an ellipsoid and higher powers look boxier.
    float s = std::pow(std::pow(std::fabs(d.x / radii.x), power) + std::pow(std::fabs(d.y / radii.y), power) +
                           std::pow(std::fabs(d.z / radii.z), power),
                       -1.0f / power);
    Vec3 p = d * s;
    // The normal is the gradient of the surface equation; its constant factor, the power, is
    // dropped because the result is normalised.
    Vec3 g{SignPow(p.x / radii.x, power - 1) / radii.x, SignPow(p.y / radii.y, power - 1) / radii.y,
           SignPow(p.z / radii.z, power - 1) / radii.z};
    *pos = centre + rot * p;
    *nrm = rot * g.Normalized();
  };
  Vec3 p, n;
  point({0, 1, 0}, &p, &n);
  top = Add(p, n, color, weights);
  // The poles are single vertices, so the grid holds rings 1 to segV - 1. At the minimum of 4 by 2
  // there is one ring, making 6 vertices and 8 triangles.
  for (int v = 1; v < segV; ++v) {
    float phi = kPi * float(v) / float(segV);
    for (int u = 0; u < segU; ++u) {
      float th = 2 * kPi * float(u) / float(segU);
      Vec3 d{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
      point(d, &p, &n);
      grid.push_back(Add(p, n, color, weights));
    }
  }
  point({0, -1, 0}, &p, &n);
  bottom = Add(p, n, color, weights);
  // Takes v counted from 1 to match the rings, and wraps u so the last column joins the first.
  auto at = [&](int v, int u) { return grid[size_t((v - 1) * segU + (u % segU))]; };
  for (int u = 0; u < segU; ++u) Tri(top, at(1, u), at(1, u + 1));
  for (int v = 1; v + 1 < segV; ++v)
    for (int u = 0; u < segU; ++u) {
      Tri(at(v, u), at(v + 1, u), at(v + 1, u + 1));
      Tri(at(v, u), at(v + 1, u + 1), at(v, u + 1));
    }
  for (int u = 0; u < segU; ++u) Tri(bottom, at(segV - 1, u + 1), at(segV - 1, u));
}

void MeshBuilder::Capsule(Vec3 a, Vec3 b, float ra, float rb, const ColorFn& color, const WeightFn& weights,
                          int seg, int rings) {
  seg = Seg(seg, 3);  // thin ones (brows, smile, glasses) read as lines even as prisms
  rings = Seg(rings, 1);
  Vec3 axis = (b - a).Normalized();
  // Crossing a nearly vertical axis with Up would give a vector close to zero, so such capsules
  // use Right instead.
  Vec3 side = std::fabs(axis.y) < 0.9f ? Cross(axis, Vec3::Up()).Normalized() : Cross(axis, Vec3::Right()).Normalized();
  Vec3 up = Cross(side, axis).Normalized();
  std::vector<std::vector<uint32_t>> ring;
  auto addRing = [&](Vec3 c, float r, float along) {
    std::vector<uint32_t> row;
    for (int u = 0; u < seg; ++u) {
      float th = 2 * kPi * float(u) / float(seg);
      Vec3 radial = side * std::cos(th) + up * std::sin(th);
      // along is the normal's share on the axis, -1 to 1, and the root is what remains for the
      // radial part. The max guards against rounding below zero.
      Vec3 n = radial * std::sqrt(std::max(0.0f, 1 - along * along)) + axis * along;
      row.push_back(Add(c + radial * r, n, color, weights));
    }
    ring.push_back(row);
  };
  Vec3 pa = a - axis * ra, pb = b + axis * rb;
  uint32_t capA = Add(pa, -axis, color, weights);
  // Starts at 1 because k = 0 would shrink to the pole capA, and ends at angle 0, the full-radius
  // ring at a.
  for (int k = 1; k <= rings; ++k) {
    float ang = -kPi / 2 + kPi / 2 * float(k) / float(rings);
    addRing(a + axis * (ra * std::sin(ang)), ra * std::cos(ang), std::sin(ang));
  }
  // Rings along the straight part keep colour edges (sleeves, socks) crisp.
  const int body = 8;
  // Skips 0 and 8, since the cap loops already put rings at a and b. Rings must be added in order
  // from a to b, because the strips below join neighbours in the list.
  for (int k = 1; k < body; ++k) {
    float t = float(k) / float(body);
    addRing(a + (b - a) * t, ra + (rb - ra) * t, 0);
  }
  for (int k = 0; k < rings; ++k) {
    float ang = kPi / 2 * float(k) / float(rings);
    addRing(b + axis * (rb * std::sin(ang)), rb * std::cos(ang), std::sin(ang));
  }
  uint32_t capB = Add(pb, axis, color, weights);
  for (int u = 0; u < seg; ++u) Tri(capA, ring[0][size_t(u)], ring[0][size_t((u + 1) % seg)]);
  for (size_t r = 0; r + 1 < ring.size(); ++r)
    for (int u = 0; u < seg; ++u) {
      size_t u0 = size_t(u), u1 = size_t((u + 1) % seg);
      Tri(ring[r][u0], ring[r + 1][u0], ring[r + 1][u1]);
      Tri(ring[r][u0], ring[r + 1][u1], ring[r][u1]);
    }
  for (int u = 0; u < seg; ++u) Tri(capB, ring.back()[size_t(u)], ring.back()[size_t((u + 1) % seg)]);
}

void MeshBuilder::Cone(Vec3 base, float r0, float height, float r1, const ColorFn& color, const WeightFn& weights,
                       int seg, Quat rot) {
  seg = Seg(seg, 4);
  // Tilts the side normals by the taper: 0.16 narrowing to 0 over 0.38 gives an upward part of
  // 0.42. The height must not be zero.
  float slope = (r0 - r1) / height;
  std::vector<uint32_t> lo, hi, loCap, hiCap;
  for (int u = 0; u < seg; ++u) {
    float th = 2 * kPi * float(u) / float(seg);
    Vec3 radial{std::sin(th), 0, std::cos(th)};
    Vec3 n = rot * (radial + Vec3{0, slope, 0});
    lo.push_back(Add(base + rot * (radial * r0), n, color, weights));
    hi.push_back(Add(base + rot * (radial * r1 + Vec3{0, height, 0}), n, color, weights));
    // The rims get a second set of vertices with the disc's normal, so the edge between side and
    // disc shades sharply.
    loCap.push_back(Add(base + rot * (radial * r0), rot * Vec3::Down(), color, weights));
    hiCap.push_back(Add(base + rot * (radial * r1 + Vec3{0, height, 0}), rot * Vec3::Up(), color, weights));
  }
  uint32_t cLo = Add(base, rot * Vec3::Down(), color, weights);
  uint32_t cHi = Add(base + rot * Vec3{0, height, 0}, rot * Vec3::Up(), color, weights);
  for (int u = 0; u < seg; ++u) {
    size_t a = size_t(u), b = size_t((u + 1) % seg);
    Tri(lo[a], hi[a], hi[b]);
    Tri(lo[a], hi[b], lo[b]);
    Tri(cLo, loCap[b], loCap[a]);
    // A pointed cone has no top disc to fill.
    if (r1 > 1e-4f) Tri(cHi, hiCap[a], hiCap[b]);
  }
}

// Builds the part of an ellipsoid whose unit directions pass keep, as an outer skin and an inner
// one. keep sees the direction before radii and grow apply, so its limits are fractions of the
// radius, not model units.
void MeshBuilder::Shell(Vec3 centre, Vec3 radii, float grow, const std::function<bool(Vec3)>& keep,
                        const ColorFn& color, const WeightFn& weights, int segU, int segV) {
  segU = Seg(segU, 6);
  segV = Seg(segV, 3);
  for (int side = 0; side < 2; ++side) {
    // The inner skin is 0.03 of the radii smaller, about 0.009 for a radius of 0.285. Its negated
    // normals make Tri wind it to face inwards, so the inside shows under back-face culling.
    float g = side == 0 ? grow : grow - 0.03f;
    // -1 marks a point that keep refused; the signed 64-bit type holds that beside any vertex
    // index.
    std::vector<int64_t> grid(size_t((segV + 1) * segU), -1);
    for (int v = 0; v <= segV; ++v) {
      float phi = kPi * float(v) / float(segV);
      for (int u = 0; u < segU; ++u) {
        float th = 2 * kPi * float(u) / float(segU);
        Vec3 d{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
        // The edge falls on whole grid rows: with 14 rows and a limit of d.y > 0.3, row 5 (0.434)
        // stays and row 6 (0.223) goes.
        if (!keep(d)) continue;
        Vec3 p = centre + Scale(d, radii) * g;
        Vec3 n{d.x / radii.x, d.y / radii.y, d.z / radii.z};
        grid[size_t(v * segU + u)] = Add(p, side == 0 ? n : -n, color, weights);
      }
    }
    auto at = [&](int v, int u) { return grid[size_t(v * segU + (u % segU))]; };
    for (int v = 0; v < segV; ++v)
      for (int u = 0; u < segU; ++u) {
        int64_t a = at(v, u), b = at(v + 1, u), c = at(v + 1, u + 1), d = at(v, u + 1);
        // Each half of a quad needs its own three corners, so losing b or d still leaves the other
        // triangle.
        if (a >= 0 && b >= 0 && c >= 0) Tri(uint32_t(a), uint32_t(b), uint32_t(c));
        if (a >= 0 && c >= 0 && d >= 0) Tri(uint32_t(a), uint32_t(c), uint32_t(d));
      }
  }
}

}  // namespace sb::avatars
