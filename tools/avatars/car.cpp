// The bumper car: a static model in two parts, the paintable shell ("Body", modelled in a light
// grey so the paint material a car is given decides its colour) and everything that keeps its own
// colour ("Trim": the rubber bumper ring, seat, wheels, steering wheel, the pole with its pennant,
// the headlights).
//
// It is modelled in engine space (y up, +z forward, the seated driver's hips at the origin's
// height 0.36) and written lying on its back, z up and forward along -y, the way the game seats
// it: every car is placed under its fighter with the local rotation (-90, 0, 0), which stands it
// upright again, facing the fighter's way.
//
// Sizes: the ring is an ellipse of half-widths 0.86 (sides) and 0.92 (front and back), which is
// what the game's car collider is sized to; the seat cushion's top is at 0.38, where the
// avatar's "CarSitting" pose puts its hips; the pole's pennant is the highest point, at 1.75.
#include <cmath>

#include "tools/avatars/avatar_gen.h"

namespace sb::avatars {
namespace {

WeightFn None() { return Rigid(0); }

// A light shell with a darker lower half, so a single paint still reads as a rounded body.
ColorFn Shell() {
  return [](Vec3 p, Vec3 n) {
    float shade = 0.82f + 0.18f * Clamp01(0.5f + 0.5f * n.y) - (p.y < 0.16f ? 0.12f : 0.0f);
    return Color{shade, shade, shade, 1};
  };
}

void Body(MeshBuilder& b) {
  ColorFn shell = Shell();
  b.Blob({0, 0.27f, -0.02f}, {0.76f, 0.2f, 0.82f}, 3.2f, shell, None(), 22, 10);
  // The front cowl over the driver's legs and the raised rear behind the seat.
  b.Blob({0, 0.43f, 0.42f}, {0.6f, 0.19f, 0.34f}, 2.6f, shell, None(), 18, 9);
  b.Blob({0, 0.42f, -0.55f}, {0.62f, 0.16f, 0.24f}, 2.6f, shell, None(), 18, 8);
  // Side fins.
  for (float side : {-1.0f, 1.0f})
    b.Blob({side * 0.62f, 0.42f, -0.05f}, {0.1f, 0.07f, 0.5f}, 2.4f, shell, None(), 10, 6);
}

void Trim(MeshBuilder& b) {
  Color rubber = Color::Hex(0x2a2b33), seat = Color::Hex(0xf3ead8), seatDark = Color::Hex(0xd9cdb3),
        tyre = Color::Hex(0x1c1c22), chrome = Color::Hex(0xd3d8df), pennant = Color::Hex(0xffd23f),
        lamp = Color::Hex(0xfff4c2);
  // The bumper ring: short capsules joined around the ellipse.
  constexpr int kSegments = 28;
  auto ring = [](int i) {
    float a = 2 * kPi * float(i) / float(kSegments);
    return Vec3{std::sin(a) * 0.86f, 0.2f, std::cos(a) * 0.92f};
  };
  for (int i = 0; i < kSegments; ++i) b.Capsule(ring(i), ring(i + 1), 0.1f, 0.1f, Flat(rubber), None(), 8, 2);
  // The seat: cushion and back rest.
  b.Blob({0, 0.34f, -0.16f}, {0.36f, 0.05f, 0.26f}, 2.8f, Flat(seat), None(), 14, 6);
  b.Blob({0, 0.64f, -0.44f}, {0.4f, 0.3f, 0.09f}, 3.0f, Flat(seatDark), None(), 14, 8, Quat::Euler(-12, 0, 0));
  // Wheels, peeking out below the shell.
  for (float x : {-0.5f, 0.5f})
    for (float z : {-0.5f, 0.5f})
      b.Cone({x - 0.05f, 0.11f, z}, 0.11f, 0.1f, 0.11f, Flat(tyre), None(), 12, Quat::Euler(0, 0, -90));
  // The steering column and wheel, where the seated avatar's hands meet.
  b.Capsule({0, 0.5f, 0.5f}, {0, 0.66f, 0.33f}, 0.03f, 0.03f, Flat(rubber), None(), 6, 2);
  b.Cone({0, 0.66f, 0.33f}, 0.17f, 0.03f, 0.17f, Flat(rubber), None(), 16, Quat::Euler(-55, 0, 0));
  b.Blob({0, 0.69f, 0.31f}, {0.05f, 0.05f, 0.02f}, 2.0f, Flat(pennant), None(), 8, 5, Quat::Euler(-55, 0, 0));
  // The pole at the back with its pennant.
  b.Capsule({0, 0.5f, -0.66f}, {0, 1.75f, -0.7f}, 0.025f, 0.02f, Flat(chrome), None(), 6, 3);
  b.Blob({0.13f, 1.64f, -0.7f}, {0.13f, 0.08f, 0.012f}, 2.2f, Flat(pennant), None(), 10, 5);
  // Headlights on the cowl.
  for (float side : {-1.0f, 1.0f})
    b.Blob({side * 0.3f, 0.43f, 0.75f}, {0.075f, 0.075f, 0.03f}, 2.0f, Flat(lamp), None(), 10, 6);
}

// Lays a part on its back (the inverse of the seating rotation).
void LayDown(Mesh& m) {
  Quat undo = Quat::Euler(-90, 0, 0).Inverse();
  for (Vertex& v : m.verts) {
    v.pos = undo * v.pos;
    v.normal = undo * v.normal;
  }
}

}  // namespace

std::vector<ModelPart> BumperCarParts() {
  std::vector<ModelPart> parts(2);
  parts[0].name = "Body";
  parts[1].name = "Trim";
  MeshBuilder body(&parts[0].mesh), trim(&parts[1].mesh);
  Body(body);
  Trim(trim);
  for (ModelPart& p : parts) LayDown(p.mesh);
  return parts;
}

}  // namespace sb::avatars
