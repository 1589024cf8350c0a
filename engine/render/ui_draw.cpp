#include "engine/render/ui_draw.h"

#include <algorithm>

#include "engine/core/core.h"

namespace sb {

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  cmds_.clear();
  clipStack_.clear();
}

UiDrawCmd& UiDrawList::CmdFor(uint32_t texture) {
  UiDrawCmd want;
  want.texture = texture;
  if (!clipStack_.empty()) {
    const UiDrawCmd& c = clipStack_.back();
    want.clip = true;
    want.clipX = c.clipX; want.clipY = c.clipY; want.clipW = c.clipW; want.clipH = c.clipH;
  }
  want.firstIndex = uint32_t(indices_.size());
  if (!cmds_.empty()) {
    UiDrawCmd& last = cmds_.back();
    bool same = last.texture == want.texture && last.clip == want.clip &&
                (!want.clip || (last.clipX == want.clipX && last.clipY == want.clipY &&
                                last.clipW == want.clipW && last.clipH == want.clipH));
    if (same) return last;
  }
  cmds_.push_back(want);
  return cmds_.back();
}

void UiDrawList::AddQuad(Vec2 mn, Vec2 mx, Vec2 uv0, Vec2 uv1, Color color, uint32_t texture) {
  Vec2 p[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
  Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  AddQuadPoints(p, uv, color, texture);
}

void UiDrawList::AddQuadPoints(const Vec2 p[4], const Vec2 uv[4], Color color, uint32_t texture) {
  UiDrawCmd& cmd = CmdFor(texture);
  uint32_t base = uint32_t(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], uv[i], color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  cmd.indexCount += 6;
}

void UiDrawList::AddTriangles(const UiVertex* verts, size_t count, uint32_t texture) {
  UiDrawCmd& cmd = CmdFor(texture);
  uint32_t base = uint32_t(vertices_.size());
  for (size_t i = 0; i < count; ++i) {
    vertices_.push_back(verts[i]);
    indices_.push_back(base + uint32_t(i));
  }
  cmd.indexCount += uint32_t(count);
}

void UiDrawList::PushClip(float x, float y, float w, float h) {
  UiDrawCmd c;
  c.clip = true;
  c.clipX = x; c.clipY = y; c.clipW = w; c.clipH = h;
  if (!clipStack_.empty()) {
    const UiDrawCmd& o = clipStack_.back();
    float x0 = std::max(x, o.clipX), y0 = std::max(y, o.clipY);
    float x1 = std::min(x + w, o.clipX + o.clipW), y1 = std::min(y + h, o.clipY + o.clipH);
    c.clipX = x0; c.clipY = y0; c.clipW = std::max(0.0f, x1 - x0); c.clipH = std::max(0.0f, y1 - y0);
  }
  clipStack_.push_back(c);
}

void UiDrawList::PopClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

UiDrawList& FrameUiDrawList(Engine& engine) { return engine.ModuleState<UiDrawList>(); }
UiDrawList& FrameUiDrawList() { return FrameUiDrawList(Engine::Current()); }

namespace {
struct Screen {
  Vec2 size = kDefaultScreenSize;
};
}  // namespace
Vec2 ScreenSize(const Engine& engine) {
  const Screen* s = engine.FindModuleState<Screen>();
  return s ? s->size : kDefaultScreenSize;
}
void SetScreenSize(Engine& engine, Vec2 size) { engine.ModuleState<Screen>().size = size; }
Vec2 ScreenSize() { return Engine::HasCurrent() ? ScreenSize(Engine::Current()) : kDefaultScreenSize; }
void SetScreenSize(Vec2 size) { SetScreenSize(Engine::Current(), size); }

}  // namespace sb
