// Hats: separate static models worn on the head anchor. Base at y = 0, brim or cuff around a
// head of radius about 0.26, facing +z like the avatars.
#include <cmath>

#include "tools/avatars/avatar_gen.h"

namespace sb::avatars {
namespace {

WeightFn None() { return Rigid(0); }
auto Dome(float lowest) {
  return [lowest](Vec3 d) { return d.y > lowest; };
}

void Cap(MeshBuilder& b) {
  Color red = Color::Hex(0xe0483e), white = Color::Hex(0xf4f1ea);
  ColorFn panels = [=](Vec3 p, Vec3) { return std::fabs(p.x) < 0.03f && p.z > 0 ? white : red; };
  b.Shell({0, 0, 0}, {0.275f, 0.22f, 0.285f}, 1.0f, Dome(-0.02f), panels, None(), 20, 12);
  b.Blob({0, 0.01f, 0.29f}, {0.2f, 0.018f, 0.14f}, 2.4f, Flat(red), None(), 14, 6);
  b.Blob({0, 0.22f, 0}, {0.03f, 0.02f, 0.03f}, 2.0f, Flat(white), None(), 8, 5);
}

void Crown(MeshBuilder& b) {
  Color gold = Color::Hex(0xf5c242), jewel = Color::Hex(0xd6336c), blue = Color::Hex(0x3b82f6);
  b.Cone({0, 0, 0}, 0.25f, 0.12f, 0.27f, Flat(gold), None(), 18);
  for (int i = 0; i < 5; ++i) {
    float a = 2 * kPi * float(i) / 5.0f;
    Vec3 dir{std::sin(a), 0, std::cos(a)};
    b.Cone(dir * 0.25f + Vec3{0, 0.1f, 0}, 0.06f, 0.14f, 0.0f, Flat(gold), None(), 6);
    b.Blob(dir * 0.26f + Vec3{0, 0.255f, 0}, {0.028f, 0.028f, 0.028f}, 2.0f, Flat(gold), None(), 8, 5);
    b.Blob(dir * 0.265f + Vec3{0, 0.06f, 0}, {0.03f, 0.03f, 0.02f}, 2.0f, Flat(i % 2 ? blue : jewel), None(), 8, 5,
           Quat::LookRotation(dir));
  }
}

void PartyHat(MeshBuilder& b) {
  Color a = Color::Hex(0x8b5cf6), c = Color::Hex(0xfacc15), pom = Color::Hex(0xf472b6);
  ColorFn stripes = [=](Vec3 p, Vec3) { return int(std::floor(p.y / 0.07f)) % 2 ? c : a; };
  Quat tilt = Quat::Euler(0, 0, -8);
  b.Cone({0, 0, 0}, 0.18f, 0.4f, 0.0f, stripes, None(), 16, tilt);
  b.Blob(tilt * Vec3{0, 0.41f, 0}, {0.05f, 0.05f, 0.05f}, 2.0f, Flat(pom), None(), 10, 7);
}

void Beanie(MeshBuilder& b) {
  Color wool = Color::Hex(0x2f9e8f), band = Color::Hex(0xf0e6d2);
  ColorFn knit = [=](Vec3 p, Vec3) { return p.y > 0.1f && p.y < 0.14f ? band : wool; };
  b.Shell({0, 0, 0}, {0.28f, 0.25f, 0.29f}, 1.0f, Dome(-0.05f), knit, None(), 20, 12);
  b.Cone({0, -0.015f, 0}, 0.29f, 0.075f, 0.285f, Flat(Color::Hex(0x24877a)), None(), 20);
  b.Blob({0, 0.27f, 0}, {0.075f, 0.07f, 0.075f}, 2.0f, Flat(band), None(), 10, 7);
}

void TopHat(MeshBuilder& b) {
  Color black = Color::Hex(0x23222a), ribbon = Color::Hex(0xc0392b);
  ColorFn body = [=](Vec3 p, Vec3) { return p.y < 0.09f && p.y > 0.03f ? ribbon : black; };
  b.Cone({0, 0, 0}, 0.38f, 0.02f, 0.36f, Flat(black), None(), 20);
  b.Cone({0, 0.01f, 0}, 0.2f, 0.32f, 0.21f, body, None(), 18);
}

}  // namespace

std::vector<HatDef> Hats() {
  return {{"Cap", Cap}, {"Crown", Crown}, {"PartyHat", PartyHat}, {"Beanie", Beanie}, {"TopHat", TopHat}};
}

}  // namespace sb::avatars
