// Draws the built-in sprite set at build time: rounded panels and buttons (9-slice friendly),
// circles, rings, a soft shadow, a shine band, a spinner and the icons, all from signed distance
// functions so every edge is anti-aliased. Sprites are white on transparent so the game tints
// them, except the pre-coloured pictures ending in "_color" (the coin, the closed and the open
// chest, the key and the hat). Writes <out>/<name>.png and <out>/sprites.txt
// ("name width height left top right bottom": the 9-slice borders in pixels).
//
//   sprite_gen OUT_DIR [--sheet FILE]   (the sheet is a contact print for looking at the set)
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

struct V2 {
  float x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }
V2 Abs(V2 a) { return {std::fabs(a.x), std::fabs(a.y)}; }
// With y down, a positive angle turns a point clockwise on screen: (1, 0) at 90 degrees becomes
// (0, 1), which is down. The shapes below rotate the sample point rather than the shape, so Rot(p,
// 35) draws the shape turned 35 degrees counter-clockwise.
V2 Rot(V2 p, float deg) {
  float r = deg * kPi / 180, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// ---- distance functions (negative inside), coordinates -1..1 with y down ----
using Sdf = std::function<float(V2)>;

float Circle(V2 p, V2 c, float r) { return Len(p - c) - r; }
// `half` is the full outer half-size, corners included: the box is shrunk by r and the distance
// then reduced by r. For half (0.5, 0.3), r 0.1 and a point at (0.7, 0), q is (0.3, -0.2), so the
// result is 0.3 - 0.1 = 0.2, the gap to the side at 0.5. Keep r within the smaller half-size or
// the outline no longer reaches `half`.
float RoundBox(V2 p, V2 c, V2 half, float r) {
  V2 q = Abs(p - c) - half + V2{r, r};
  V2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Box(V2 p, V2 c, V2 half) { return RoundBox(p, c, half, 0); }
// A line with round ends, r being half its thickness. h is the projection of p on the line,
// clamped so that points past an end measure to that end. The two ends must differ, because the
// division is by the squared length.
float Segment(V2 p, V2 a, V2 b, float r) {
  V2 pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
// r is the radius of the band's centre line and w half its thickness, so r 0.88 with w 0.09 covers
// radii 0.79 to 0.97.
float Ring(V2 p, V2 c, float r, float w) { return std::fabs(Len(p - c) - r) - w; }
// Any simple polygon (even-odd inside test).
float Polygon(V2 p, const std::vector<V2>& v) {
  // Distances stay squared until the return, so one square root serves the whole outline. The list
  // must not be empty, and neighbouring points (the last and first included) must differ, since
  // each edge divides by its squared length.
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  // j trails i and starts at the last point, which closes the outline without repeating its first
  // point.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    V2 e = v[j] - v[i], w = p - v[i];
    V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    // An edge flips the sign when it crosses the horizontal line through p on one chosen side. The
    // pairing of >= with < makes a corner shared by two edges count for one of them, so a ray
    // through a corner does not flip twice by mistake.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Gives 2n points alternating between outer and inner radius, starting with an outer one. The -90
// puts that first point at the top because y runs down; with n = 5 the points are 36 degrees
// apart.
std::vector<V2> StarPoints(int n, float outer, float inner, float rotDeg) {
  std::vector<V2> v;
  for (int i = 0; i < n * 2; ++i) {
    float a = (rotDeg - 90 + 180.0f * float(i) / float(n)) * kPi / 180;
    float r = i % 2 ? inner : outer;
    v.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return v;
}
float Union(float a, float b) { return std::min(a, b); }
// Takes b away from a by intersecting a with the outside of b. The result has the right sign and
// edge, but away from the edge it can be less than the true distance, as with other max
// combinations here.
float Cut(float a, float b) { return std::max(a, -b); }
// Beyond a difference of k this equals Union; closer than that, the joint is filled with a fillet.
// Where a equals b, h is 0.5 and the result is k/4 lower, so k = 0.1 swells the joint by 0.025. k
// must not be zero.
float SmoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// ---- raster --------------------------------------------------------------------------------

struct Image {
  // Pixels are stored row by row from the top, four floats each, and start fully transparent.
  int w, h;
  std::vector<float> rgba;  // straight alpha
  Image(int w_, int h_) : w(w_), h(h_), rgba(size_t(w_) * size_t(h_) * 4, 0) {}

  // Maps pixel centres to -1..1 on the longer side (square images fill the square).
  V2 At(int x, int y) const {
    // Dividing both axes by the longer side keeps circles round in oblong images; the shorter axis
    // then covers less than -1..1. In a 64x256 image the first pixel centre has x = (1 - 64) /
    // 256, about -0.246.
    float s = float(std::max(w, h));
    return {((float(x) + 0.5f) * 2 - float(w)) / s, ((float(y) + 0.5f) * 2 - float(h)) / s};
  }
  // The size of one pixel in shape coordinates, used to turn distances into pixels: 2/128 =
  // 0.015625 for a 128 px image.
  float PixelSize() const { return 2.0f / float(std::max(w, h)); }

  // Paints a shape over what is there (value is the grey level, 1 = white).
  void Fill(const Sdf& f, float value = 1, float alpha = 1) {
    float px = PixelSize();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Coverage ramps over one pixel across the edge: 0.5 on the edge, 1 from half a pixel
        // inside, 0 from half a pixel outside. This relies on f growing by about one unit per unit
        // of distance; a function scaled differently gets a blurred or jagged edge.
        float cov = std::clamp(0.5f - f(At(x, y)) / px, 0.0f, 1.0f) * alpha;
        if (cov <= 0) continue;
        float* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        // Ordinary "over" blending. It can add paint but not remove it, so holes have to be cut
        // from the shape itself before it is filled.
        float a = cov + p[3] * (1 - cov);
        // Colour is stored unmultiplied, so both layers are weighted by their alpha and the sum
        // divided by the combined alpha. White at half coverage over opaque 0.72 grey gives 0.5 +
        // 0.36 = 0.86. The small minimum keeps the division finite.
        float cv = (value * cov + p[0] * p[3] * (1 - cov)) / std::max(a, 1e-6f);
        p[0] = p[1] = p[2] = cv;
        p[3] = a;
      }
  }
  // The same blend as Fill with separate channels. Later calls cover earlier ones, so the order of
  // calls is the stacking order of a picture.
  void FillColor(const Sdf& f, float r, float g, float b, float alpha = 1) {
    float px = PixelSize();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float cov = std::clamp(0.5f - f(At(x, y)) / px, 0.0f, 1.0f) * alpha;
        if (cov <= 0) continue;
        float* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        float a = cov + p[3] * (1 - cov);
        float inv = 1 / std::max(a, 1e-6f);
        p[0] = (r * cov + p[0] * p[3] * (1 - cov)) * inv;
        p[1] = (g * cov + p[1] * p[3] * (1 - cov)) * inv;
        p[2] = (b * cov + p[2] * p[3] * (1 - cov)) * inv;
        p[3] = a;
      }
  }
  // Per-pixel alpha from a function of the position (gradients, glows).
  void Alpha(const std::function<float(V2)>& f) {
    // Replaces every pixel with white at the computed alpha instead of blending, so it has to come
    // before any Fill on the same image; the spinner relies on that order.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = p[1] = p[2] = 1;
        p[3] = std::clamp(f(At(x, y)), 0.0f, 1.0f);
      }
  }
  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> out(rgba.size());
    for (size_t i = 0; i < rgba.size(); ++i) {
      float v = rgba[i];
      // `i - i % 4 + 3` is the alpha of the pixel that i belongs to. Without the white, texture
      // filtering at a sprite's edge would mix in the black of the empty pixels and leave a dark
      // fringe.
      if (i % 4 != 3 && rgba[i - i % 4 + 3] <= 0) v = 1;  // white under transparent pixels
      out[i] = (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255);
    }
    return out;
  }
};

// The member order matters: MakeAll fills this by position. The borders are in pixels and stay
// zero for sprites added without them.
struct Entry {
  std::string name;
  Image img;
  int l = 0, t = 0, r = 0, b = 0;
};

// Rounded rect filling the image with `radius` pixels of corner.
Sdf RoundedRectPx(const Image& im, float radiusPx, float insetPx = 0, float liftPx = 0) {
  float s = float(std::max(im.w, im.h));
  float hw = float(im.w) / s, hh = float(im.h) / s;
  float px = 2 / s;
  float r = radiusPx * px, in = insetPx * px, lift = liftPx * px;
  // Captures by value because the returned function outlives these locals and does not refer back
  // to the image.
  return [=](V2 p) {
    // Half the lift goes into moving the centre up and half into shortening the box, so the top
    // edge stays put and the bottom edge rises by the whole lift.
    return RoundBox(p, {0, -lift * 0.5f}, {hw - in, hh - in - lift * 0.5f}, r);
  };
}

// A wooden treasure chest with gold bands, closed or with its lid thrown back: gold inside, or
// nothing but its dark bottom when `empty`.
void DrawChest(Image& im, bool open, bool empty = false) {
  const float rim = 0.05f;
  auto body = [](V2 p) { return RoundBox(p, {0, 0.4f}, {0.84f, 0.38f}, 0.08f); };
  // The max with p.y - 0.02 keeps the part above y = 0.02, giving the rounded box a flat underside
  // where it meets the body.
  auto lid = [](V2 p) { return std::max(RoundBox(p, {0, -0.18f}, {0.84f, 0.44f}, 0.34f), p.y - 0.02f); };
  auto openLid = [](V2 p) { return RoundBox(p, {0, -0.5f}, {0.8f, 0.2f}, 0.14f); };
  auto top = [&](V2 p) { return open ? openLid(p) : lid(p); };
  // The silhouette of the current pose, used both to draw the outline and to clip the bands, so a
  // change to lid or body carries over to them.
  auto whole = [&](V2 p) { return Union(top(p), body(p)); };
  // Ground shadow, then the dark rim around everything.
  im.FillColor([](V2 p) { return RoundBox(p, {0, 0.86f}, {0.78f, 0.06f}, 0.06f); }, 0, 0, 0, 0.22f);
  // Subtracting from a distance grows the shape: 0.05 is about 6 pixels at 256. What is painted
  // next covers the middle and leaves the rim showing.
  im.FillColor([&](V2 p) { return whole(p) - rim; }, 0.3f, 0.14f, 0.06f);
  if (open) {
    // The lid from the inside, its gold edge, and a glow with coins in the opening.
    im.FillColor(openLid, 0.5f, 0.26f, 0.11f);
    // Intersects the lid with the area below y = -0.36. The lid ends at -0.3, so this leaves a
    // thin strip along its lower edge.
    im.FillColor([&](V2 p) { return std::max(openLid(p), -(p.y + 0.36f)); }, 1.0f, 0.76f, 0.18f);
    im.FillColor([](V2 p) { return RoundBox(p, {0, -0.5f}, {0.62f, 0.08f}, 0.06f); }, 0.38f, 0.19f, 0.08f);
    im.FillColor([](V2 p) { return RoundBox(p, {0, 0.0f}, {0.8f, 0.12f}, 0.12f); }, 0.2f, 0.09f, 0.04f);
    if (empty) {
      // No glow: the inside's far wall in shadow and a few cobwebby specks.
      im.FillColor([](V2 p) { return RoundBox(p, {0, -0.06f}, {0.76f, 0.1f}, 0.1f); }, 0.14f, 0.06f, 0.03f);
      for (V2 c : {V2{-0.3f, -0.08f}, V2{0.12f, -0.04f}, V2{0.42f, -0.09f}})
        im.FillColor([c](V2 p) { return Circle(p, c, 0.025f); }, 0.45f, 0.36f, 0.3f, 0.8f);
    }
    // Six faint discs, radii 0.62 down to about 0.22, build the glow by overlapping. At the centre
    // they add up to 1 - 0.91^6, about 0.43 alpha, falling off in steps outwards.
    for (float r = 0.62f; !empty && r > 0.15f; r -= 0.08f)
      im.FillColor([r](V2 p) { return Circle(p, {0, -0.08f}, r); }, 1.0f, 0.93f, 0.55f, 0.09f);
    const V2 coins[] = {{-0.5f, -0.02f}, {-0.22f, -0.1f}, {0.08f, -0.04f}, {0.36f, -0.12f}, {0.56f, -0.02f}, {-0.05f, -0.2f}};
    // The coins reach below the opening on purpose: the body is painted later and hides their
    // lower parts, so they seem to lie inside.
    for (V2 c : coins) {
      if (empty) break;
      im.FillColor([c](V2 p) { return Circle(p, c, 0.16f); }, 0.85f, 0.55f, 0.06f);
      // The face sits slightly higher than the disc behind it, which makes the rim thicker at the
      // bottom.
      im.FillColor([c](V2 p) { return Circle(p, c - V2{0, 0.02f}, 0.12f); }, 1.0f, 0.82f, 0.22f);
    }
  } else {
    im.FillColor(lid, 0.86f, 0.52f, 0.22f);
    // Adding 0.1 shrinks the lid by that much, and the second term keeps what lies above y = -0.3:
    // a lighter patch on the upper lid.
    im.FillColor([&](V2 p) { return std::max(lid(p) + 0.1f, p.y + 0.3f); }, 0.95f, 0.66f, 0.33f);
    im.FillColor([](V2 p) { return Segment(p, {-0.62f, -0.42f}, {-0.34f, -0.55f}, 0.045f); }, 1, 1, 0.9f, 0.7f);
  }
  // The body: planks with a darker bottom.
  im.FillColor(body, 0.76f, 0.43f, 0.18f);
  im.FillColor([&](V2 p) { return std::max(body(p), 0.58f - p.y); }, 0.62f, 0.33f, 0.13f);
  for (float y : {0.3f, 0.52f})
    im.FillColor([&, y](V2 p) { return std::max(body(p), std::fabs(p.y - y) - 0.012f); }, 0.55f, 0.29f, 0.11f);
  // Gold bands over lid and body, the rim along the seam and the lock plate.
  auto gold = [&](const Sdf& f) {
    // The dark copy, 0.03 larger, goes first so that it remains as an outline around the gold.
    im.FillColor([&](V2 p) { return f(p) - 0.03f; }, 0.42f, 0.24f, 0.04f);
    im.FillColor(f, 1.0f, 0.78f, 0.18f);
  };
  for (float x : {-0.52f, 0.52f}) {
    // Closed, a band runs from -0.62 to 0.78, the full height of lid and body. Open, it starts at
    // -0.02, so it stays off the raised lid. Moving the lid or body means adjusting these numbers
    // too.
    V2 c{x, open ? 0.38f : 0.08f};
    V2 half{0.085f, open ? 0.4f : 0.7f};
    // Clipping to the silhouette makes the band follow the rounded corners. Its 0.03 outline still
    // fits inside the 0.05 rim.
    gold([&, c, half](V2 p) { return std::max(Box(p, c, half), whole(p)); });
  }
  // The strip along the seam may stick out 0.04 past the silhouette, so it is wider than the body
  // it wraps.
  gold([&](V2 p) { return std::max(Box(p, {0, 0.03f}, {0.88f, 0.055f}), whole(p) - 0.04f); });
  if (!open) {
    gold([](V2 p) { return RoundBox(p, {0, 0.16f}, {0.17f, 0.2f}, 0.06f); });
    im.FillColor([](V2 p) { return Union(Circle(p, {0, 0.12f}, 0.055f), Box(p, {0, 0.2f}, {0.025f, 0.07f})); }, 0.25f, 0.12f,
                 0.04f);
  } else {
    gold([](V2 p) { return RoundBox(p, {0, 0.2f}, {0.14f, 0.12f}, 0.05f); });
  }
  // Rivets on the bands.
  for (float x : {-0.52f, 0.52f})
    for (float y : {0.2f, 0.66f})
      im.FillColor([x, y](V2 p) { return Circle(p, {x, y}, 0.035f); }, 1.0f, 0.95f, 0.65f);
}

// Builds the set in memory, one block per sprite: make an image, paint it from back to front, hand
// it to `add`. The order here is also the order of the lines in sprites.txt and of the cells in
// the sheet.
std::vector<Entry> MakeAll() {
  std::vector<Entry> all;
  auto add = [&](std::string name, Image im, int l = 0, int t = 0, int r = 0, int b = 0) {
    // The image is moved into the list, so a block must finish painting before it calls `add`.
    all.push_back({std::move(name), std::move(im), l, t, r, b});
  };

  // ---- panels and buttons ----
  {
    Image im(128, 128);
    // The inset of 1 pixel leaves room for the soft edge. The 48 px borders exceed the corner
    // radius plus the inset (41), so stretching the middle does not distort the corners.
    im.Fill(RoundedRectPx(im, 40, 1));
    add("panel", std::move(im), 48, 48, 48, 48);
  }
  {
    Image im(64, 64);
    im.Fill(RoundedRectPx(im, 18, 1));
    add("panel_small", std::move(im), 24, 24, 24, 24);
  }
  {
    // A raised button: a darker lip under a white face, so a tint reads as a chunky 3D button.
    Image im(128, 128);
    im.Fill(RoundedRectPx(im, 44, 1), 0.72f);
    // The face ends 12 pixels higher than the lip behind it, leaving the lip visible at the
    // bottom. The bottom border is 60 rather than 48 so that those 12 pixels are not stretched
    // either.
    im.Fill(RoundedRectPx(im, 44, 1, 12), 1.0f);
    add("button", std::move(im), 50, 48, 50, 60);
  }
  {
    Image im(128, 128);
    // Radius 63 equals the half-size left after the inset, so the shape is a full circle; the 63
    // px borders leave a 2 pixel middle to stretch.
    im.Fill(RoundedRectPx(im, 63, 1));
    add("pill", std::move(im), 63, 63, 63, 63);
  }
  {
    Image im(128, 128);
    float px = im.PixelSize();
    auto shape = RoundedRectPx(im, 40, 24);
    im.Alpha([&](V2 p) {
      float d = shape(p) / px;  // pixels outside the inner rect
      // The shadow fades to nothing 22 pixels outside the inner rect, just before the image edge
      // at 24. Halfway, at 11 pixels, t is 0.5 and the alpha 0.55 * 0.25, about 0.14.
      float t = std::clamp(d / 22.0f, -1.0f, 1.0f);
      return t <= 0 ? 0.55f : 0.55f * (1 - t) * (1 - t);
    });
    add("shadow", std::move(im), 56, 56, 56, 56);
  }

  // ---- round shapes and effects ----
  {
    Image im(256, 256);
    im.Fill([](V2 p) { return Circle(p, {0, 0}, 0.97f); });
    add("circle", std::move(im));
  }
  {
    Image im(256, 256);
    im.Fill([](V2 p) { return Ring(p, {0, 0}, 0.88f, 0.09f); });
    // The faint disc reaches 0.8 while the ring starts at 0.79; the small overlap prevents a gap
    // between them.
    im.Fill([](V2 p) { return Circle(p, {0, 0}, 0.8f); }, 1.0f, 0.25f);
    add("ring", std::move(im));
  }
  {
    Image im(256, 256);
    im.Fill([](V2 p) { return Ring(p, {0, 0}, 0.93f, 0.04f); });
    add("ring_thin", std::move(im));
  }
  {
    Image im(128, 128);
    im.Alpha([](V2 p) {
      float d = Len(p);
      // The test for d >= 1 also protects the power: in the image corners 1 - d is negative, and a
      // negative base with a fractional exponent gives NaN.
      return d >= 1 ? 0.0f : std::pow(1 - d, 1.6f);
    });
    add("glow", std::move(im));
  }
  {
    Image im(64, 256);
    // In this narrow image x runs from about -0.25 to 0.25, so 0.22 is nearly the half-width. y is
    // not used, which makes the band uniform along its height.
    im.Alpha([](V2 p) { float x = p.x / 0.22f; return 0.85f * std::exp(-x * x); });
    add("shine", std::move(im));
  }
  {
    // A glow along the edges of whatever it is stretched over, clear in the middle (9-sliced:
    // the edges keep their width at any size). The status flash of a round.
    Image im(128, 128);
    im.Alpha([](V2 p) {
      float d = 1 - std::max(std::fabs(p.x), std::fabs(p.y));  // 0 at the edge, 1 in the middle
      // The glow is gone at d = 0.9. The 60 px borders reach d = 60/64, about 0.94, so the whole
      // fade lies within the parts that keep their width.
      float t = std::max(0.0f, 1 - d / 0.9f);
      return t * t;
    });
    add("edge_glow", std::move(im), 60, 60, 60, 60);
  }
  {
    Image im(16, 256);
    im.Alpha([](V2 p) { return 1 - (p.y + 1) * 0.5f; });
    add("gradient", std::move(im));
  }
  {
    // A loading spinner: an arc whose tail fades out.
    Image im(128, 128);
    float px = im.PixelSize();
    im.Alpha([&](V2 p) {
      float d = Ring(p, {0, 0}, 0.74f, 0.15f);
      float cov = std::clamp(0.5f - d / px, 0.0f, 1.0f);
      // Swapping the arguments and negating y moves zero from the right to the top; the right-hand
      // side gives 0.25. The left half comes out negative and is shifted up by one turn below.
      float a = std::atan2(p.x, -p.y) / (2 * kPi);  // 0 at the top, clockwise
      if (a < 0) a += 1;
      // The first 5% of the turn is empty, then alpha rises to full at 85%. At a quarter turn it
      // is (0.25 - 0.05) / 0.8 = 0.25.
      float tail = std::clamp((a - 0.05f) / 0.8f, 0.0f, 1.0f);
      return cov * tail;
    });
    // Round head at the top.
    im.Fill([](V2 p) { return Circle(p, {-0.01f, -0.74f}, 0.15f); });
    add("spinner", std::move(im));
  }

  // ---- icons (128 px, white, details in grey or cut out) ----
  auto icon = [&](std::string name, const std::function<void(Image&)>& draw) {
    Image im(128, 128);
    draw(im);
    add(std::move(name), std::move(im));
  };

  icon("coin", [](Image& im) {
    im.Fill([](V2 p) { return Circle(p, {0, 0}, 0.92f); });
    im.Fill([](V2 p) { return Ring(p, {0, 0}, 0.7f, 0.05f); }, 0.78f);
    im.Fill([](V2 p) {
      auto star = StarPoints(5, 0.42f, 0.18f, 0);
      // Subtracting 0.02 from a polygon grows it and rounds its points; other icons use the same
      // trick for softer corners.
      return Polygon(p, star) - 0.02f;
    }, 0.82f);
  });
  {
    Image im(128, 128);
    im.FillColor([](V2 p) { return Circle(p, {0, 0}, 0.92f); }, 0.93f, 0.6f, 0.08f);
    // A smaller face moved up by 0.04 leaves a rim of 0.08 at the top and 0.16 at the bottom, as
    // if the coin had thickness.
    im.FillColor([](V2 p) { return Circle(p, {0, -0.04f}, 0.8f); }, 1.0f, 0.8f, 0.2f);
    im.FillColor([](V2 p) { return Ring(p, {0, -0.04f}, 0.62f, 0.045f); }, 0.9f, 0.6f, 0.1f);
    im.FillColor([](V2 p) { return Polygon(p, StarPoints(5, 0.38f, 0.16f, 0)) - 0.02f; }, 0.92f, 0.62f, 0.1f);
    im.FillColor([](V2 p) { return Segment(p, {-0.45f, -0.45f}, {-0.2f, -0.62f}, 0.06f); }, 1, 1, 0.85f, 0.8f);
    add("coin_color", std::move(im));
  }
  icon("skull", [](Image& im) {
    im.Fill([](V2 p) {
      float head = Circle(p, {0, -0.18f}, 0.72f);
      float jaw = RoundBox(p, {0, 0.42f}, {0.4f, 0.3f}, 0.12f);
      // Head and jaw are blended before the eyes, nose and teeth are cut; blending afterwards
      // could fill the holes in again.
      float d = SmoothUnion(head, jaw, 0.1f);
      d = Cut(d, Circle(p, {-0.28f, -0.12f}, 0.2f));
      d = Cut(d, Circle(p, {0.28f, -0.12f}, 0.2f));
      d = Cut(d, Polygon(p, {{0, 0.12f}, {0.1f, 0.3f}, {-0.1f, 0.3f}}));
      // Teeth: short slits up from the jaw's lower edge.
      d = Cut(d, RoundBox(p, {-0.15f, 0.7f}, {0.035f, 0.1f}, 0.03f));
      d = Cut(d, RoundBox(p, {0.15f, 0.7f}, {0.035f, 0.1f}, 0.03f));
      return d;
    });
  });
  icon("lock", [](Image& im) {
    im.Fill([](V2 p) {
      // The upper half of a ring, with two straight legs added below. The legs use the ring's
      // radius and half thickness, so they continue it without a step, and the body painted next
      // covers their lower ends.
      float shackle = std::max(Ring(p, {0, -0.28f}, 0.38f, 0.1f), p.y + 0.28f);
      shackle = Union(shackle, Box(p, {-0.38f, -0.12f}, {0.1f, 0.18f}));
      shackle = Union(shackle, Box(p, {0.38f, -0.12f}, {0.1f, 0.18f}));
      return shackle;
    }, 0.85f);
    im.Fill([](V2 p) {
      float body = RoundBox(p, {0, 0.34f}, {0.66f, 0.52f}, 0.16f);
      body = Cut(body, Circle(p, {0, 0.26f}, 0.13f));
      body = Cut(body, RoundBox(p, {0, 0.46f}, {0.055f, 0.16f}, 0.04f));
      return body;
    });
  });
  icon("star", [](Image& im) {
    // Subtracting from p moves a shape by that amount, here down 0.06. A five-pointed star reaches
    // further above its centre than below it, so this balances it in the square.
    im.Fill([](V2 p) { return Polygon(p - V2{0, 0.06f}, StarPoints(5, 0.9f, 0.42f, 0)) - 0.05f; });
  });
  icon("crown", [](Image& im) {
    im.Fill([](V2 p) {
      float body = Polygon(p, {{-0.78f, 0.36f}, {-0.84f, -0.38f}, {-0.4f, 0.02f}, {0, -0.6f},
                               {0.4f, 0.02f}, {0.84f, -0.38f}, {0.78f, 0.36f}}) - 0.03f;
      body = Union(body, RoundBox(p, {0, 0.52f}, {0.8f, 0.16f}, 0.06f));
      body = Union(body, Circle(p, {-0.84f, -0.48f}, 0.11f));
      body = Union(body, Circle(p, {0.84f, -0.48f}, 0.11f));
      body = Union(body, Circle(p, {0, -0.7f}, 0.12f));
      return body;
    });
    im.Fill([](V2 p) { return Circle(p, {0, 0.52f}, 0.08f); }, 0.7f);
    im.Fill([](V2 p) { return Circle(p, {-0.45f, 0.52f}, 0.06f); }, 0.7f);
    im.Fill([](V2 p) { return Circle(p, {0.45f, 0.52f}, 0.06f); }, 0.7f);
  });
  icon("trophy", [](Image& im) {
    im.Fill([](V2 p) {
      // The handles keep just the ring parts outside x = -0.42 and x = 0.42; the cup, drawn
      // afterwards in full white, covers where they join.
      float handles = Union(std::max(Ring(p, {-0.5f, -0.32f}, 0.25f, 0.075f), p.x + 0.42f),
                            std::max(Ring(p, {0.5f, -0.32f}, 0.25f, 0.075f), 0.42f - p.x));
      return handles;
    }, 0.85f);
    im.Fill([](V2 p) {
      float cup = std::max(Circle(p, {0, -0.52f}, 0.62f), -0.56f - p.y);
      cup = Union(cup, Box(p, {0, 0.3f}, {0.1f, 0.25f}));
      cup = Union(cup, RoundBox(p, {0, 0.6f}, {0.3f, 0.08f}, 0.04f));
      cup = Union(cup, RoundBox(p, {0, 0.78f}, {0.48f, 0.1f}, 0.05f));
      return cup;
    });
    im.Fill([](V2 p) { return Polygon(p - V2{0, -0.32f}, StarPoints(5, 0.22f, 0.1f, 0)); }, 0.78f);
  });
  icon("gear", [](Image& im) {
    im.Fill([](V2 p) {
      float d = Circle(p, {0, 0}, 0.64f);
      for (int i = 0; i < 8; ++i) {
        // Turning the sample by -45 * i puts the tooth at +45 * i, so one upright tooth serves for
        // eight. The teeth reach inside the disc, and the hub hole is cut once they are joined.
        V2 q = Rot(p, -45.0f * float(i));
        d = Union(d, RoundBox(q, {0, -0.74f}, {0.15f, 0.2f}, 0.05f));
      }
      return Cut(d, Circle(p, {0, 0}, 0.27f));
    });
  });
  icon("cross", [](Image& im) {
    im.Fill([](V2 p) {
      return Union(RoundBox(Rot(p, 45), {0, 0}, {0.86f, 0.17f}, 0.15f), RoundBox(Rot(p, -45), {0, 0}, {0.86f, 0.17f}, 0.15f));
    });
  });
  icon("play", [](Image& im) {
    im.Fill([](V2 p) { return Polygon(p, {{-0.46f, -0.66f}, {0.74f, 0.0f}, {-0.46f, 0.66f}}) - 0.1f; });
  });
  icon("video", [](Image& im) {
    im.Fill([](V2 p) {
      float body = RoundBox(p, {-0.2f, 0}, {0.58f, 0.46f}, 0.14f);
      // The tip lies at 0.42, just outside the body's edge at 0.38; growing the triangle by 0.06
      // makes the two overlap.
      float lens = Polygon(p, {{0.42f, 0}, {0.92f, -0.38f}, {0.92f, 0.38f}}) - 0.06f;
      return Union(body, lens);
    });
    im.Fill([](V2 p) { return Polygon(p, {{-0.38f, -0.22f}, {0.02f, 0}, {-0.38f, 0.22f}}) - 0.03f; }, 0.7f);
  });
  icon("chest", [](Image& im) {
    im.Fill([](V2 p) {
      float lid = std::max(RoundBox(p, {0, -0.22f}, {0.86f, 0.46f}, 0.36f), p.y + 0.02f);
      float body = RoundBox(p, {0, 0.36f}, {0.86f, 0.42f}, 0.08f);
      return Union(lid, body);
    });
    // Iron bands and the lock plate in grey, the seam cut through.
    im.Fill([](V2 p) { return Box(p, {-0.52f, 0.1f}, {0.08f, 0.68f}); }, 0.78f);
    im.Fill([](V2 p) { return Box(p, {0.52f, 0.1f}, {0.08f, 0.68f}); }, 0.78f);
    im.Fill([](V2 p) { return Box(p, {0, 0.02f}, {0.9f, 0.035f}); }, 0.6f);
    im.Fill([](V2 p) { return RoundBox(p, {0, 0.12f}, {0.15f, 0.2f}, 0.05f); }, 0.7f);
    im.Fill([](V2 p) { return Circle(p, {0, 0.1f}, 0.05f); }, 0.35f);
  });
  icon("key", [](Image& im) {
    im.Fill([](V2 p) {
      // The key is laid out straight along the x axis of q, and this one rotation tilts ring,
      // shaft and bits together. Place new parts in q, not p.
      V2 q = Rot(p, 35);
      float d = Ring(q, {-0.5f, 0}, 0.3f, 0.12f);
      d = Union(d, Box(q, {0.28f, 0}, {0.5f, 0.1f}));
      d = Union(d, Box(q, {0.56f, 0.17f}, {0.07f, 0.14f}));
      d = Union(d, Box(q, {0.76f, 0.2f}, {0.07f, 0.18f}));
      return d;
    });
  });
  icon("gift", [](Image& im) {
    im.Fill([](V2 p) { return Union(Ring(Rot(p - V2{-0.26f, -0.58f}, 20), {0, 0}, 0.2f, 0.075f),
                                    Ring(Rot(p - V2{0.26f, -0.58f}, -20), {0, 0}, 0.2f, 0.075f)); }, 0.85f);
    im.Fill([](V2 p) { return RoundBox(p, {0, 0.36f}, {0.72f, 0.5f}, 0.06f); });
    im.Fill([](V2 p) { return RoundBox(p, {0, -0.24f}, {0.84f, 0.16f}, 0.06f); });
    im.Fill([](V2 p) { return Box(p, {0, 0.12f}, {0.13f, 0.76f}); }, 0.72f);
  });
  icon("heart", [](Image& im) {
    im.Fill([](V2 p) {
      float l = Circle(p, {-0.38f, -0.22f}, 0.44f), r = Circle(p, {0.38f, -0.22f}, 0.44f);
      float tip = Polygon(p, {{-0.8f, -0.08f}, {0.8f, -0.08f}, {0, 0.82f}}) - 0.02f;
      // The circles meet in a sharp notch through a plain union, while the smooth union eases them
      // into the triangle's sides.
      return SmoothUnion(Union(l, r), tip, 0.12f);
    });
  });
  icon("arrow", [](Image& im) {
    im.Fill([](V2 p) {
      float shaft = RoundBox(p, {-0.28f, 0}, {0.52f, 0.16f}, 0.08f);
      float head = Polygon(p, {{0.1f, -0.6f}, {0.86f, 0}, {0.1f, 0.6f}}) - 0.06f;
      return Union(shaft, head);
    });
  });
  icon("bomb", [](Image& im) {
    // Drawn before the body so that the bomb and its neck hide the lower end of the fuse.
    im.Fill([](V2 p) { return Segment(p, {0.28f, -0.5f}, {0.5f, -0.76f}, 0.06f); }, 0.8f);  // fuse
    im.Fill([](V2 p) { return Polygon(p - V2{0.58f, -0.84f}, StarPoints(6, 0.2f, 0.08f, 0)); });  // spark
    im.Fill([](V2 p) {
      float body = Circle(p, {-0.06f, 0.14f}, 0.7f);
      return Union(body, RoundBox(Rot(p - V2{0.26f, -0.42f}, -40), {0, 0}, {0.16f, 0.12f}, 0.04f));
    });
    im.Fill([](V2 p) { return Segment(p, {-0.44f, -0.02f}, {-0.3f, -0.22f}, 0.07f); }, 1.0f, 0.0f);
    // The diagonal limit x + y < -0.3 keeps the upper left part of the ring as a highlight.
    im.Fill([](V2 p) { return std::max(Ring(p, {-0.06f, 0.14f}, 0.5f, 0.05f), p.x + p.y + 0.3f); }, 0.82f);
  });
  icon("bolt", [](Image& im) {
    im.Fill([](V2 p) {
      return Polygon(p, {{0.18f, -0.92f}, {-0.56f, 0.12f}, {-0.06f, 0.12f}, {-0.22f, 0.92f},
                         {0.56f, -0.16f}, {0.06f, -0.16f}}) - 0.04f;
    });
  });
  // ---- the chest panel's pictures (pre-coloured, like "coin_color") ----
  {
    // The three chest pictures share one size and the same body coordinates, so swapping one for
    // another leaves the body in place.
    Image im(256, 256);
    DrawChest(im, false);
    add("chest_closed_color", std::move(im));
  }
  {
    Image im(256, 256);
    DrawChest(im, true);
    add("chest_open_color", std::move(im));
  }
  {
    Image im(256, 256);
    DrawChest(im, true, true);
    add("chest_empty_color", std::move(im));
  }
  {
    // A gold key with a dark rim and a bright face.
    Image im(128, 128);
    auto key = [](V2 p) {
      V2 q = Rot(p, 35);
      float d = Ring(q, {-0.48f, 0}, 0.27f, 0.12f);
      d = Union(d, Box(q, {0.26f, 0}, {0.48f, 0.1f}));
      d = Union(d, Box(q, {0.54f, 0.17f}, {0.07f, 0.13f}));
      d = Union(d, Box(q, {0.73f, 0.19f}, {0.07f, 0.17f}));
      return d;
    };
    im.FillColor([&](V2 p) { return key(p) - 0.07f; }, 0.45f, 0.26f, 0.02f);
    im.FillColor(key, 1.0f, 0.78f, 0.16f);
    // The key shrunk by 0.035 and cut to the upper side of its own axis: a bright face that
    // follows the tilt.
    im.FillColor([&](V2 p) { return std::max(key(p) + 0.035f, Rot(p, 35).y - 0.0f); }, 1.0f, 0.92f, 0.5f);
    add("key_color", std::move(im));
  }
  {
    // The cosmetic prize: a purple top hat with a pink band and a gold star.
    Image im(192, 192);
    auto crown = [](V2 p) { return RoundBox(p, {0, -0.08f}, {0.5f, 0.56f}, 0.1f); };
    auto brim = [](V2 p) { return RoundBox(p, {0, 0.52f}, {0.86f, 0.12f}, 0.12f); };
    im.FillColor([&](V2 p) { return Union(crown(p), brim(p)) - 0.06f; }, 0.12f, 0.06f, 0.26f);
    im.FillColor(crown, 0.38f, 0.24f, 0.76f);
    im.FillColor([&](V2 p) { return std::max(crown(p), Box(p, {-0.3f, -0.08f}, {0.1f, 0.6f})); }, 0.52f, 0.4f, 0.9f);
    im.FillColor([&](V2 p) { return std::max(crown(p), Box(p, {0, 0.3f}, {0.6f, 0.11f})); }, 1.0f, 0.31f, 0.6f);
    im.FillColor([](V2 p) { return Polygon(p - V2{0.24f, 0.3f}, StarPoints(5, 0.15f, 0.065f, 0)); }, 1.0f, 0.84f, 0.25f);
    // The brim comes after the crown and overlaps its lower end, hiding where the two join.
    im.FillColor(brim, 0.28f, 0.16f, 0.58f);
    im.FillColor([&](V2 p) { return std::max(brim(p), -(p.y - 0.47f)); }, 0.36f, 0.22f, 0.7f);
    add("hat_color", std::move(im));
  }
  {
    // A sunburst of soft rays (white; tint it), for prizes and the key.
    Image im(256, 256);
    im.Alpha([](V2 p) {
      float d = Len(p);
      // Besides making the corners clear, this keeps the power below from getting a negative base.
      if (d > 1) return 0.0f;
      float a = std::atan2(p.y, p.x);
      // Twelve rays. The multiplier must be a whole number, or the pattern would break where atan2
      // jumps from pi to -pi.
      float ray = 0.5f + 0.5f * std::cos(a * 12);
      float edge = std::clamp((ray - 0.35f) * 3.0f, 0.0f, 1.0f);
      edge = std::max(edge, std::clamp(1 - d / 0.22f, 0.0f, 1.0f));  // a solid heart, no pinch
      return edge * std::pow(1 - d, 1.3f) * 0.9f;
    });
    add("rays", std::move(im));
  }

  icon("check", [](Image& im) {
    im.Fill([](V2 p) { return Union(Segment(p, {-0.62f, 0.02f}, {-0.18f, 0.46f}, 0.15f),
                                    Segment(p, {-0.18f, 0.46f}, {0.66f, -0.48f}, 0.15f)); });
  });
  return all;
}

bool WritePng(const std::string& path, const Image& im) {
  // Rows follow each other without padding, hence a stride of four bytes per pixel of width. The
  // library returns 0 on failure, which becomes false here.
  auto bytes = im.Bytes();
  return stbi_write_png(path.c_str(), im.w, im.h, 4, bytes.data(), im.w * 4) != 0;
}

void WriteSheet(const std::string& path, const std::vector<Entry>& all) {
  const int cell = 144, cols = 8;
  // Rounds up so that a partly filled last row gets its space: 9 sprites give 16 / 8 = 2 rows. A
  // cell of 144 holds a 128 px picture with 8 pixels around it.
  int rows = int(all.size() + cols - 1) / cols;
  Image sheet(cols * cell, rows * cell);
  // An opaque coloured ground makes the white sprites visible and lets the blend below leave the
  // sheet's alpha alone.
  for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
    sheet.rgba[i] = 0.16f; sheet.rgba[i + 1] = 0.3f; sheet.rgba[i + 2] = 0.55f; sheet.rgba[i + 3] = 1;
  }
  for (size_t k = 0; k < all.size(); ++k) {
    const Image& im = all[k].img;
    int ox = int(k % cols) * cell + 8, oy = int(k / cols) * cell + 8;
    // Scales the longer side to 128 and takes the nearest pixel: a 256 px sprite has s = 0.5, so
    // column 10 reads source column 20. Narrow sprites run out of columns early and end up at the
    // left of their cell.
    float s = 128.0f / float(std::max(im.w, im.h));
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        int sx = int(float(x) / s), sy = int(float(y) / s);
        if (sx >= im.w || sy >= im.h) continue;
        const float* p = &im.rgba[(size_t(sy) * size_t(im.w) + size_t(sx)) * 4];
        float* d = &sheet.rgba[(size_t(oy + y) * size_t(sheet.w) + size_t(ox + x)) * 4];
        for (int c = 0; c < 3; ++c) d[c] = p[c] * p[3] + d[c] * (1 - p[3]);
      }
  }
  WritePng(path, sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sprite_gen OUT_DIR [--sheet FILE]\n");
    return 2;
  }
  std::string out = argv[1];
  std::string sheet;
  // Stopping one short means a flag has a value after it; a trailing --sheet is ignored, and with
  // several the last one wins.
  for (int i = 2; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--sheet") sheet = argv[i + 1];
  std::error_code ec;
  // With the error code this does not throw on a file system error. If the folder could not be
  // made, the first PNG fails to write and that is what gets reported.
  std::filesystem::create_directories(out, ec);
  auto all = MakeAll();
  // Collected in memory while the PNGs are written, so an early return on a failed picture happens
  // before sprites.txt is touched.
  std::string index;
  for (const Entry& e : all) {
    if (!WritePng(out + "/" + e.name + ".png", e.img)) {
      std::fprintf(stderr, "sprite_gen: cannot write %s/%s.png\n", out.c_str(), e.name.c_str());
      return 1;
    }
    index += e.name + " " + std::to_string(e.img.w) + " " + std::to_string(e.img.h) + " " +
             std::to_string(e.l) + " " + std::to_string(e.t) + " " + std::to_string(e.r) + " " +
             std::to_string(e.b) + "\n";
  }
  // The index goes last: its presence says the set is complete.
  FILE* f = std::fopen((out + "/sprites.txt").c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "sprite_gen: cannot write %s/sprites.txt\n", out.c_str());
    return 1;
  }
  std::fwrite(index.data(), 1, index.size(), f);
  std::fclose(f);
  if (!sheet.empty()) WriteSheet(sheet, all);
  return 0;
}
