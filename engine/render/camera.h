// Cameras, lights and the scene's ambient, fog and sky: the components that decide how a scene
// is seen. Plain data components; the renderer reads them every frame.
//
// Conventions: y up, +z forward, left-handed (engine/core/math.h). A camera looks along its
// object's +z; a directional light shines along its object's +z.
#pragma once

#include <cstdint>

#include "engine/core/core.h"
#include "engine/render/ui_draw.h"

namespace sb {

enum class CameraClear {
  Sky,        // the scene's SkyDome when there is one, else the clear colour
  Color,      // clear colour and depth
  DepthOnly,  // keep what earlier cameras drew, clear depth (overlay cameras)
  Nothing,
};

// A perspective camera. Every enabled camera draws each frame, lowest `depth` first; a camera
// with a render target draws into its own texture before the screen cameras.
class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 55.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 400.0f;
  Color clearColor = Color::Hex(0x7ec8f0);
  CameraClear clear = CameraClear::Sky;
  float depth = 0.0f;
  uint32_t cullingMask = 0xffffffffu;  // bit i set: draws objects on layer i

  // Renders into a texture of this size instead of the window (an in-panel 3D model). Call
  // before the camera first draws; TargetTexture() is then valid at once, even headless, so a
  // UI picture can show it.
  void SetRenderTarget(int width, int height);
  bool HasRenderTarget() const { return targetWidth_ > 0; }
  TextureHandle TargetTexture() const;
  int TargetWidth() const { return targetWidth_; }
  int TargetHeight() const { return targetHeight_; }

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // Projects a world point into pixels of a view of `viewSize` (origin top-left). False when
  // the point is behind the camera. `depth` is the distance along the camera's forward axis.
  bool WorldToScreen(Vec3 world, Vec2 viewSize, Vec2* px, float* depth) const;
  // The ray through a pixel (origin top-left) of a view of `viewSize`.
  void ScreenPointToRay(Vec2 px, Vec2 viewSize, Vec3* origin, Vec3* direction) const;

  // The camera WorldToScreen uses: the enabled window camera (no render target) with the lowest
  // depth; null when there is none.
  static Camera* Main();
  // Every enabled camera, in no particular order.
  static const std::vector<Camera*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  mutable Transient<uint32_t> targetTexture_;  // a clone gets its own target
};

// The sun. The first enabled one lights the scene and casts the shadow map.
class DirectionalLight : public ComponentOf<DirectionalLight> {
 public:
  Color color = Color::Hex(0xfff4e0);
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.55f;   // 0 no darkening, 1 black
  float shadowDistance = 14.0f;   // half the width of the shadowed square around the view
  void OnEnable() override;
  void OnDisable() override;
  static DirectionalLight* Active();
};

// Hemisphere ambient (sky colour from above, ground colour from below) and distance fog.
class SceneAmbient : public ComponentOf<SceneAmbient> {
 public:
  Color skyColor = Color::Hex(0xbfe3ff);
  Color groundColor = Color::Hex(0x8a7f70);
  float intensity = 0.55f;
  bool fog = true;
  Color fogColor = Color::Hex(0xbfe6fb);
  float fogStart = 40.0f;
  float fogEnd = 160.0f;
  void OnEnable() override;
  void OnDisable() override;
  static SceneAmbient* Active();
};

// A gradient sky around the camera with soft clouds; `rotationSpeed` turns it (degrees a
// second of game time) so the clouds drift.
class SkyDome : public ComponentOf<SkyDome> {
 public:
  Color zenithColor = Color::Hex(0x3d9be9);
  Color horizonColor = Color::Hex(0xc4ecff);
  Color groundColor = Color::Hex(0x5fb7d9);  // below the horizon (seen past the water's edge)
  float cloudAmount = 0.45f;                  // 0 clear, 1 overcast
  Color cloudColor = Color::White();
  float rotationSpeed = 1.0f;
  float rotation = 0.0f;  // degrees, advanced by Update
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  static SkyDome* Active();
};

}  // namespace sb
