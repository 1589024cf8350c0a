// Images: plain, 9-sliced (rounded panels keep their corners at any size) and filled (progress
// bars and radial timers), plus raw texture pictures.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

namespace sb {
namespace {

Vec2 UvAt(const Sprite& s, const UiRect& r, Vec2 p) {
  float tx = r.w != 0 ? (p.x - r.x) / r.w : 0;
  float ty = r.h != 0 ? (p.y - r.y) / r.h : 0;
  return {s.uvMin.x + (s.uvMax.x - s.uvMin.x) * tx, s.uvMin.y + (s.uvMax.y - s.uvMin.y) * ty};
}

// `keep`, when given, cuts the slices to that part of the rect (filled bars keep round ends).
void DrawSliced(const UiDrawContext& ctx, const Sprite& s, const UiRect& r, Color c, float scale,
                const UiRect* keep = nullptr) {
  float bl = s.borderL * scale, br = s.borderR * scale, bt = s.borderT * scale, bb = s.borderB * scale;
  // A rect smaller than its corners shrinks all of them alike (round corners stay round) rather
  // than letting them overlap.
  float k = 1;
  if (bl + br > r.w && bl + br > 0) k = std::min(k, r.w / (bl + br));
  if (bt + bb > r.h && bt + bb > 0) k = std::min(k, r.h / (bt + bb));
  bl *= k; br *= k; bt *= k; bb *= k;
  float sw = s.size.x > 0 ? s.size.x : 1, sh = s.size.y > 0 ? s.size.y : 1;
  float du = s.uvMax.x - s.uvMin.x, dv = s.uvMax.y - s.uvMin.y;
  float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
  float ys[4] = {r.y, r.y + bt, r.y + r.h - bb, r.y + r.h};
  float us[4] = {s.uvMin.x, s.uvMin.x + du * s.borderL / sw, s.uvMax.x - du * s.borderR / sw, s.uvMax.x};
  float vs[4] = {s.uvMin.y, s.uvMin.y + dv * s.borderT / sh, s.uvMax.y - dv * s.borderB / sh, s.uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      UiRect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (q.w <= 0 || q.h <= 0) continue;
      Vec2 uv0{us[i], vs[j]}, uv1{us[i + 1], vs[j + 1]};
      if (keep) {
        float x0 = std::max(q.x, keep->x), x1 = std::min(q.x + q.w, keep->x + keep->w);
        float y0 = std::max(q.y, keep->y), y1 = std::min(q.y + q.h, keep->y + keep->h);
        if (x1 <= x0 || y1 <= y0) continue;
        auto u = [&](float x) { return uv0.x + (uv1.x - uv0.x) * (x - q.x) / q.w; };
        auto v = [&](float y) { return uv0.y + (uv1.y - uv0.y) * (y - q.y) / q.h; };
        Vec2 n0{u(x0), v(y0)}, n1{u(x1), v(y1)};
        uv0 = n0;
        uv1 = n1;
        q = {x0, y0, x1 - x0, y1 - y0};
      }
      ctx.Quad(q, uv0, uv1, c, s.texture.id);
    }
}

void DrawRadial(const UiDrawContext& ctx, const Sprite& s, const UiRect& r, Color c, float amount,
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
  UiRect r = ctx.rect;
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
      UiRect q = r;
      if (fillMethod == FillMethod::Horizontal) {
        q.w = r.w * f;
        if (fillOrigin == 1) q.x = r.x + r.w - q.w;
      } else {
        q.h = r.h * f;
        if (fillOrigin != 1) q.y = r.y + r.h - q.h;  // from the bottom up
      }
      if (sprite.HasBorder()) DrawSliced(ctx, sprite, r, c, borderScale, &q);
      else ctx.Quad(q, UvAt(sprite, r, q.Min()), UvAt(sprite, r, q.Max()), c, sprite.texture.id);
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
