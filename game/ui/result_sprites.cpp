#include "game/ui/result_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace sb::game {
namespace {
constexpr int kSize = 192;       // tiles and badges
constexpr int kWheelSize = 256;  // the wheel's face

// Shapes in a unit square (0..1, y down): true where the point is inside.
using Shape = std::function<bool(float x, float y)>;

bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool InRect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (!InRect(x, y, x0, y0, x1, y1)) return false;
  float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return InCircle(x, y, cx, cy, r);
}
float Cross(float ax, float ay, float bx, float by, float px, float py) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); }
bool InTri(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  float d1 = Cross(ax, ay, bx, by, x, y), d2 = Cross(bx, by, cx, cy, x, y), d3 = Cross(cx, cy, ax, ay, x, y);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}
bool InStar(float x, float y, float cx, float cy, float ro, float ri, int points) {
  float a = std::atan2(y - cy, x - cx) + 3.14159265f / 2;
  float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  float seg = 2 * 3.14159265f / float(points);
  float t = std::fmod(a + 100 * seg, seg) / seg;  // 0..1 across one point
  float edge = ri + (ro - ri) * (1 - std::abs(t * 2 - 1));
  return d <= edge;
}

// The pictograms of the unlock list, in its order.
Shape Pictogram(int i) {
  switch (i) {
    case 0:  // punch-all: an impact burst with a fist
      return [](float x, float y) {
        return InStar(x, y, 0.5f, 0.5f, 0.36f, 0.22f, 9) && !InRoundRect(x, y, 0.36f, 0.38f, 0.64f, 0.62f, 0.06f);
      };
    case 1:  // bumper cars: a car body on two wheels
      return [](float x, float y) {
        return InRoundRect(x, y, 0.2f, 0.42f, 0.8f, 0.62f, 0.08f) || InRoundRect(x, y, 0.32f, 0.3f, 0.66f, 0.46f, 0.07f) ||
               InCircle(x, y, 0.33f, 0.66f, 0.08f) || InCircle(x, y, 0.67f, 0.66f, 0.08f);
      };
    case 2:  // jump up: an arrow up over a step
      return [](float x, float y) {
        return InTri(x, y, 0.5f, 0.18f, 0.74f, 0.46f, 0.26f, 0.46f) || InRect(x, y, 0.42f, 0.44f, 0.58f, 0.66f) ||
               InRoundRect(x, y, 0.22f, 0.72f, 0.78f, 0.8f, 0.03f);
      };
    case 3:  // just survive: a balloon on a string
      return [](float x, float y) {
        return InCircle(x, y, 0.5f, 0.42f, 0.22f) || InTri(x, y, 0.5f, 0.6f, 0.56f, 0.7f, 0.44f, 0.7f) ||
               InRect(x, y, 0.49f, 0.7f, 0.51f, 0.84f);
      };
    case 4:  // snowball: a snowball with a flake cut out
      return [](float x, float y) {
        bool flake = InRect(x, y, 0.47f, 0.3f, 0.53f, 0.7f) || InRect(x, y, 0.3f, 0.47f, 0.7f, 0.53f);
        return InCircle(x, y, 0.5f, 0.5f, 0.3f) && !flake;
      };
    case 5:  // circle of immunity: a ring with a crown
      return [](float x, float y) {
        bool ring = InCircle(x, y, 0.5f, 0.58f, 0.28f) && !InCircle(x, y, 0.5f, 0.58f, 0.2f);
        bool crown = InRect(x, y, 0.36f, 0.36f, 0.64f, 0.46f) || InTri(x, y, 0.36f, 0.38f, 0.36f, 0.2f, 0.46f, 0.38f) ||
                     InTri(x, y, 0.44f, 0.38f, 0.5f, 0.16f, 0.56f, 0.38f) || InTri(x, y, 0.54f, 0.38f, 0.64f, 0.2f, 0.64f, 0.38f);
        return ring || crown;
      };
    case 6:  // tug of war: a rope between two knots
      return [](float x, float y) {
        return InRect(x, y, 0.18f, 0.47f, 0.82f, 0.53f) || InCircle(x, y, 0.26f, 0.5f, 0.09f) || InCircle(x, y, 0.74f, 0.5f, 0.09f);
      };
    case 7:  // king of the hill: a hill with a flag
      return [](float x, float y) {
        return InTri(x, y, 0.5f, 0.36f, 0.84f, 0.78f, 0.16f, 0.78f) || InRect(x, y, 0.49f, 0.18f, 0.52f, 0.4f) ||
               InTri(x, y, 0.52f, 0.18f, 0.68f, 0.24f, 0.52f, 0.3f);
      };
    case 8:  // sumo slam: two circles bumping
      return [](float x, float y) { return InCircle(x, y, 0.36f, 0.52f, 0.17f) || InCircle(x, y, 0.64f, 0.48f, 0.17f); };
    case 9:  // paint splash: a drop and splats
      return [](float x, float y) {
        return InCircle(x, y, 0.5f, 0.58f, 0.2f) || InTri(x, y, 0.5f, 0.18f, 0.67f, 0.5f, 0.33f, 0.5f) ||
               InCircle(x, y, 0.24f, 0.76f, 0.06f) || InCircle(x, y, 0.78f, 0.3f, 0.05f);
      };
    default:  // cannon dodge: a cannon ball with a fuse spark
      return [](float x, float y) {
        return InCircle(x, y, 0.46f, 0.56f, 0.24f) || InStar(x, y, 0.72f, 0.28f, 0.1f, 0.04f, 6);
      };
  }
}

const uint32_t kTileColors[11] = {0xff4f6d, 0x2fb8ff, 0x8bd346, 0xffa21f, 0x6fd6ff, 0xb06bff,
                                  0xff7a3d, 0x3cc9a0, 0xf25fb1, 0xffcf3a, 0x5b7cff};

// One opaque pixel of a kSize picture.
void PutOpaque(ImageData& img, int px, int py, Color c) {
  uint8_t* p = &img.rgba[size_t((py * kSize + px) * 4)];
  p[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255);
  p[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255);
  p[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255);
  p[3] = 255;
}

// A rounded tile: vertical gradient of `base`, a soft top highlight, the pictogram in white with
// a darker drop shadow.
ImageData Tile(Color base, const Shape& pic) {
  return SupersampledPicture(kSize, [&](float x, float y, Color& c) {
    if (!InRoundRect(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f)) return false;
    float shade = 1.12f - 0.35f * y;
    c = Color{base.r * shade, base.g * shade, base.b * shade, 1};
    if (!InRoundRect(x, y, 0.07f, 0.07f, 0.93f, 0.93f, 0.16f)) c = Color{base.r * 0.7f, base.g * 0.7f, base.b * 0.7f, 1};
    if (y < 0.4f && InCircle(x, y, 0.5f, -0.55f, 0.95f)) c = Color{c.r + 0.12f, c.g + 0.12f, c.b + 0.12f, 1};
    if (pic(x - 0.02f, y - 0.03f)) c = Color{base.r * 0.45f, base.g * 0.45f, base.b * 0.5f, 1};
    if (pic(x, y)) c = Color::White();
    return true;
  });
}

ImageData Grey(const ImageData& src) {
  ImageData out = src;
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    float l = 0.3f * out.rgba[i] + 0.59f * out.rgba[i + 1] + 0.11f * out.rgba[i + 2];
    uint8_t v = uint8_t(std::clamp(l * 0.8f + 30.0f, 0.0f, 255.0f));
    out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = v;
  }
  return out;
}

// A league badge: a gem-coloured shield with a faceted gem.
ImageData Badge(Color base) {
  Shape shield = [](float x, float y) {
    return InRoundRect(x, y, 0.14f, 0.08f, 0.86f, 0.6f, 0.12f) || InTri(x, y, 0.14f, 0.5f, 0.86f, 0.5f, 0.5f, 0.94f);
  };
  ImageData img;
  img.width = img.height = kSize;
  img.rgba.assign(size_t(kSize * kSize * 4), 0);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      float x = (float(px) + 0.5f) / kSize, y = (float(py) + 0.5f) / kSize;
      if (!shield(x, y)) continue;
      bool inner = shield(0.5f + (x - 0.5f) * 1.18f, 0.5f + (y - 0.52f) * 1.18f);
      Color c = inner ? Color{base.r * (1.15f - 0.4f * y), base.g * (1.15f - 0.4f * y), base.b * (1.15f - 0.4f * y), 1}
                      : Color::Hex(0xffd23f);
      if (InTri(x, y, 0.5f, 0.24f, 0.68f, 0.44f, 0.32f, 0.44f) || InTri(x, y, 0.32f, 0.44f, 0.68f, 0.44f, 0.5f, 0.72f))
        c = InTri(x, y, 0.5f, 0.24f, 0.68f, 0.44f, 0.5f, 0.72f) ? Color{1, 1, 1, 1} : Color{0.85f, 0.9f, 1, 1};
      PutOpaque(img, px, py, c);
    }
  return img;
}

// A picture drawn once and kept for the run (the sprite set may be cleared and ask again).
const ImageData& Drawn(const std::string& name, const std::function<ImageData()>& make) {
  static std::map<std::string, ImageData> images;
  auto it = images.find(name);
  if (it == images.end()) it = images.emplace(name, make()).first;
  return it->second;
}

// Registers `name` unless the sprite set still holds the texture made for it earlier (the set
// drops everything when cleared; then it is registered again). The picture is drawn only when
// the texture is first drawn or read, so none of this costs anything before a result screen.
void Register(const std::string& name, int size, std::function<ImageData()> make) {
  static std::map<std::string, TextureHandle> made;
  if (auto it = made.find(name); it != made.end() && Sprites::Get(name).texture.id == it->second.id) return;
  Sprite s;
  s.name = name;
  s.texture = Textures::CreateOnFirstUse(size, size, [name, make = std::move(make)] { return Drawn(name, make); });
  s.size = {float(size), float(size)};
  made[name] = s.texture;
  Sprites::Put(s);
}

// The wheel's face: eight bright slices with thin white spokes.
ImageData WheelFace() {
  static const uint32_t kSlices[8] = {0xff4f6d, 0xffa21f, 0xffd23f, 0x3ccf4e, 0x2fb8ff, 0x5b7cff, 0xb06bff, 0xff7ab8};
  ImageData img;
  img.width = img.height = kWheelSize;
  img.rgba.assign(size_t(kWheelSize * kWheelSize * 4), 0);
  for (int py = 0; py < kWheelSize; ++py)
    for (int px = 0; px < kWheelSize; ++px) {
      float x = (float(px) + 0.5f) / kWheelSize - 0.5f, y = (float(py) + 0.5f) / kWheelSize - 0.5f;
      float d = std::sqrt(x * x + y * y);
      if (d > 0.5f) continue;
      float a = std::atan2(y, x) / 6.2831853f + 0.5f;  // 0..1 around
      float slice = a * 8;
      int i = std::clamp(int(slice), 0, 7);
      float edge = std::min(slice - float(i), float(i + 1) - slice) * d * 6.2831853f / 8;
      Color c = Color::Hex(kSlices[i]);
      if (edge < 0.006f || d > 0.485f) c = Color::White();
      uint8_t* p = &img.rgba[size_t((py * kWheelSize + px) * 4)];
      p[0] = uint8_t(c.r * 255);
      p[1] = uint8_t(c.g * 255);
      p[2] = uint8_t(c.b * 255);
      p[3] = uint8_t(std::clamp((0.5f - d) * 512.0f, 0.0f, 1.0f) * 255);
    }
  return img;
}

// An arena theme's picture: sky over the sea, and an island of the theme's ground with a
// landmark (a palm, a fir, a lollipop), so the menu's theme road reads at a glance.
ImageData ThemePicture(int theme) {
  struct Look { uint32_t sky, sea, ground, edge, mark; };
  static const Look kLooks[3] = {{0x7fd6ff, 0x2f9be8, 0x5fd35a, 0xf3d98b, 0x2e8b3a},
                                 {0xcfe8ff, 0x4d8fd6, 0xf4fbff, 0xb9d6ee, 0x3f7f6a},
                                 {0xffd1ec, 0x5fb8ff, 0xff8fc8, 0xfff0a8, 0xff4f6d}};
  const Look& l = kLooks[theme % 3];
  ImageData img;
  img.width = img.height = kSize;
  img.rgba.assign(size_t(kSize * kSize * 4), 0);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      float x = (float(px) + 0.5f) / kSize, y = (float(py) + 0.5f) / kSize;
      if (!InRoundRect(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.14f)) continue;
      Color c = y < 0.58f ? Color::Hex(l.sky) : Color::Hex(l.sea);
      if (y < 0.58f) c = Color{c.r * (0.9f + 0.2f * y), c.g * (0.9f + 0.2f * y), c.b, 1};
      float ix = (x - 0.5f) / 0.38f, iy = (y - 0.64f) / 0.13f;
      if (ix * ix + iy * iy <= 1) c = iy < 0.15f ? Color::Hex(l.ground) : Color::Hex(l.edge);
      bool mark = false;
      if (theme % 3 == 0) mark = InRect(x, y, 0.48f, 0.3f, 0.53f, 0.6f) || InStar(x, y, 0.505f, 0.3f, 0.16f, 0.05f, 5);
      else if (theme % 3 == 1) mark = InTri(x, y, 0.5f, 0.2f, 0.64f, 0.58f, 0.36f, 0.58f);
      else mark = InRect(x, y, 0.49f, 0.38f, 0.52f, 0.6f) || InCircle(x, y, 0.505f, 0.32f, 0.1f);
      if (mark) c = Color::Hex(l.mark);
      if (theme % 3 == 2 && InCircle(x, y, 0.505f, 0.32f, 0.055f)) c = Color::White();
      PutOpaque(img, px, py, c);
    }
  return img;
}

}  // namespace

void RegisterDrawnSprite(const std::string& name, int size, std::function<ImageData()> make) {
  Register(name, size, std::move(make));
}

ImageData SupersampledPicture(int size, const std::function<bool(float x, float y, Color& out)>& shade) {
  ImageData img;
  img.width = img.height = size;
  img.rgba.assign(size_t(size * size * 4), 0);
  const int ss = 3;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          float x = (float(px) + (float(sx) + 0.5f) / ss) / float(size);
          float y = (float(py) + (float(sy) + 0.5f) / ss) / float(size);
          Color c;
          if (!shade(x, y, c)) continue;
          r += c.r; g += c.g; b += c.b; a += 1;
        }
      uint8_t* p = &img.rgba[size_t((py * size + px) * 4)];
      auto to8 = [&](float v) { return uint8_t(std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 1.0f) * 255.0f + 0.5f); };
      p[0] = to8(r); p[1] = to8(g); p[2] = to8(b);
      p[3] = uint8_t(std::clamp(a / float(ss * ss), 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return img;
}

namespace {
const char* kLeagues[5] = {"amethyst", "ruby", "topaz", "emerald", "sapphire"};
const uint32_t kLeagueColors[5] = {0x9b59ff, 0xff3b5c, 0xffa21f, 0x2ecc71, 0x2f7dff};
}  // namespace

Color LeagueColor(int i) { return Color::Hex(kLeagueColors[std::clamp(i, 0, 4)]); }

std::vector<std::string> LeagueBadgeSprites() {
  std::vector<std::string> out;
  for (const char* l : kLeagues) out.push_back(std::string("Sprites/Leagues/") + l);
  return out;
}

void EnsureResultSprites(const std::vector<UnlockGameData>& games) {
  for (size_t i = 0; i < games.size(); ++i) {
    std::function<ImageData()> colour = [i] { return Tile(Color::Hex(kTileColors[i % 11]), Pictogram(int(i))); };
    Register(games[i].rgbSprite, kSize, colour);
    // The grey twin reuses the colour picture when that was drawn already.
    Register(games[i].grayscaleSprite, kSize, [name = games[i].rgbSprite, colour] { return Grey(Drawn(name, colour)); });
  }
  auto badges = LeagueBadgeSprites();
  for (size_t i = 0; i < badges.size(); ++i) Register(badges[i], kSize, [i] { return Badge(LeagueColor(int(i))); });
  Register("Sprites/Wheel/Face", kWheelSize, WheelFace);
}

void EnsureThemeSprites(const std::vector<std::string>& displaySprites) {
  for (size_t i = 0; i < displaySprites.size(); ++i)
    if (!displaySprites[i].empty()) Register(displaySprites[i], kSize, [i] { return ThemePicture(int(i)); });
}

}  // namespace sb::game
