// UiRect layout: affine helpers, canvas scaling, rect transforms and the vertical list layout.
// Rects are computed on demand from the parent chain (UI trees are shallow), so a query right
// after a change in game code already sees it.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace sb {

Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.e = a * o.e + c * o.f + e;
  r.f = b * o.e + d * o.f + f;
  return r;
}

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return Affine2{0, 0, 0, 0, 0, 0};  // a collapsed rect maps nowhere
  float id = 1.0f / det;
  Affine2 r;
  r.a = d * id;
  r.b = -b * id;
  r.c = -c * id;
  r.d = a * id;
  r.e = -(r.a * e + r.c * f);
  r.f = -(r.b * e + r.d * f);
  return r;
}

Affine2 Affine2::Rotate(float deg) {
  float r = deg * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // y points down, so this turns clockwise on screen for positive angles.
  Affine2 m;
  m.a = cs;
  m.b = sn;
  m.c = -sn;
  m.d = cs;
  return m;
}

float Affine2::UniformScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

void UiDrawContext::Quad(const UiRect& r, Vec2 uv0, Vec2 uv1, Color c, uint32_t tex) const {
  Vec2 p[4] = {toWindow.Apply({r.x, r.y}), toWindow.Apply({r.x + r.w, r.y}),
               toWindow.Apply({r.x + r.w, r.y + r.h}), toWindow.Apply({r.x, r.y + r.h})};
  Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  list->AddQuadPoints(p, uv, c, tex);
}

Color Graphic::DrawColor(float alpha) const {
  Color c = color * stateTint;
  c.a *= alpha;
  return c;
}

// ---- canvas ------------------------------------------------------------------------------------

namespace {
float ScaleFor(CanvasScaleMode mode, Vec2 ref, float match, Vec2 screen = ScreenSize()) {
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
  float sx = screen.x / ref.x, sy = screen.y / ref.y;
  switch (mode) {
    case CanvasScaleMode::Expand: return std::min(sx, sy);
    case CanvasScaleMode::MatchWidthOrHeight: {
      float m = Clamp01(match);
      return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
    }
    case CanvasScaleMode::ConstantPixelSize: return 1;
  }
  return 1;
}
}  // namespace

namespace {
// The strip at the window's bottom edge kept clear, one for each engine as its window is.
struct ReservedStrip {
  float pixels = 0;
};

// The part of the window the canvas lays out in: all of it, or the part above the reserved strip
// (never less than a quarter of the window, whatever strip is asked for). The canvas scales to
// that part as it would to a window of that size, so a layout made for the reference still fits.
Vec2 CanvasArea(const Canvas& c) {
  const Engine& engine = c.Obj().GetEngine();
  Vec2 screen = ScreenSize(engine);
  if (c.clearOfReservedBottom) screen.y -= std::min(Canvas::ReservedBottom(engine), screen.y * 0.75f);
  return screen;
}
}  // namespace

void Canvas::SetReservedBottom(Engine& engine, float pixels) {
  engine.ModuleState<ReservedStrip>().pixels = std::max(0.0f, pixels);
}
float Canvas::ReservedBottom(const Engine& engine) {
  const ReservedStrip* s = engine.FindModuleState<ReservedStrip>();
  return s ? s->pixels : 0.0f;
}

float Canvas::Scale() const { return ScaleFor(scaleMode, referenceResolution, matchWidthOrHeight, CanvasArea(*this)); }
Vec2 Canvas::Size() const { return CanvasArea(*this) / Scale(); }

// ---- rect transform ------------------------------------------------------------------------------

namespace {

// The nearest ancestor that lays this one out: a RectTransform, or a Canvas (returned in `canvas`).
RectTransform* ParentRt(const Object* o, Canvas** canvas) {
  *canvas = nullptr;
  for (Object* p = o->Parent(); p; p = p->Parent()) {
    if (Canvas* c = p->Get<Canvas>()) {
      *canvas = c;
      return nullptr;
    }
    if (RectTransform* rt = p->Get<RectTransform>()) return rt;
  }
  return nullptr;
}

float DefaultScale() { return ScaleFor(CanvasScaleMode::Expand, {1080, 1920}, 0.5f); }

}  // namespace

Affine2 UiLocalMatrix(const RectTransform& rt, const UiRect& r, bool feedback) {
  const Object& o = rt.Obj();
  Vec3 lp = o.LocalPosition();
  Vec3 ls = o.LocalScale();
  Vec2 pv{r.x + rt.pivot.x * r.w, r.y + rt.pivot.y * r.h};
  Affine2 m = Affine2::Translate({pv.x + lp.x, pv.y + lp.y});
  Quat q = o.LocalRotation();
  if (q.x != 0 || q.y != 0 || q.z != 0) {
    float z = q.EulerAngles().z;
    if (z != 0) m = m * Affine2::Rotate(z);
  }
  float fb = feedback ? rt.feedbackScale : 1.0f;
  if (ls.x != 1 || ls.y != 1 || fb != 1) m = m * Affine2::Scale({ls.x * fb, ls.y * fb});
  return m * Affine2::Translate({-pv.x, -pv.y});
}

void RectTransform::Place(Vec2 anchor, Vec2 pos, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = pos;
  sizeDelta = size;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
  sizeDelta = {-(left + right), -(top + bottom)};
}

void RectTransform::SetSize(Vec2 size) {
  UiRect p = ParentRect();
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * p.w, size.y - (anchorMax.y - anchorMin.y) * p.h};
}

Canvas* RectTransform::GetCanvas() const {
  if (Canvas* c = Obj().Get<Canvas>()) return c;
  return Obj().GetInParent<Canvas>();
}

UiRect RectTransform::ParentRect() const {
  Canvas* canvas = nullptr;
  RectTransform* p = ParentRt(&Obj(), &canvas);
  if (p) return p->LocalRect();
  if (canvas) {
    Vec2 s = canvas->Size();
    return {0, 0, s.x, s.y};
  }
  Vec2 s = ScreenSize(Obj().GetEngine()) / DefaultScale();
  return {0, 0, s.x, s.y};
}

UiRect RectTransform::LocalRect() const {
  if (Canvas* c = Obj().Get<Canvas>()) {
    Vec2 s = c->Size();
    return {0, 0, s.x, s.y};
  }
  return UiRectIn(*this, ParentRect());
}

UiRect UiRectIn(const RectTransform& rt, const UiRect& p) {
  const Vec2 anchorMin = rt.anchorMin, anchorMax = rt.anchorMax, pivot = rt.pivot;
  const Vec2 sizeDelta = rt.sizeDelta, anchoredPosition = rt.anchoredPosition;
  float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  float w = (ax1 - ax0) + sizeDelta.x;
  float h = (ay1 - ay0) + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

UiRect RectTransform::CanvasRect() const {
  UiRect r = LocalRect();
  for (const Object* o = &Obj(); o; o = o->Parent()) {
    if (o->Get<Canvas>()) break;
    if (o->Get<RectTransform>()) {
      r.x += o->LocalPosition().x;
      r.y += o->LocalPosition().y;
    }
  }
  return r;
}

Affine2 RectTransform::ToWindow() const {
  if (Canvas* c = Obj().Get<Canvas>()) return Affine2::Scale({c->Scale(), c->Scale()});
  Canvas* canvas = nullptr;
  RectTransform* p = ParentRt(&Obj(), &canvas);
  Affine2 parent;
  if (p) parent = p->ToWindow();
  else {
    float s = canvas ? canvas->Scale() : DefaultScale();
    parent = Affine2::Scale({s, s});
  }
  return parent * UiLocalMatrix(*this, LocalRect());
}

UiRect RectTransform::WindowRect() const {
  UiRect r = LocalRect();
  Affine2 m = ToWindow();
  Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
               m.Apply({r.x, r.y + r.h})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::WindowPosition() const {
  UiRect r = LocalRect();
  return ToWindow().Apply({r.x + pivot.x * r.w, r.y + pivot.y * r.h});
}

void RectTransform::SetWindowPosition(Vec2 px) {
  Canvas* canvas = nullptr;
  RectTransform* p = ParentRt(&Obj(), &canvas);
  Affine2 parent;
  if (p) parent = p->ToWindow();
  else {
    float s = canvas ? canvas->Scale() : DefaultScale();
    parent = Affine2::Scale({s, s});
  }
  Vec2 q = parent.Inverse().Apply(px);
  UiRect r = LocalRect();
  Vec2 pv{r.x + pivot.x * r.w, r.y + pivot.y * r.h};
  Vec3 lp = Obj().LocalPosition();
  Obj().SetLocalPosition({q.x - pv.x, q.y - pv.y, lp.z});
}

bool RectTransform::ContainsWindowPoint(Vec2 px) const {
  Affine2 inv = ToWindow().Inverse();
  if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return false;
  return LocalRect().Contains(inv.Apply(px));
}

// ---- list layouts ---------------------------------------------------------------------------------
// Both lists stack their shown children along one axis (0 = x, 1 = y) and place them across the
// other: stretched between the paddings, or aligned at 0 (start), 0.5 (middle) or 1 (end).

namespace {

float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

template <class Fn>
void ForEachListed(const Object& list, Fn fn) {
  for (Object* ch : list.Children()) {
    if (!ch->ActiveSelf() || ch->IsDestroying()) continue;
    if (RectTransform* rt = ch->Get<RectTransform>()) fn(*rt);
  }
}

float ContentAlong(const Object& list, int axis, float padStart, float padEnd, float spacing) {
  float size = padStart + padEnd;
  int n = 0;
  ForEachListed(list, [&](RectTransform& rt) {
    size += Along(rt.sizeDelta, axis);
    ++n;
  });
  if (n > 1) size += spacing * float(n - 1);
  return size;
}

struct ListPlacement {
  int axis;            // the stacking axis
  float padStart;      // padding before the first child along the axis
  float spacing;
  bool stretchAcross;  // children fill the other axis between the paddings
  float alignAcross;   // otherwise: 0 start, 0.5 middle, 1 end
  float crossPadStart, crossPadEnd;
};

void StackChildren(const Object& list, const ListPlacement& p) {
  const int across = 1 - p.axis;
  float at = p.padStart;
  ForEachListed(list, [&](RectTransform& rt) {
    Along(rt.anchorMin, p.axis) = Along(rt.anchorMax, p.axis) = 0;
    Along(rt.pivot, p.axis) = 0;
    Along(rt.anchoredPosition, p.axis) = at;
    float& pos = Along(rt.anchoredPosition, across);
    if (p.stretchAcross) {
      Along(rt.anchorMin, across) = 0;
      Along(rt.anchorMax, across) = 1;
      Along(rt.pivot, across) = 0.5f;
      Along(rt.sizeDelta, across) = -(p.crossPadStart + p.crossPadEnd);
      pos = (p.crossPadStart - p.crossPadEnd) * 0.5f;
    } else {
      Along(rt.anchorMin, across) = Along(rt.anchorMax, across) = Along(rt.pivot, across) = p.alignAcross;
      pos = p.alignAcross == 0.0f   ? p.crossPadStart
            : p.alignAcross == 1.0f ? -p.crossPadEnd
                                    : (p.crossPadStart - p.crossPadEnd) * 0.5f;
    }
    at += Along(rt.sizeDelta, p.axis) + p.spacing;
  });
}

// The list's own size along its axis follows its content (size delta measured against the
// stretch its anchors already give it).
void FitAlong(RectTransform& self, int axis, float content) {
  UiRect parent = self.ParentRect();
  float stretch = (Along(self.anchorMax, axis) - Along(self.anchorMin, axis)) * (axis == 0 ? parent.w : parent.h);
  Along(self.sizeDelta, axis) = content - stretch;
}

}  // namespace

float VerticalLayout::ContentHeight() const { return ContentAlong(Obj(), 1, padTop, padBottom, spacing); }

void VerticalLayout::Arrange() {
  RectTransform* self = Get<RectTransform>();
  if (!self) return;
  if (fitContentHeight) FitAlong(*self, 1, ContentHeight());
  float align = childAlignment == HAlign::Left ? 0.0f : childAlignment == HAlign::Right ? 1.0f : 0.5f;
  StackChildren(Obj(), {1, padTop, spacing, controlChildWidth, align, padLeft, padRight});
}

float HorizontalLayout::ContentWidth() const { return ContentAlong(Obj(), 0, padLeft, padRight, spacing); }

void HorizontalLayout::Arrange() {
  RectTransform* self = Get<RectTransform>();
  if (!self) return;
  if (fitContentWidth) FitAlong(*self, 0, ContentWidth());
  float align = childAlignment == VAlign::Top ? 0.0f : childAlignment == VAlign::Bottom ? 1.0f : 0.5f;
  StackChildren(Obj(), {0, padLeft, spacing, controlChildHeight, align, padTop, padBottom});
}

}  // namespace sb
