// Hats: separate static models worn on the head anchor. Coordinates are relative to the centre
// of the head (the anchor sits on the head bone at (0, 0.25, 0.02)), whose half-sizes are about
// (0.285, 0.265, 0.265) with hair adding a few percent; caps and beanies wrap the crown, the
// others sit on top. They face +z like the avatars.
#include <cmath>

#include "tools/avatars/avatar_gen.h"

namespace sb::avatars {
namespace {

const Vec3 kHead{0.285f, 0.265f, 0.27f};

WeightFn None() { return Rigid(0); }
auto Above(float lowest) {
  return [lowest](Vec3 d) { return d.y > lowest; };
}

void Cap(MeshBuilder& b) {
  Color red = Color::Hex(0xe0483e), white = Color::Hex(0xf4f1ea);
  ColorFn panels = [=](Vec3 p, Vec3) { return std::fabs(p.x) < 0.03f && p.z > 0 ? white : red; };
  b.Shell({0, 0, 0}, kHead, 1.12f, Above(0.3f), panels, None(), 20, 14);
  b.Blob({0, 0.1f, 0.3f}, {0.2f, 0.018f, 0.13f}, 2.4f, Flat(red), None(), 14, 6, Quat::Euler(8, 0, 0));
  b.Blob({0, 0.3f, 0}, {0.03f, 0.02f, 0.03f}, 2.0f, Flat(white), None(), 8, 5);
}

void Crown(MeshBuilder& b) {
  Color gold = Color::Hex(0xf5c242), jewel = Color::Hex(0xd6336c), blue = Color::Hex(0x3b82f6);
  b.Cone({0, 0.16f, 0}, 0.215f, 0.1f, 0.235f, Flat(gold), None(), 18);
  for (int i = 0; i < 5; ++i) {
    float a = 2 * kPi * float(i) / 5.0f;
    Vec3 dir{std::sin(a), 0, std::cos(a)};
    b.Cone(dir * 0.225f + Vec3{0, 0.24f, 0}, 0.05f, 0.13f, 0.0f, Flat(gold), None(), 6);
    b.Blob(dir * 0.225f + Vec3{0, 0.38f, 0}, {0.025f, 0.025f, 0.025f}, 2.0f, Flat(gold), None(), 8, 5);
    b.Blob(dir * 0.235f + Vec3{0, 0.205f, 0}, {0.028f, 0.028f, 0.018f}, 2.0f, Flat(i % 2 ? blue : jewel), None(), 8,
           5, Quat::LookRotation(dir));
  }
}

void PartyHat(MeshBuilder& b) {
  Color a = Color::Hex(0x8b5cf6), c = Color::Hex(0xfacc15), pom = Color::Hex(0xf472b6);
  ColorFn stripes = [=](Vec3 p, Vec3) { return int(std::floor(p.y / 0.07f)) % 2 ? c : a; };
  Quat tilt = Quat::Euler(0, 0, -10);
  Vec3 base = tilt * Vec3{0, 0.2f, 0};
  b.Cone(base, 0.16f, 0.38f, 0.0f, stripes, None(), 16, tilt);
  b.Blob(base + tilt * Vec3{0, 0.39f, 0}, {0.05f, 0.05f, 0.05f}, 2.0f, Flat(pom), None(), 10, 7);
}

void Beanie(MeshBuilder& b) {
  Color wool = Color::Hex(0x2f9e8f), band = Color::Hex(0xf0e6d2);
  ColorFn knit = [=](Vec3 p, Vec3) { return p.y > 0.2f && p.y < 0.23f ? band : wool; };
  b.Shell({0, 0, 0}, kHead, 1.13f, Above(0.25f), knit, None(), 20, 14);
  b.Cone({0, 0.05f, 0}, 0.305f, 0.08f, 0.29f, Flat(Color::Hex(0x24877a)), None(), 20);
  b.Blob({0, 0.34f, 0}, {0.075f, 0.07f, 0.075f}, 2.0f, Flat(band), None(), 10, 7);
}

void TopHat(MeshBuilder& b) {
  Color black = Color::Hex(0x23222a), ribbon = Color::Hex(0xc0392b);
  ColorFn body = [=](Vec3 p, Vec3) { return p.y < 0.27f && p.y > 0.2f ? ribbon : black; };
  b.Cone({0, 0.17f, 0}, 0.36f, 0.02f, 0.34f, Flat(black), None(), 20);
  b.Cone({0, 0.18f, 0}, 0.19f, 0.32f, 0.2f, body, None(), 18);
}

}  // namespace

std::vector<HatDef> Hats() {
  return {{"Cap", Cap}, {"Crown", Crown}, {"PartyHat", PartyHat}, {"Beanie", Beanie}, {"TopHat", TopHat}};
}

}  // namespace sb::avatars
