/*
 * Paints the face pictures from formulas, without image files. EnsureFaceSprites registers one
 * drawing callback per row of kStyles; when a picture is drawn, DrawFace has Shade evaluated at
 * points of the unit square, with y growing downwards. Shade works like a painter: each later
 * shape overwrites out, so the order backdrop, shoulders, back hair, neck, head, features, front
 * hair decides what covers what.
 */
#include "game/ui/face_sprites.h"

#include <algorithm>
#include <cmath>

#include "game/ui/result_sprites.h"

namespace sb::game {
namespace {

constexpr int kSize = 128;

// None means more than a bald head: Shade also paints over the middle of the face for it.
enum class Hair { Short, Spiky, Bun, Long, Afro, Mohawk, Ponytail, Curly, None };

struct FaceStyle {
  // Becomes the last part of the sprite name, so renaming a row changes the name under which its
  // picture is found.
  const char* name;
  uint32_t skin, hair, shirt;
  Hair style;
  bool glasses;
};

// The stock avatars' colours (the avatar models are made with the same ones), then the stranger.
const FaceStyle kStyles[] = {
    {"Avatar0", 0xf5c7a1, 0x4a2c1a, 0xe8483b, Hair::Spiky, false},
    {"Avatar1", 0x8d5a3b, 0x151010, 0xf6c03d, Hair::Afro, false},
    {"Avatar2", 0xffdcc2, 0xe0a33a, 0x46b37a, Hair::Ponytail, false},
    {"Avatar3", 0xc68b5e, 0x2b1b12, 0x3d6fd6, Hair::Short, true},
    {"Avatar4", 0xf1c3a8, 0xd8412f, 0x9b59d0, Hair::Mohawk, false},
    {"Avatar5", 0x5e3b26, 0x0f0b0a, 0xff8a3d, Hair::Bun, false},
    {"Avatar6", 0xffe2cf, 0xf2d25c, 0xf06ba8, Hair::Long, false},
    {"Avatar7", 0xa86b45, 0x5b3a29, 0x2fbf71, Hair::Curly, true},
    {"Stranger", 0x9aa0b5, 0x6c7186, 0x4a4f66, Hair::None, false},
};

float Sq(float v) { return v * v; }
bool InCircle(float x, float y, float cx, float cy, float r) { return Sq(x - cx) + Sq(y - cy) <= r * r; }
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  return Sq((x - cx) / rx) + Sq((y - cy) / ry) <= 1;
}

// Hair behind the head (drawn first) and over it (drawn after the skin).
bool HairBehind(Hair h, float x, float y) {
  // These shapes show only where the head does not cover them later. The bun spans y 0.1 to 0.3
  // and the head begins at 0.23, so mainly its upper part stays visible.
  switch (h) {
    case Hair::Afro: return InCircle(x, y, 0.5f, 0.4f, 0.31f);
    case Hair::Long: return InEllipse(x, y, 0.5f, 0.52f, 0.27f, 0.3f) && y > 0.3f;
    case Hair::Ponytail: return InCircle(x, y, 0.76f, 0.5f, 0.09f);
    case Hair::Bun: return InCircle(x, y, 0.5f, 0.2f, 0.1f);
    default: return false;
  }
}
bool HairOver(Hair h, float x, float y) {
  // The ellipse reaches down to 0.56, but the cut at 0.37 gives a straight hairline above the
  // eyes, which begin at 0.435.
  const bool cap = InEllipse(x, y, 0.5f, 0.39f, 0.23f, 0.17f) && y < 0.37f;
  switch (h) {
    case Hair::Short: case Hair::Ponytail: case Hair::Bun: case Hair::Long: return cap;
    case Hair::Afro: return InEllipse(x, y, 0.5f, 0.34f, 0.25f, 0.14f) && y < 0.36f;
    case Hair::Spiky: {
      if (cap && y < 0.33f) return true;
      // Four spikes over the brow.
      for (int i = 0; i < 4; ++i) {
        float cx = 0.32f + 0.12f * float(i);
        // A triangle with its tip at y 0.14 that widens downwards: near y 0.3 its half width is
        // 0.16 * 0.45 = 0.072. Centres are 0.12 apart, so neighbouring spikes merge at the base.
        if (y > 0.14f && y < 0.3f && std::fabs(x - cx) < (y - 0.14f) * 0.45f) return true;
      }
      return false;
    }
    case Hair::Mohawk: return std::fabs(x - 0.5f) < 0.06f && y > 0.12f && y < 0.32f;
    case Hair::Curly:
      // Five circles centred from x 0.3 to 0.7, every second one 0.03 lower; the radius 0.075
      // exceeds half the 0.1 spacing, so they join into one row.
      for (int i = 0; i < 5; ++i)
        if (InCircle(x, y, 0.3f + 0.1f * float(i), 0.27f + (i % 2) * 0.03f, 0.075f)) return true;
      return false;
    case Hair::None: return false;
  }
  return false;
}

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

// The colour of the face picture at (x, y) of the unit square, or nothing (transparent).
bool Shade(const FaceStyle& s, float x, float y, Color& out) {
  if (!InCircle(x, y, 0.5f, 0.5f, 0.49f)) return false;
  const Color skin = Color::Hex(s.skin), hair = Color::Hex(s.hair), shirt = Color::Hex(s.shirt);
  // Backdrop: a soft version of the shirt colour, darker at the rim.
  float d = std::sqrt(Sq(x - 0.5f) + Sq(y - 0.5f)) / 0.49f;
  // d is 0 at the centre and 1 at the edge. Squaring keeps the middle light: halfway out, only a
  // quarter of the change to the full shirt colour has happened.
  out = Mix(Mix(shirt, Color::White(), 0.55f), shirt, d * d);
  if (d > 0.92f) out = Mix(shirt, Color::Black(), 0.25f);
  // Shoulders in the shirt colour.
  if (InEllipse(x, y, 0.5f, 1.02f, 0.36f, 0.26f)) out = shirt;
  if (HairBehind(s.style, x, y)) out = hair;
  // Neck and head.
  if (x > 0.44f && x < 0.56f && y > 0.6f && y < 0.8f) out = Mix(skin, Color::Black(), 0.12f);
  const bool head = InEllipse(x, y, 0.5f, 0.47f, 0.22f, 0.24f);
  // Light from above: the white share is 0.18 at y 0.3 and reaches zero at 0.66, where max stops
  // it from going negative.
  if (head) out = Mix(skin, Color::White(), std::max(0.0f, 0.18f - (y - 0.3f) * 0.5f));
  if (InCircle(x, y, 0.275f, 0.49f, 0.045f) || InCircle(x, y, 0.725f, 0.49f, 0.045f)) out = skin;  // ears
  if (head) {
    // Eyes with a glint, rosy cheeks and a smile.
    for (float ex : {0.42f, 0.58f}) {
      if (InEllipse(x, y, ex, 0.48f, 0.035f, 0.045f)) out = Color::Hex(0x1d1d2b);
      if (InCircle(x, y, ex + 0.012f, 0.465f, 0.012f)) out = Color::White();
      // The frame is the ring between radius 0.055 and 0.068, outside the eye, so the lens area
      // keeps what was painted before.
      if (s.glasses && !InCircle(x, y, ex, 0.48f, 0.055f) && InCircle(x, y, ex, 0.48f, 0.068f))
        out = Color::Hex(0x22222a);
    }
    if (s.glasses && std::fabs(y - 0.48f) < 0.008f && x > 0.47f && x < 0.53f) out = Color::Hex(0x22222a);
    for (float cx : {0.35f, 0.65f})
      if (InCircle(x, y, cx, 0.56f, 0.035f)) out = Mix(out, Color::Hex(0xff6b8a), 0.35f);
    const float r = std::sqrt(Sq(x - 0.5f) + Sq(y - 0.54f));
    // The smile is the lower part of a ring around (0.5, 0.54); the limits on y and x cut away the
    // rest of the circle.
    if (y > 0.56f && r > 0.07f && r < 0.09f && std::fabs(x - 0.5f) < 0.07f) out = Color::Hex(0x7a2e2e);
  }
  if (HairOver(s.style, x, y)) out = Mix(hair, Color::White(), std::max(0.0f, 0.12f - y * 0.2f));
  // Comes last because the eyes and cheeks were painted for this style too; they lie between y
  // 0.435 and 0.595, inside this band.
  if (s.style == Hair::None && head && y > 0.4f && y < 0.6f) out = Mix(skin, Color::Black(), 0.08f);  // no features
  return true;
}

ImageData DrawFace(const FaceStyle& s) {
  return SupersampledPicture(kSize, [&s](float x, float y, Color& c) { return Shade(s, x, y, c); });
}

}  // namespace

const std::vector<std::string>& EnsureFaceSprites() {
  // Built once in the order of kStyles, so index i below names the same face in both lists.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const FaceStyle& s : kStyles) out.push_back(std::string("Sprites/Faces/") + s.name);
    return out;
  }();
  // The callback captures the index by value and reads the static table, so it stays valid when
  // the picture is drawn after this function has returned.
  for (size_t i = 0; i < names.size(); ++i) RegisterDrawnSprite(names[i], kSize, [i] { return DrawFace(kStyles[i]); });
  return names;
}

}  // namespace sb::game
