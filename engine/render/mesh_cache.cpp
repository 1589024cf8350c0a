// Uploads MeshData into vertex arrays on first use and keeps them while the data lives.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/core.h"
#include "engine/render/gl_api.h"
#include "engine/render/primitives.h"
#include "engine/render/render_internal.h"

namespace sb {
namespace {

// Turns mesh data into GL buffers the first time it is asked for and hands back the same upload
// afterwards. Get looks the data up by address, checks that it is still the same object, and
// otherwise calls Upload, which validates, interleaves the vertices and records bounds. The cache
// holds only weak references, so it does not keep mesh data alive; Collect later frees uploads
// whose data has gone.
struct StaticVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

// `base` comes first, so StaticVertex offsets hold for both layouts.
struct SkinnedVertex {
  StaticVertex base;
  uint16_t joints[4];
  float weights[4];
};

// Adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }

void Release(GpuMesh& g) {
  using namespace gl;
  // Without a context the names mean nothing, so there is nothing to delete.
  if (!gl::Available()) return;
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g.vao = g.vbo = g.ibo = 0;
}

// All checks come before the first GL call, so returning false leaves no objects behind.
bool Upload(const MeshData& src, GpuMesh* out) {
  using namespace gl;
  size_t n = src.positions.size();
  if (n == 0 || src.indices.size() < 3) return false;
  for (uint32_t i : src.indices)
    if (i >= n) {
      LogWarn("render", "mesh '", src.name, "' has an index past its vertices; not drawn");
      return false;
    }
  // Missing normals are computed on a copy, since the source is const and shared.
  const MeshData* m = &src;
  MeshData withNormals;
  if (src.normals.size() != n) {
    withNormals = src;
    ComputeNormals(withNormals);
    m = &withNormals;
  }
  bool skinned = src.IsSkinned() && src.weights.size() == n;
  bool hasUv = m->uvs.size() == n, hasColor = m->colors.size() == n;

  std::vector<uint8_t> bytes;
  size_t stride = skinned ? sizeof(SkinnedVertex) : sizeof(StaticVertex);
  bytes.resize(stride * n);
  Vec3 lo = m->positions[0], hi = m->positions[0];
  for (size_t i = 0; i < n; ++i) {
    // Filled as the larger type either way; a static mesh copies only `base`.
    SkinnedVertex v{};
    const Vec3& p = m->positions[i];
    const Vec3& nn = m->normals[i];
    v.base = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {0, 0}, {255, 255, 255, 255}};
    if (hasUv) { v.base.uv[0] = m->uvs[i].x; v.base.uv[1] = m->uvs[i].y; }
    if (hasColor) {
      const Color& c = m->colors[i];
      v.base.color[0] = Byte(c.r); v.base.color[1] = Byte(c.g); v.base.color[2] = Byte(c.b); v.base.color[3] = Byte(c.a);
    }
    if (skinned) {
      for (int k = 0; k < 4; ++k) { v.joints[k] = src.joints[i][k]; v.weights[k] = src.weights[i][k]; }
      std::memcpy(&bytes[i * stride], &v, sizeof(SkinnedVertex));
    } else {
      std::memcpy(&bytes[i * stride], &v.base, sizeof(StaticVertex));
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  out->boundsCenter = (lo + hi) * 0.5f;
  // Half the box diagonal: a 2 x 2 x 1 box has diagonal 3, so radius 1.5.
  out->boundsRadius = (hi - lo).Length() * 0.5f;
  out->boundsMin = lo;
  out->boundsMax = hi;
  out->skinned = skinned;
  // Drops a trailing partial triangle: 7 indices become 6.
  out->indexCount = int(m->indices.size() / 3 * 3);
  out->bytes = int64_t(bytes.size()) + int64_t(out->indexCount) * int64_t(sizeof(uint32_t));

  glGenVertexArrays(1, &out->vao);
  glBindVertexArray(out->vao);
  glGenBuffers(1, &out->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, out->vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &out->ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(out->indexCount * sizeof(uint32_t)), m->indices.data(),
               GL_STATIC_DRAW);
  GLsizei s = GLsizei(stride);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(StaticVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(StaticVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(StaticVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<void*>(offsetof(StaticVertex, color)));
  if (skinned) {
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, s, reinterpret_cast<void*>(offsetof(SkinnedVertex, joints)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(SkinnedVertex, weights)));
  }
  glBindVertexArray(0);
  return true;
}

}  // namespace

const GpuMesh* MeshCache::Get(const std::shared_ptr<const MeshData>& mesh) {
  if (!mesh) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    const auto& w = it->second.source;
    // Neither ordered before the other means both share one owner. This works even when the weak
    // reference has expired.
    if (!w.owner_before(mesh) && !mesh.owner_before(w)) return it->second.vao ? &it->second : nullptr;
    Release(it->second);  // the address was reused by new data
    meshes_.erase(it);
  }
  GpuMesh g;
  g.source = mesh;
  if (!gl::Available() || !Upload(*mesh, &g)) {
    // A failure is stored with vao 0, so a broken mesh is not checked and logged on every call.
    g = GpuMesh{};
    g.source = mesh;
  }
  auto& slot = meshes_[mesh.get()];
  slot = g;
  return slot.vao ? &slot : nullptr;
}

// Erases entries, so a pointer from Get should not be kept across this or Clear.
void MeshCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Adds to the totals already in `out`; failed uploads are not counted.
void MeshCache::Count(RenderMemory* out) const {
  for (const auto& [k, g] : meshes_)
    if (g.vao) {
      ++out->meshes;
      out->meshBytes += g.bytes;
    }
}

// Entries go even when no context is available, so the next Get uploads afresh.
void MeshCache::Clear() {
  for (auto& [k, g] : meshes_) Release(g);
  meshes_.clear();
}

}  // namespace sb
