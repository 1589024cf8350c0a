// A fresh engine with the UI installed and one canvas on a 540x960 window (canvas scale 0.5, so
// the canvas is exactly the 1080x1920 reference). Pointer helpers feed the real event queue.
#pragma once

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace sb {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    SetScreenSize({540, 960});
    Ui::Install(engine);
    canvas = UiBuild::CanvasRoot(engine, "Canvas");
  }
  ~UiTest() override {
    Ui::Uninstall();
    SetScreenSize({540, 960});
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  static void Pointer(InputEventKind k, Vec2 px, int id = 0) {
    InputEvent e;
    e.kind = k;
    e.position = px;
    e.pointerId = id;
    InputQueue::Push(e);
  }
  void Down(Vec2 px, int id = 0) { Pointer(InputEventKind::PointerDown, px, id); }
  void MoveTo(Vec2 px, int id = 0) { Pointer(InputEventKind::PointerMove, px, id); }
  void Up(Vec2 px, int id = 0) { Pointer(InputEventKind::PointerUp, px, id); }
  // A full click at a window point: down one frame, up the next.
  void Click(Vec2 px) {
    Down(px);
    Frame();
    Up(px);
    Frame();
  }
  // A plain raycast-target box (canvas units, anchored top-left).
  Image* Box(Object* parent, std::string name, Vec2 pos, Vec2 size) {
    return UiBuild::AddImage(parent, std::move(name), Sprite{}, Color::White(), {0, 0}, pos, size);
  }
  Button* ButtonAt(Object* parent, std::string name, Vec2 pos, Vec2 size, int* clicks) {
    Image* img = Box(parent, std::move(name), pos, size);
    Button* b = img->Obj().Add<Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }

  Engine engine;
  Object* canvas = nullptr;
};

// Bounding box of a run of vertices.
inline UiRect Bounds(const std::vector<UiVertex>& v, size_t first = 0, size_t count = size_t(-1)) {
  size_t end = std::min(v.size(), count == size_t(-1) ? v.size() : first + count);
  if (first >= end) return {};
  float x0 = v[first].pos.x, x1 = x0, y0 = v[first].pos.y, y1 = y0;
  for (size_t i = first; i < end; ++i) {
    x0 = std::min(x0, v[i].pos.x); x1 = std::max(x1, v[i].pos.x);
    y0 = std::min(y0, v[i].pos.y); y1 = std::max(y1, v[i].pos.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Area covered by the triangles of a draw list (indexed).
inline float TriangleArea(const UiDrawList& l) {
  float a = 0;
  const auto& v = l.Vertices();
  const auto& idx = l.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec2 p = v[idx[i]].pos, q = v[idx[i + 1]].pos, r = v[idx[i + 2]].pos;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
  }
  return a;
}

}  // namespace sb
