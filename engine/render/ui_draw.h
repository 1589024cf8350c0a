// The seam between the UI layer (engine/ui) and the renderer (engine/render).
//
// The UI builds one draw list a frame in window pixels (origin top-left, y down); the renderer
// draws it over the 3D frame. Textures are created through here too. Everything works headless:
// with no GL context textures still get ids and sizes, and the draw list is built but not drawn,
// so layout and hit testing are testable without a GPU.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/mesh_data.h"

namespace sb {

struct TextureHandle {
  uint32_t id = 0;
  int width = 0;
  int height = 0;
  explicit operator bool() const { return id != 0; }
};

class Textures {
 public:
  static TextureHandle Create(const ImageData& image, bool smooth = true);
  // A texture of the given size whose picture `draw` makes only when it is first needed (first
  // upload to a context, or Image): pictures that take long to draw and that many runs never
  // show cost nothing until then. The picture is kept once drawn (by GL once uploaded).
  static TextureHandle CreateOnFirstUse(int width, int height, std::function<ImageData()> draw, bool smooth = true);
  // The texture's picture (drawn now if it waits for first use); null for unknown ids and render
  // targets.
  static const ImageData* Image(const TextureHandle& tex);
  static void Update(TextureHandle& tex, ImageData image);  // a picture handed over is moved in
  static void Release(TextureHandle& tex);
};

struct UiVertex {
  Vec2 pos;  // window pixels
  Vec2 uv;
  Color color;
};

struct UiDrawCmd {
  uint32_t texture = 0;  // 0 = plain white
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clip = false;
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // window pixels
};

class UiDrawList {
 public:
  void Clear();
  void AddQuad(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, Color color, uint32_t texture);
  // Four corners in order top-left, top-right, bottom-right, bottom-left (rotated quads).
  void AddQuadPoints(const Vec2 p[4], const Vec2 uv[4], Color color, uint32_t texture);
  void AddTriangles(const UiVertex* verts, size_t count, uint32_t texture);  // count % 3 == 0
  // Clip rectangles nest by intersection.
  void PushClip(float x, float y, float w, float h);
  void PopClip();
  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<UiDrawCmd>& Commands() const { return cmds_; }

 private:
  UiDrawCmd& CmdFor(uint32_t texture);
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawCmd> cmds_;
  std::vector<UiDrawCmd> clipStack_;
};

class Engine;

// The list the renderer draws at the end of this frame: one for each engine, gone with it. The
// form without an engine is the current engine's.
UiDrawList& FrameUiDrawList(Engine& engine);
UiDrawList& FrameUiDrawList();

// Window (or offscreen target) size in pixels, one for each engine: its renderer sets it, and
// headless runs report the configured size (540x960 until set). The forms without an engine are
// the current engine's.
constexpr Vec2 kDefaultScreenSize{540, 960};
Vec2 ScreenSize(const Engine& engine);
void SetScreenSize(Engine& engine, Vec2 size);
Vec2 ScreenSize();
void SetScreenSize(Vec2 size);

// Projects a world point through the main camera. Returns false when behind the camera or when
// there is no camera. `depth` is the distance along the camera's forward axis.
bool WorldToScreen(Vec3 world, Vec2* windowPx, float* depth);

// Asks the window for typed text (an input field has focus) or stops asking. Typed text arrives
// as InputEventKind::TextInput. Harmless with no window.
void StartTextInput();
void StopTextInput();

}  // namespace sb
