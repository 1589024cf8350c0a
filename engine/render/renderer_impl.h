// The renderer's state, shared by window.cpp (SDL window, context, events) and frame.cpp
// (drawing). Private to engine/render.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/render.h"
#include "engine/render/render_internal.h"

typedef void* SDL_GLContext;

namespace sb {

// Uniform locations of one program (missing ones are -1 and ignored by GL).
struct Program {
  GLuint id = 0;
  std::map<std::string, GLint, std::less<>> loc;
  GLint operator[](const char* name) {
    auto it = loc.find(name);
    if (it != loc.end()) return it->second;
    GLint l = id ? gl::glGetUniformLocation(id, name) : -1;
    loc.emplace(name, l);
    return l;
  }
};

// One vertex of the world-space quads of particles, lines and sprites.
struct FxVertex {
  float pos[3];
  float uv[2];
  uint8_t color[4];
};

// The pieces of one frame, defined beside the passes in frame.cpp.
struct FrameScene;
struct CameraView;
struct MeshItem;

struct Renderer::Impl {
  RenderConfig config;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool ready = false;
  // A window opens hidden and shows as its first frame is drawn, so the first thing the player
  // sees is that frame (the splash), not an empty black window while the game starts up.
  bool windowShown = false;
  bool skipDrawing = false;  // SkipDrawing()
  bool quitRequested = false;
  int width = 0, height = 0;
  std::string device;

  Renderer* self = nullptr;  // the renderer this is the state of
  bool ownsVideo = false;    // this renderer started SDL's video subsystem and quits it
  Engine* engine = nullptr;
  int renderHook = 0, inputHook = 0;

  // The mesh and water programs, as level 0 draws them and in the cheap rungs' variant
  // (CHEAP_SHADING: the sun worked out per vertex, one shadow tap, a plainer water surface).
  // The cheap set is built the first time a rung asks for it (complete once its last program is).
  struct Shading { Program lit, litSkinned, water, waterShadowed; };
  Shading fullShading, cheapShading;
  bool cheapShadingFailed = false;  // its programs would not build: the full ones stay
  Shading& Shade() { return cheap && cheapShading.waterShadowed.id ? cheapShading : fullShading; }
  bool MakeShading(Shading& s, const char* defines, std::string* error);
  Program depth, depthSkinned, sky, fx, ui;
  GLuint whiteTex = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  Mat4 shadowVP;          // the matrix the current map was drawn with
  bool shadowValid = false;
  uint64_t shadowFrame = 0;  // frames drawn since the map was
  GLuint boneTex = 0;
  int boneRows = 0;
  GLuint skyVao = 0, skyVbo = 0;
  GLuint fxVao = 0, fxVbo = 0;
  GLuint instVbo = 0;  // per-instance data of static meshes, refilled for each pass
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  struct RenderTarget { GLuint fbo = 0, depth = 0, color = 0; int w = 0, h = 0; };
  std::map<uint32_t, RenderTarget> targets;  // by texture id
  // The scaled-down scene buffer when renderScale < 1.
  float renderScale = 1;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneW = 0, sceneH = 0;
  bool BindSceneBuffer(int* w, int* h);
  // Adaptive quality: the device's ladder, the governor and what the current level asks for.
  std::vector<QualityStep> ladder;
  QualityGovernor governor;
  int startLevel = 0;         // the level configured at start
  bool adapts = false;        // a window whose level follows the frame time
  bool software = false;      // a software rasteriser (llvmpipe and the like)
  int shadowInterval = 1;     // the current level's shadow redraw interval
  bool shadowMapOn = true;    // false: the current level uses blob shadows
  bool simpleCasters = false; // the current level casts shadows with the low-detail stand-ins
  bool lowDetail = false;     // ... and draws them for meshes small on screen
  bool cheap = false;         // the current level shades with the cheap programs
  double swapWaitMs = 0;      // how long the last Present waited in the swap
  bool drewScene = false;     // the last frame drew a 3D scene into the window
  void ApplyQuality();
  void ShareScreenSize();  // the window size to the engine it draws for
  void FeedGovernor(float frameSeconds);
  MeshCache meshes;
  std::map<std::pair<int, int>, std::shared_ptr<const MeshData>> waterGrids;

  std::string screenshotPath;
  bool screenshotOk = false;
  bool frameDrawn = false;  // the engine's current frame has been drawn (drawWhenRead)
  void DrawIfRead();
  bool reportedGlError = false;
  RenderStats stats;

  // event pump state
  std::map<int64_t, int> fingers;  // SDL finger id -> pointer id (1+)
  std::map<int32_t, void*> controllers;  // instance id -> SDL_GameController*

  bool CreateResources(std::string* error);
  void DestroyResources();
  // One frame, as a sequence of the passes below (frame.cpp).
  void Draw(Engine& engine);
  void ReleaseUnused();
  void GatherScene(FrameScene& f);
  void GatherSkinned(FrameScene& f);
  void UploadBones(std::vector<float>& bones);
  void DrawShadowMap(FrameScene& f);
  void BindFrameTextures(const FrameScene& f);
  bool BeginCamera(FrameScene& f, Camera& cam, CameraView& v);
  void GatherMeshes(const FrameScene& f, CameraView& v);
  void GatherEffects(const FrameScene& f, CameraView& v);
  void PrepareInstances(CameraView& v);
  void DrawOpaque(const FrameScene& f, const CameraView& v);
  void DrawWater(Engine& engine, const FrameScene& f, const CameraView& v);
  void DrawSky(const FrameScene& f, const CameraView& v);
  void DrawTransparent(const FrameScene& f, const CameraView& v);
  void DrawEffects(const CameraView& v);
  void ShowScene(const FrameScene& f);
  void DrawUi(Engine& engine);
  void ReportGlError(Engine& engine);
  // Helpers of the mesh passes.
  void SceneUniforms(Program& p, const FrameScene& f, const CameraView& v);
  void MeshLook(Program& p, const MeshItem& it);
  void DrawStatic(const MeshItem& it, size_t instance, size_t count);
  void DrawSkinned(const MeshItem& it);
  // Counts triangles handed to a software rasteriser and flushes once enough are binned.
  static constexpr int kFlushTriangles = 20000;
  int unflushedTriangles = 0;
  void BoundBinning(int triangles);
  void TakeScreenshot();
};

}  // namespace sb
