/*
 * Gives a ground piece its material and builds its small corner ornament out of simple shapes. The
 * scenery name picks the ornament's shape and, through the theme look, its colours; the piece's
 * index picks the corner and turn, so the same index gives the same placement.
 */
#include "game/minigames/snowball/snowball_look.h"

#include "game/fighters/arena_theme.h"

namespace sb::game::snowball {

namespace {
constexpr float kCornerOffset = 1.05f;  // from a piece's middle, on x and z
// Half the 0.6 piece height set in snowball_scene.cpp; the two must change together, or
// decorations float or sink.
constexpr float kTop = 0.3f;            // a piece's top above its middle
}  // namespace

void DressPiece(Object* piece, const std::string& material) { fighters::ApplyGroundMaterial(piece, material); }

Object* DecoratePiece(Engine& e, const std::string& scenery, Object* piece, int index) {
  if (!piece) return nullptr;
  fighters::ThemeLook look = fighters::LookFor(scenery);
  Object* deco = e.Create("Decoration", piece);
  // A corner of the piece's top, turning from piece to piece.
  static constexpr float kCorners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  // Index 6 takes corner 2, (-1, -1), and a turn of 222 degrees. The index must not be negative,
  // as it would read outside the table.
  const float* c = kCorners[index % 4];
  deco->SetLocalPosition({c[0] * kCornerOffset, kTop, c[1] * kCornerOffset});
  deco->SetLocalEuler({0, float(index * 37 % 360), 0});
  // Matches part of the name; a scenery with neither word gets the bush.
  if (scenery.find("FrostyHarbour") != std::string::npos) {
    fighters::ShapeSphere(deco, "Heap", {0, 0.05f, 0}, 0.32f, Color::Hex(0xf4f8ff))->SetLocalScale({0.75f, 0.35f, 0.75f});
    fighters::ShapeBox(deco, "Icicle", {0.08f, 0.3f, 0}, {0.12f, 0.5f, 0.12f}, look.prop, false)->SetLocalEuler({0, 45, 10});
  } else if (scenery.find("CandyCove") != std::string::npos) {
    fighters::ShapeCylinder(deco, "Stick", {0, 0.3f, 0}, 0.03f, 0.6f, look.propAlt, false);
    fighters::ShapeSphere(deco, "Sweet", {0, 0.7f, 0}, 0.18f, look.prop);
  } else {
    fighters::ShapeSphere(deco, "Bush", {0, 0.14f, 0}, 0.22f, look.prop);
    fighters::ShapeSphere(deco, "Bud", {0.16f, 0.1f, 0.08f}, 0.14f, look.propAlt);
  }
  return deco;
}

}  // namespace sb::game::snowball
