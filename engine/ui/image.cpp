// Images: plain, 9-sliced (rounded panels keep their corners at any size) and filled (progress
// bars and radial timers), plus raw texture pictures.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

namespace sb {
namespace {

Vec2 UvAt(const Sprite& s, const Rect& r, Vec2 p) {
  float tx = r.w != 0 ? (p.x - r.x) / r.w : 0;
  float ty = r.h != 0 ? (p.y - r.y) / r.h : 0;
  return {s.uvMin.x + (s.uvMax.x - s.uvMin.x) * tx, s.uvMin.y + (s.uvMax.y - s.uvMin.y) * ty};
}

void DrawSliced(const UiDrawContext& ctx, const Sprite& s, const Rect& r, Color c, float scale) {
  float bl = s.borderL * scale, br = s.borderR * scale, bt = s.borderT * scale, bb = s.borderB * scale;
  // A rect smaller than its corners shrinks the corners rather than overlapping them.
  if (bl + br > r.w && bl + br > 0) { float k = r.w / (bl + br); bl *= k; br *= k; }
  if (bt + bb > r.h && bt + bb > 0) { float k = r.h / (bt + bb); bt *= k; bb *= k; }
  float sw = s.size.x > 0 ? s.size.x : 1, sh = s.size.y > 0 ? s.size.y : 1;
  float du = s.uvMax.x - s.uvMin.x, dv = s.uvMax.y - s.uvMin.y;
  float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
  float ys[4] = {r.y, r.y + bt, r.y + r.h - bb, r.y + r.h};
  float us[4] = {s.uvMin.x, s.uvMin.x + du * s.borderL / sw, s.uvMax.x - du * s.borderR / sw, s.uvMax.x};
  float vs[4] = {s.uvMin.y, s.uvMin.y + dv * s.borderT / sh, s.uvMax.y - dv * s.borderB / sh, s.uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (q.w <= 0 || q.h <= 0) continue;
      ctx.Quad(q, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c, s.texture.id);
    }
}

void DrawRadial(const UiDrawContext& ctx, const Sprite& s, const Rect& r, Color c, float amount,
                int origin, bool clockwise) {
  if (amount <= 0) return;
  Vec2 ctr = r.Center();
  float hw = r.w * 0.5f, hh = r.h * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  // Start direction (y down): 0 top, 1 right, 2 bottom, 3 left.
  static const Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  Vec2 d0 = kStart[((origin % 4) + 4) % 4];
  float sign = clockwise ? 1.0f : -1.0f;
  // Direction after sweeping `deg` from the start in the fill direction; positive angles turn
  // clockwise on a y-down screen.
  auto dirAt = [&](float deg) {
    float a = deg * kDeg2Rad * sign;
    float cs = std::cos(a), sn = std::sin(a);
    return Vec2{d0.x * cs - d0.y * sn, d0.x * sn + d0.y * cs};
  };
  auto edgeAt = [&](Vec2 d) {
    float tx = std::fabs(d.x) > 1e-9f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-9f ? hh / std::fabs(d.y) : 1e30f;
    float t = std::min(tx, ty);
    return Vec2{ctr.x + d.x * t, ctr.y + d.y * t};
  };
  auto sweepOf = [&](Vec2 p) {
    Vec2 v{(p.x - ctr.x) / hw, (p.y - ctr.y) / hh};  // corners at 45 degrees in unit space
    Vec2 u{d0.x, d0.y};
    float cr = u.x * v.y - u.y * v.x, dt = u.x * v.x + u.y * v.y;
    float a = std::atan2(cr * sign, dt) * kRad2Deg;
    return a < 0 ? a + 360 : a;
  };
  // Boundary points in sweep order: the corners, plus the start and the end of the sweep.
  float end = Clamp01(amount) * 360.0f;
  std::vector<std::pair<float, Vec2>> pts;
  pts.push_back({0, edgeAt(d0)});
  Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  for (Vec2 k : corners) {
    float a = sweepOf(k);
    if (a > 0 && a < end) pts.push_back({a, k});
  }
  std::sort(pts.begin(), pts.end(), [](auto& x, auto& y) { return x.first < y.first; });
  // The boundary angle for `end` must follow the rect's shape, so take the ray in unit space.
  auto unitDirAt = [&](float deg) { Vec2 d = dirAt(deg); return Vec2{d.x * hw, d.y * hh}; };
  pts.push_back({end, edgeAt(unitDirAt(end).Normalized())});
  std::vector<UiVertex> tris;
  tris.reserve(pts.size() * 3);
  Color col = c;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 a = pts[i].second, b = pts[i + 1].second;
    for (Vec2 p : {ctr, a, b}) tris.push_back({ctx.toWindow.Apply(p), UvAt(s, r, p), col});
  }
  if (!tris.empty()) ctx.list->AddTriangles(tris.data(), tris.size(), s.texture.id);
}

}  // namespace

void Image::SetSprite(const Sprite& s) {
  sprite = s;
  if (s.HasBorder() && type == ImageType::Simple) type = ImageType::Sliced;
}

void Image::Draw(const UiDrawContext& ctx) {
  Color c = DrawColor(ctx.alpha);
  if (c.a <= 0) return;
  Rect r = ctx.rect;
  if (r.w <= 0 || r.h <= 0) return;
  if (preserveAspect && sprite.size.x > 0 && sprite.size.y > 0) {
    float aspect = sprite.size.x / sprite.size.y;
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r.x += (r.w - w) * 0.5f;
      r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) * 0.5f;
      r.h = h;
    }
  }
  switch (type) {
    case ImageType::Simple:
      ctx.Quad(r, sprite.uvMin, sprite.uvMax, c, sprite.texture.id);
      break;
    case ImageType::Sliced:
      if (sprite.HasBorder()) DrawSliced(ctx, sprite, r, c, borderScale);
      else ctx.Quad(r, sprite.uvMin, sprite.uvMax, c, sprite.texture.id);
      break;
    case ImageType::Filled: {
      float f = Clamp01(fillAmount);
      if (f <= 0) return;
      if (fillMethod == FillMethod::Radial360) {
        if (f >= 1) ctx.Quad(r, sprite.uvMin, sprite.uvMax, c, sprite.texture.id);
        else DrawRadial(ctx, sprite, r, c, f, fillOrigin, fillClockwise);
        return;
      }
      Rect q = r;
      if (fillMethod == FillMethod::Horizontal) {
        q.w = r.w * f;
        if (fillOrigin == 1) q.x = r.x + r.w - q.w;
      } else {
        q.h = r.h * f;
        if (fillOrigin != 1) q.y = r.y + r.h - q.h;  // from the bottom up
      }
      ctx.Quad(q, UvAt(sprite, r, q.Min()), UvAt(sprite, r, q.Max()), c, sprite.texture.id);
      break;
    }
  }
}

void RawImage::Draw(const UiDrawContext& ctx) {
  Color c = DrawColor(ctx.alpha);
  if (c.a <= 0 || ctx.rect.w <= 0 || ctx.rect.h <= 0) return;
  ctx.Quad(ctx.rect, uvMin, uvMax, c, texture.id);
}

}  // namespace sb
