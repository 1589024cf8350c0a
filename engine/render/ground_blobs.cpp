// Blob shadows under characters for the cheapest quality levels, where no shadow map is drawn:
// a character still needs a dark spot on the ground to read where it stands and how high it
// jumped. The ground is found among the scene's static meshes (wide ones only, so props and
// held items do not count), then the water, and the blob lies on it.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/render/renderer_impl.h"

namespace sb {
namespace {

struct GroundBox {
  float x0, z0, x1, z1, top;
};

// The world-space box of a mesh-space box under `m` (centre and absolute-matrix extents).
void WorldBox(const Mat4& m, Vec3 lo, Vec3 hi, Vec3* wlo, Vec3* whi) {
  Vec3 c = m.TransformPoint((lo + hi) * 0.5f);
  Vec3 e = (hi - lo) * 0.5f;
  Vec3 r;
  for (int row = 0; row < 3; ++row) {
    float v = std::fabs(m.At(row, 0)) * e.x + std::fabs(m.At(row, 1)) * e.y + std::fabs(m.At(row, 2)) * e.z;
    (row == 0 ? r.x : row == 1 ? r.y : r.z) = v;
  }
  *wlo = c - r;
  *whi = c + r;
}

}  // namespace

void CharacterBlobs(MeshCache& meshes, std::vector<GroundBlob>* out) {
  out->clear();
  const auto& chars = SkinnedMeshRenderer::All();
  if (chars.empty()) return;
  constexpr float kWide = 1.0f;  // a mesh narrower than this is not ground
  std::vector<GroundBox> ground;
  for (MeshRenderer* r : MeshRenderer::All()) {
    const GpuMesh* g = meshes.Get(r->mesh);
    if (!g) continue;
    Vec3 lo, hi;
    WorldBox(r->Obj().WorldMatrix(), g->boundsMin, g->boundsMax, &lo, &hi);
    if (hi.x - lo.x < kWide || hi.z - lo.z < kWide) continue;
    ground.push_back({lo.x, lo.z, hi.x, hi.z, hi.y});
  }
  const WaterSurface* water = nullptr;
  for (WaterSurface* w : WaterSurface::All()) water = w;

  std::unordered_set<const Object*> seen;  // one blob per skeleton, however many parts it has
  for (SkinnedMeshRenderer* r : chars) {
    if (!r->castShadows || (r->material && r->material->transparent)) continue;
    const GpuMesh* g = meshes.Get(r->mesh);
    if (!g) continue;
    const Object* anchor = r->bones.empty() ? nullptr : r->bones[0].Get();
    Mat4 m = r->Obj().WorldMatrix();
    if (anchor) m = anchor->WorldMatrix() * (r->inverseBind.empty() ? Mat4{} : r->inverseBind[0]);
    if (!seen.insert(anchor ? anchor : r->GetObject()).second) continue;
    Vec3 lo, hi;
    WorldBox(m, g->boundsMin, g->boundsMax, &lo, &hi);
    Vec3 feet{(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f};
    float tall = hi.y - lo.y;
    if (tall <= 0.01f) continue;
    float groundY = feet.y;
    bool found = false;
    for (const GroundBox& b : ground) {
      if (feet.x < b.x0 || feet.x > b.x1 || feet.z < b.z0 || feet.z > b.z1) continue;
      if (b.top > feet.y + 0.3f) continue;  // above the feet: a wall, or the character's own part
      if (!found || b.top > groundY) groundY = b.top;
      found = true;
    }
    if (!found && water) {
      float wy = water->Obj().Position().y;
      if (feet.y < wy - 0.3f) continue;  // sunk under the water
      groundY = wy;
    }
    float height = std::max(0.0f, feet.y - groundY);
    float k = 1.0f - Clamp01(height / 4.0f);
    if (k <= 0) continue;
    GroundBlob blob;
    blob.centre = {feet.x, groundY + 0.02f, feet.z};
    blob.radius = std::clamp(tall * 0.3f, 0.2f, 2.0f) * (0.6f + 0.4f * k);
    blob.opacity = 0.5f * k;
    blob.layer = r->Obj().Layer();
    out->push_back(blob);
  }
}

}  // namespace sb
