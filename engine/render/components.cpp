// Camera maths, the enabled-component lists and WorldToScreen through the main camera.
#include <algorithm>
#include <cmath>

#include "engine/render/effects.h"
#include "engine/render/registry.h"
#include "engine/render/render_internal.h"
#include "engine/render/renderers.h"

namespace sb {

// ---- camera ----------------------------------------------------------------------------------

void Camera::SetRenderTarget(int width, int height) {
  // A rejected size leaves the current target and its texture as they were. Letting zero through
  // would also make HasRenderTarget() false, since it tests only the width.
  if (width <= 0 || height <= 0) {
    LogWarn("render", "render target size ", width, "x", height, " ignored");
    return;
  }
  // Asking for the same size again keeps the texture, so handles already given out stay valid. A
  // new size releases it here, while the width and height members still describe the old texture.
  if (targetTexture_.value && (width != targetWidth_ || height != targetHeight_)) {
    TextureHandle old{targetTexture_.value, targetWidth_, targetHeight_};
    Textures::Release(old);
    targetTexture_.value = 0;
  }
  targetWidth_ = width;
  targetHeight_ = height;
}

// The texture is made on the first call and reused until a resize or OnDestroy clears the id,
// which is why this const method can write the mutable member.
TextureHandle Camera::TargetTexture() const {
  if (!HasRenderTarget()) return {};
  if (!targetTexture_.value) targetTexture_.value = CreateRenderTargetTexture(targetWidth_, targetHeight_);
  return TextureHandle{targetTexture_.value, targetWidth_, targetHeight_};
}

Mat4 Camera::ViewMatrix() const { return Mat4::View(Obj().Position(), Obj().Rotation()); }

// Out-of-range fields are bent into a usable projection: near 0.3 with far 0.1 gives far 0.31, and
// an aspect of zero or less becomes 1.
Mat4 Camera::ProjectionMatrix(float aspect) const {
  float n = std::max(0.001f, nearClip);
  float f = std::max(n + 0.01f, farClip);
  return Mat4::Perspective(Clamp(fieldOfView, 1.0f, 170.0f), aspect > 0 ? aspect : 1.0f, n, f);
}

// Undoing the camera's rotation on the offset gives camera space, where z is the depth. The depth
// is written even when the result is false; px is not.
bool Camera::WorldToScreen(Vec3 world, Vec2 viewSize, Vec2* px, float* depthOut) const {
  Vec3 local = Obj().Rotation().Inverse() * (world - Obj().Position());
  if (depthOut) *depthOut = local.z;
  // This guards the divisions by z below. It is not the near plane, so a point closer than
  // nearClip still projects.
  if (local.z <= 1e-4f) return false;
  float aspect = viewSize.y > 0 ? viewSize.x / viewSize.y : 1.0f;
  // With a 90 degree field of view t is 1, so local (1, 1, 2) in a 200x100 view gives ndc (0.25,
  // 0.5) and pixel (125, 25).
  float t = 1.0f / std::tan(Clamp(fieldOfView, 1.0f, 170.0f) * kDeg2Rad * 0.5f);
  float ndcX = local.x * t / aspect / local.z;
  float ndcY = local.y * t / local.z;
  if (px) *px = {(ndcX * 0.5f + 0.5f) * viewSize.x, (0.5f - ndcY * 0.5f) * viewSize.y};
  return true;
}

// The inverse of WorldToScreen, so both must keep the same field of view clamp and aspect
// fallback. Pixel (125, 25) in that 200x100 view gives local (0.5, 0.5, 1), the same direction as
// (1, 1, 2).
void Camera::ScreenPointToRay(Vec2 px, Vec2 viewSize, Vec3* origin, Vec3* direction) const {
  float aspect = viewSize.y > 0 ? viewSize.x / viewSize.y : 1.0f;
  float t = std::tan(Clamp(fieldOfView, 1.0f, 170.0f) * kDeg2Rad * 0.5f);
  float ndcX = viewSize.x > 0 ? px.x / viewSize.x * 2.0f - 1.0f : 0.0f;
  float ndcY = viewSize.y > 0 ? 1.0f - px.y / viewSize.y * 2.0f : 0.0f;
  Vec3 local{ndcX * t * aspect, ndcY * t, 1.0f};
  if (origin) *origin = Obj().Position();
  if (direction) *direction = (Obj().Rotation() * local).Normalized();
}

// On equal depths the strict comparison keeps the camera that comes first in the enabled list.
Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : EnabledList<Camera>())
    if (!c->HasRenderTarget() && (!best || c->depth < best->depth)) best = c;
  return best;
}

const std::vector<Camera*>& Camera::All() { return EnabledList<Camera>(); }
void Camera::OnEnable() { AddEnabled(this); }
void Camera::OnDisable() { RemoveEnabled(this); }
// Disabling keeps the texture; only destruction or a resize releases it.
void Camera::OnDestroy() {
  if (targetTexture_.value) {
    TextureHandle t{targetTexture_.value, targetWidth_, targetHeight_};
    Textures::Release(t);  // the renderer drops the matching framebuffer on its next sweep
    targetTexture_.value = 0;
  }
}

// Without a main camera neither output is written.
bool WorldToScreen(Vec3 world, Vec2* windowPx, float* depth) {
  Camera* cam = Camera::Main();
  if (!cam) return false;
  return cam->WorldToScreen(world, ScreenSize(), windowPx, depth);
}

// ---- lights, ambient, sky ----------------------------------------------------------------------

void DirectionalLight::OnEnable() { AddEnabled(this); }
void DirectionalLight::OnDisable() { RemoveEnabled(this); }
// With no enabled light the frame keeps its default sun direction and colour and draws no shadow
// map.
DirectionalLight* DirectionalLight::Active() {
  auto& v = EnabledList<DirectionalLight>();
  return v.empty() ? nullptr : v.front();
}

void SceneAmbient::OnEnable() { AddEnabled(this); }
void SceneAmbient::OnDisable() { RemoveEnabled(this); }
SceneAmbient* SceneAmbient::Active() {
  auto& v = EnabledList<SceneAmbient>();
  return v.empty() ? nullptr : v.front();
}

// Wrapping keeps the angle small, so per-frame steps do not lose float precision over a long run.
void SkyDome::Update() { rotation = WrapDegrees(rotation + rotationSpeed * GameTime().deltaTime); }
void SkyDome::OnEnable() { AddEnabled(this); }
void SkyDome::OnDisable() { RemoveEnabled(this); }
// On null, a camera set to clear with Sky falls back to its own clearColor.
SkyDome* SkyDome::Active() {
  auto& v = EnabledList<SkyDome>();
  return v.empty() ? nullptr : v.front();
}

// ---- mesh renderers and effects ----------------------------------------------------------------

void MeshRenderer::OnEnable() { AddEnabled(this); }
void MeshRenderer::OnDisable() { RemoveEnabled(this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return EnabledList<MeshRenderer>(); }
void SkinnedMeshRenderer::OnEnable() { AddEnabled(this); }
void SkinnedMeshRenderer::OnDisable() { RemoveEnabled(this); }
const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::All() { return EnabledList<SkinnedMeshRenderer>(); }

void WaterSurface::OnEnable() { AddEnabled(this); }
void WaterSurface::OnDisable() { RemoveEnabled(this); }
const std::vector<WaterSurface*>& WaterSurface::All() { return EnabledList<WaterSurface>(); }
void LineRenderer::OnEnable() { AddEnabled(this); }
void LineRenderer::OnDisable() { RemoveEnabled(this); }
const std::vector<LineRenderer*>& LineRenderer::All() { return EnabledList<LineRenderer>(); }
void BlobShadow::OnEnable() { AddEnabled(this); }
void BlobShadow::OnDisable() { RemoveEnabled(this); }
const std::vector<BlobShadow*>& BlobShadow::All() { return EnabledList<BlobShadow>(); }
void WorldSprite::OnEnable() { AddEnabled(this); }
void WorldSprite::OnDisable() { RemoveEnabled(this); }
// Flat sprites with equal sortOrder draw in this list's order, because the effect batches are
// sorted stably.
const std::vector<WorldSprite*>& WorldSprite::All() { return EnabledList<WorldSprite>(); }

}  // namespace sb
