// Fewer triangles for far-away drawing: vertex clustering on a grid, refined until the triangle
// count fits the budget. A skinned vertex merges only with vertices led by the same bone, so a
// posed limb never drags part of the body with it.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/assets.h"

namespace sb {
namespace {

int LeadJoint(const MeshData& m, size_t v) {
  if (!m.IsSkinned()) return 0;
  const auto& w = m.weights[v];
  int best = 0;
  for (int k = 1; k < 4; ++k)
    if (w[size_t(k)] > w[size_t(best)]) best = k;
  return m.joints[v][size_t(best)];
}

struct Clustering {
  std::vector<uint32_t> clusterOf;  // per input vertex
  std::vector<uint32_t> keep;       // per cluster: the input vertex that stands for it
  std::vector<uint32_t> indices;    // triangles over clusters
};

// Clusters on cells of side `cell`. Each cluster keeps the vertex nearest its centre of mass;
// triangles that collapse or repeat are dropped; the rest keep their winding.
Clustering Cluster(const MeshData& m, Vec3 lo, float cell) {
  Clustering c;
  const size_t n = m.positions.size();
  c.clusterOf.resize(n);
  std::unordered_map<uint64_t, uint32_t> byKey;
  byKey.reserve(n);
  std::vector<Vec3> sum;
  std::vector<uint32_t> count;
  for (size_t v = 0; v < n; ++v) {
    Vec3 q = (m.positions[v] - lo) / cell;
    uint64_t x = uint64_t(std::max(0.0f, q.x)) & 0xFFFF, y = uint64_t(std::max(0.0f, q.y)) & 0xFFFF,
             z = uint64_t(std::max(0.0f, q.z)) & 0xFFFF, j = uint64_t(LeadJoint(m, v)) & 0xFFFF;
    uint64_t key = x | y << 16 | z << 32 | j << 48;
    auto [it, fresh] = byKey.try_emplace(key, uint32_t(sum.size()));
    if (fresh) {
      sum.push_back({});
      count.push_back(0);
    }
    c.clusterOf[v] = it->second;
    sum[it->second] += m.positions[v];
    ++count[it->second];
  }
  c.keep.assign(sum.size(), UINT32_MAX);
  std::vector<float> bestDist(sum.size(), 0);
  for (size_t v = 0; v < n; ++v) {
    uint32_t k = c.clusterOf[v];
    float d = (m.positions[v] - sum[k] / float(count[k])).LengthSq();
    if (c.keep[k] == UINT32_MAX || d < bestDist[k]) {
      c.keep[k] = uint32_t(v);
      bestDist[k] = d;
    }
  }
  struct TriKey {
    uint32_t a, b, c;
    bool operator==(const TriKey&) const = default;
  };
  struct TriHash {
    size_t operator()(const TriKey& t) const { return (size_t(t.a) * 73856093u) ^ (size_t(t.b) * 19349663u) ^ (size_t(t.c) * 83492791u); }
  };
  std::unordered_set<TriKey, TriHash> seen;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t a = c.clusterOf[m.indices[t]], b = c.clusterOf[m.indices[t + 1]], d = c.clusterOf[m.indices[t + 2]];
    if (a == b || b == d || a == d) continue;
    uint32_t s[3] = {a, b, d};
    std::sort(s, s + 3);
    if (!seen.insert({s[0], s[1], s[2]}).second) continue;
    c.indices.insert(c.indices.end(), {a, b, d});
  }
  return c;
}

}  // namespace

std::shared_ptr<const MeshData> DecimateMesh(const std::shared_ptr<const MeshData>& mesh, size_t maxTriangles) {
  if (!mesh || mesh->indices.size() / 3 <= maxTriangles || mesh->positions.empty()) return mesh;
  const MeshData& m = *mesh;
  Vec3 lo = m.positions[0], hi = m.positions[0];
  for (const Vec3& p : m.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f});
  // The count falls as cells grow: search the cell size whose count is the largest that fits.
  float small = extent / 65000.0f, big = extent;
  Clustering best = Cluster(m, lo, big);
  for (int i = 0; i < 24; ++i) {
    float mid = std::sqrt(small * big);
    Clustering c = Cluster(m, lo, mid);
    if (c.indices.size() / 3 <= maxTriangles) {
      big = mid;
      best = std::move(c);
    } else {
      small = mid;
    }
    if (big / small < 1.01f) break;
  }
  auto out = std::make_shared<MeshData>();
  out->name = m.name + "_low";
  size_t kept = best.keep.size();
  auto copy = [&](auto& dst, const auto& src) {
    if (src.size() != m.positions.size()) return;
    dst.resize(kept);
    for (size_t k = 0; k < kept; ++k) dst[k] = src[best.keep[k]];
  };
  copy(out->positions, m.positions);
  copy(out->normals, m.normals);
  copy(out->uvs, m.uvs);
  copy(out->colors, m.colors);
  copy(out->joints, m.joints);
  copy(out->weights, m.weights);
  out->indices = std::move(best.indices);
  // Clusters no triangle uses any more are left in; they cost a little memory, never a pixel.
  return out;
}

ModelPtr DecimateModel(const ModelPtr& model, size_t maxTriangles) {
  if (!model) return model;
  size_t total = 0;
  for (const ModelMesh& mesh : model->meshes)
    for (const ModelPrimitive& p : mesh.primitives)
      if (p.mesh) total += p.mesh->indices.size() / 3;
  if (total <= maxTriangles) return model;
  auto out = std::make_shared<ModelData>(*model);  // nodes, skins, materials and clips shared as they are
  out->name = model->name + "_low";
  for (ModelMesh& mesh : out->meshes)
    for (ModelPrimitive& p : mesh.primitives) {
      if (!p.mesh) continue;
      size_t own = p.mesh->indices.size() / 3;
      // Each primitive gets its share of the budget, at least one triangle.
      size_t share = std::max<size_t>(1, size_t(double(maxTriangles) * double(own) / double(total)));
      p.mesh = DecimateMesh(p.mesh, share);
    }
  return out;
}

}  // namespace sb
