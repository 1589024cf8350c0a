// The renderer's promise to the rest of the game.
//
// A window (SDL2 + OpenGL 3.3 core, shaders kept to what GLSL ES 3.0 also accepts) or an
// offscreen surface with no display at all; every frame it draws the enabled cameras of the
// scene (meshes, skinned meshes, water, sky, shadows, particles, lines, world sprites) and then
// the UI draw list. It also turns the window's events into sb::InputEvent on the InputQueue.
//
// Game code includes this header alone, which brings the components (camera.h, renderers.h,
// effects.h), the mesh generators (primitives.h) and the UI draw list; it never sees SDL or GL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/mesh_data.h"
#include "engine/render/primitives.h"
#include "engine/render/quality.h"
#include "engine/render/renderers.h"
#include "engine/render/ui_draw.h"

namespace sb {

struct RenderConfig {
  int width = 540;
  int height = 960;
  std::string title = "Splash Brawl";
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  // No visible window: draws into an offscreen surface (SDL's offscreen video driver, which
  // needs no X server). Screenshots, tests and benchmarks use it.
  bool offscreen = false;
  // A GLES 3.0 context instead of GL 3.3 core (what phones and browsers offer).
  bool gles = false;
  // Shadow map size in texels: -1 picks for the device (1024 on a GPU, 512 on a software
  // rasteriser, where drawing the map is a large share of the frame); 0 turns shadows off.
  int shadowMapSize = -1;
  // Redraw the shadow map every this many frames (moving casters' shadows trail by at most that
  // many frames). 0 picks for the device: 2 on a software rasteriser, 1 on a GPU.
  int shadowInterval = 0;
  // The installed render hook draws only frames that a screenshot waits for (headless runs
  // that want one picture without paying for every frame).
  bool drawOnlyForScreenshots = false;
  // Screen tests: the installed render hook draws nothing, and ReadPixels or SaveScreenshot first
  // draws the frame as it stands (the scene now, the UI lists of the last frame), so a test that
  // plays a minute to take a few pictures draws a few frames instead of thousands.
  bool drawWhenRead = false;
  // The 3D scene is drawn at this fraction of the window's pixels and scaled up; the UI always
  // draws at full resolution. 0 picks for the device: 0.75 on a software rasteriser (llvmpipe),
  // 1 on a real GPU.
  float renderScale = 0.0f;
  // In a window the renderer watches the frame time and steps the scene's quality down while
  // frames run over budget, and back up when there is clear headroom (see quality.h). Offscreen
  // and screenshot-only renderers never adapt, so their pictures stay the same from run to run.
  bool adaptiveQuality = true;
  // The level drawn at first: 0 is the device's full quality (the picks above), each further
  // level is cheaper. Offscreen, or with adaptiveQuality off, it stays there. The environment
  // variable SB_RENDER_QUALITY overrides both: a number pins that level, "auto" adapts.
  int qualityLevel = 0;
  // What one frame may take, in milliseconds; 0 = one refresh of the display, at most 60 Hz.
  double frameBudgetMs = 0;
};

// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int particles = 0;
  double prepareMs = 0;  // our CPU work: gathering, sorting, building vertex data
  double submitMs = 0;   // issuing GL calls (llvmpipe does part of its work here)
  double totalMs = 0;    // the whole frame including waiting for the GPU when measured
  float renderScale = 1;  // the scale the scene was drawn at
  int qualityLevel = 0;   // the rung of the quality ladder the frame was drawn at
  int qualityLevels = 1;  // how many rungs this device's ladder has
  bool cheapShading = false;  // meshes and water were shaded with the cheap rungs' programs
  bool adaptive = false;  // whether the level follows the frame time
  double frameAverageMs = 0;  // the governor's moving average (0 until it has a second of frames)
};

// What the renderer holds alive now: our own count of GL objects and of the bytes behind them
// (the GL side as the driver must store it, the CPU side as we keep it), for memory runs.
struct RenderMemory {
  int textures = 0;             // entries of the texture table (UI, sprites, effects, materials)
  int64_t textureCpuBytes = 0;  // their images kept on the CPU side
  int glTextures = 0;           // of those, uploaded to GL
  int64_t glTextureBytes = 0;   // their GL storage, mip chains included
  int meshes = 0;               // uploaded meshes
  int64_t meshBytes = 0;        // their vertex and index buffers
  int renderTargets = 0;        // camera render targets (framebuffers)
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Opens the window (or offscreen surface) and the GL context. With no display and no
  // offscreen request it fails with a plain sentence in `error`.
  bool Init(const RenderConfig& config, std::string* error);
  void Shutdown();
  bool Ready() const;

  // Registers a Phase::Render hook on `engine` that draws every frame and presents it.
  void Install(Engine& engine);
  // Registers a Phase::Input hook that calls PumpEvents (register it before the input layer's
  // own hook so events arrive the frame they happen).
  void InstallEventPump(Engine& engine);
  void Uninstall();

  // Draws one frame now: cameras by depth, then the UI draw list (which is then cleared).
  void RenderFrame(Engine& engine);
  // Shows the drawn frame (swaps buffers).
  void Present();
  // Waits until the GPU has finished the frame (benchmarks).
  void Finish();

  // While set, the renderer's hook draws nothing (the frame's UI is dropped): a page that runs
  // several game frames per browser frame draws only the last.
  void SkipDrawing(bool skip);

  // A window opens hidden and shows with the first frame the renderer's hook draws, so it never
  // sits empty on screen while the game starts. Always false offscreen.
  bool WindowShown() const;
  // Writes a PNG of the next rendered frame. The result is logged; LastScreenshotOk tells it.
  void RequestScreenshot(std::string path);
  bool LastScreenshotOk() const;
  // Writes a PNG of what was last drawn, now.
  bool SaveScreenshot(const std::string& path, std::string* error);
  // Reads back pixels of the last drawn frame, window coordinates (origin top-left), RGBA8.
  bool ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>* rgba);
  // Reads back a camera's render-target texture (rows top to bottom).
  bool ReadTexture(TextureHandle tex, ImageData* out);

  // Translates pending window events into InputEvents on the InputQueue. Returns false once
  // the window was asked to close.
  bool PumpEvents();
  void StartTextInput();
  void StopTextInput();

  // Holds the quality level at `level` (clamped to the ladder); -1 hands it back to the
  // governor, where the renderer adapts at all.
  void SetQualityLevel(int level);
  // The quality ladder of this device (level 0 first).
  const std::vector<QualityStep>& QualityLevels() const;

  Vec2 Size() const;
  const RenderStats& Stats() const;
  RenderMemory Memory() const;
  // Which GL the context is ("4.5 (Core Profile) Mesa 22.3.6", renderer name).
  std::string DeviceDescription() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The renderer installed on the current engine, if any (text input requests and the like reach
// it through here).
Renderer* ActiveRenderer();

// Builds a small scene that shows what the renderer does: an island of toy-like lit objects
// in moving water under a turning sky, a camera, a light, particles, rings and a line.
void BuildRenderDemo(Engine& engine);

}  // namespace sb
