// RasterImage: shapes blended on the CPU with anti-aliased edges, and PNG encoding through
// stb_image_write (its implementation is in the stb library). Text is in font.cpp, beside the
// font faces.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

namespace sb {

namespace {
// Clamping comes first so that out-of-range colours saturate instead of overflowing the cast. The
// added 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Zero or negative sizes become 1, so the buffer always holds at least one RGBA pixel. px_ is
// sized from w_ and h_, so both must be declared before it in the class.
RasterImage::RasterImage(int width, int height, Color fill)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(size_t(w_) * size_t(h_) * 4) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = Byte(fill.r);
    px_[i + 1] = Byte(fill.g);
    px_[i + 2] = Byte(fill.b);
    px_[i + 3] = Byte(fill.a);
  }
}

Color RasterImage::At(int x, int y) const {
  // Reading outside the image gives transparent black.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color{0, 0, 0, 0};
  const uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
  return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Source-over in straight alpha.
void RasterImage::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
  float da = p[3] / 255.0f;
  // Dividing by the combined alpha keeps the stored colour unpremultiplied. White at 0.5 over
  // opaque black gives oa = 1 and grey 128; over a fully transparent pixel it gives oa = 0.5 and
  // stays pure white.
  float oa = sa + da * (1 - sa);
  auto mix = [&](float s, uint8_t d) { return oa > 0 ? (s * sa + d / 255.0f * da * (1 - sa)) / oa : 0.0f; };
  p[0] = Byte(mix(c.r, p[0]));
  p[1] = Byte(mix(c.g, p[1]));
  p[2] = Byte(mix(c.b, p[2]));
  p[3] = Byte(oa);
}

void RasterImage::FillRoundedRect(Vec2 min, Vec2 max, float radius, Color c) {
  // A radius above half the shorter side is cut to it, so a 100 x 20 rect asked for 50 gets 10 and
  // has semicircular ends.
  radius = std::max(0.0f, std::min({radius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f}));
  // Both bounds are inclusive and clipped to the image; a shape wholly outside leaves an empty
  // range.
  int x0 = std::max(0, int(std::floor(min.x))), x1 = std::min(w_ - 1, int(std::ceil(max.x)));
  int y0 = std::max(0, int(std::floor(min.y))), y1 = std::min(h_ - 1, int(std::ceil(max.y)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Distance outside the rounded rect (negative inside).
      float qx = std::max(std::abs(px - (min.x + max.x) * 0.5f) - ((max.x - min.x) * 0.5f - radius), 0.0f);
      float qy = std::max(std::abs(py - (min.y + max.y) * 0.5f) - ((max.y - min.y) * 0.5f - radius), 0.0f);
      float d = std::sqrt(qx * qx + qy * qy) - radius;
      float inside = std::abs(px - (min.x + max.x) * 0.5f) <= (max.x - min.x) * 0.5f &&
                             std::abs(py - (min.y + max.y) * 0.5f) <= (max.y - min.y) * 0.5f
                         ? 1.0f
                         : 0.0f;
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * (radius > 0 ? 1.0f : inside);
      Blend(x, y, c, cover);
    }
}

void RasterImage::FillCircle(Vec2 centre, float radius, Color c) {
  // The extra pixel on each side leaves room for the soft edge.
  int x0 = std::max(0, int(std::floor(centre.x - radius - 1))), x1 = std::min(w_ - 1, int(std::ceil(centre.x + radius + 1)));
  int y0 = std::max(0, int(std::floor(centre.y - radius - 1))), y1 = std::min(h_ - 1, int(std::ceil(centre.y + radius + 1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = float(x) + 0.5f - centre.x, dy = float(y) + 0.5f - centre.y;
      float d = std::sqrt(dx * dx + dy * dy) - radius;
      // Coverage ramps over one pixel across the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d =
      // 0.5 gives 0.
      Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

std::string RasterImage::EncodePng() const {
  std::string out;
  // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
  // string through ctx.
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
  };
  // Rows are tightly packed, hence the stride of w_ * 4 bytes. Failure returns an empty string.
  if (!stbi_write_png_to_func(sink, &out, w_, h_, 4, px_.data(), w_ * 4)) return {};
  return out;
}

}  // namespace sb
