/*
 * Gives arenas their colours and builds simple shapes and scenery from them. LookFor turns a theme
 * name into a palette, which ApplyGroundMaterial uses for floor pieces and BuildScenery for the
 * props around them. The Shape helpers share one mesh per shape and set the size by scaling, while
 * each object gets its own material.
 */
#include "game/fighters/arena_theme.h"

#include <memory>

#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace sb::game::fighters {

// Matches by substring, so names with a prefix or a suffix such as "Two" find their theme. An
// empty name takes the lagoon look without a warning.
ThemeLook LookFor(const std::string& name) {
  if (name.find("FrostyHarbour") != std::string::npos)
    return {Color::Hex(0xeaf6ff), Color::Hex(0xd3e8fa), Color::Hex(0x9cc3e6), Color::Hex(0x7fb8e6),
            Color::Hex(0xffffff), Color::Hex(0x1f6fc4), Color::Hex(0x6fd3f0)};
  if (name.find("CandyCove") != std::string::npos)
    return {Color::Hex(0xffc7e6), Color::Hex(0xffb0d9), Color::Hex(0xe77fb8), Color::Hex(0x8fe3c1),
            Color::Hex(0xfff07a), Color::Hex(0x2aa1d8), Color::Hex(0x7fe6e6)};
  if (name.find("SunnyLagoon") == std::string::npos && !name.empty())
    LogWarn("arena", "unknown theme '", name, "'; using the lagoon look");
  return {Color::Hex(0x7cd65a), Color::Hex(0x6cc44c), Color::Hex(0xe3c27a), Color::Hex(0x2e9e4f),
          Color::Hex(0xf08a3c), Color::Hex(0x1790d8), Color::Hex(0x3fd0e0)};
}

void ApplyGroundMaterial(Object* piece, const std::string& material) {
  if (!piece) return;
  ThemeLook look = LookFor(material);
  bool alt = material.size() > 3 && material.compare(material.size() - 3, 3, "Two") == 0;
  const std::string& n = piece->Name();
  // Pieces alternate by the last character of their name, and a material ending in "Two" swaps the
  // pattern. A piece ending in 3 gets floorAlt normally but floor with "CandyCoveTwo"; one ending
  // in 2 gets the reverse.
  bool odd = !n.empty() && (n.back() - '0') % 2 == 1;
  Color c = alt != odd ? look.floorAlt : look.floor;
  std::vector<MeshRenderer*> rs;
  piece->GetAllInChildren(rs, true);
  // Only the piece's own renderer is coloured; objects placed under it keep their colours.
  for (MeshRenderer* r : rs)
    if (r->GetObject() == piece) r->SetColor(c);
}

Object* ShapeBox(Object* parent, const std::string& name, Vec3 pos, Vec3 size, Color c, bool solid) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  o->SetLocalScale(size);
  auto* r = o->Add<MeshRenderer>();
  static std::shared_ptr<MeshData> box = MakeBox();
  r->mesh = box;
  r->material = MakeMaterial(c);
  if (solid) o->Add<BoxCollider>();
  return o;
}

Object* ShapeCylinder(Object* parent, const std::string& name, Vec3 pos, float radius, float height, Color c,
                      bool solid) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  // The shared mesh has radius 0.5 and height 1, so the scale is the diameter across and the
  // height as given: radius 1.6 and height 0.8 give {3.2, 0.8, 3.2}.
  o->SetLocalScale({radius * 2, height, radius * 2});
  auto* r = o->Add<MeshRenderer>();
  static std::shared_ptr<MeshData> cyl = MakeCylinder(0.5f, 1.0f, 32);
  r->mesh = cyl;
  r->material = MakeMaterial(c);
  if (solid) {
    // A cylinder collides as its mesh (the walkable tops of round floors).
    auto* mc = o->Add<MeshCollider>();
    mc->SetMesh(cyl);
  }
  return o;
}

Object* ShapeSphere(Object* parent, const std::string& name, Vec3 pos, float radius, Color c) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  o->SetLocalScale({radius * 2, radius * 2, radius * 2});
  auto* r = o->Add<MeshRenderer>();
  // Built once and shared by all spheres, so changing this mesh would change every one of them.
  static std::shared_ptr<MeshData> sphere = MakeSphere(0.5f, 16, 12);
  r->mesh = sphere;
  r->material = MakeMaterial(c);
  return o;
}

Object* BuildScenery(Engine& e, const std::string& scenery, Object* parent) {
  ThemeLook look = LookFor(scenery);
  Object* root = e.Create("Scenery " + scenery, parent);
  // Tests the same names as LookFor, so shapes and colours agree; any other name gets the trunks
  // and crowns that go with the lagoon colours.
  bool frosty = scenery.find("FrostyHarbour") != std::string::npos;
  bool candy = scenery.find("CandyCove") != std::string::npos;
  // Props stand on small rocks out in the water, in a ring well clear of the floor.
  for (int i = 0; i < 10; ++i) {
    // Ten props stand 36 degrees apart, turned by 0.3 radians. Their distances repeat as 21, 23.5
    // and 26, so the ring looks uneven but is the same on every build.
    float a = float(i) / 10.0f * 2 * kPi + 0.3f;
    float r = 21.0f + float(i % 3) * 2.5f;
    Vec3 p{std::cos(a) * r, -0.2f, std::sin(a) * r};
    Object* spot = e.Create("Prop" + std::to_string(i), root);
    spot->SetLocalPosition(p);
    // Rocks and props are built without colliders, so they are only for show.
    ShapeCylinder(spot, "Rock", {}, 1.6f, 0.8f, look.edge, false);
    if (frosty) {
      ShapeBox(spot, "Ice", {0, 1.2f, 0}, {0.5f, 2.0f, 0.5f}, look.prop, false)->SetLocalEuler({0, 45, 12});
    } else if (candy) {
      ShapeCylinder(spot, "Stick", {0, 1.5f, 0}, 0.05f, 2.2f, look.propAlt, false);
      ShapeSphere(spot, "Sweet", {0, 3.1f, 0}, 0.45f, look.prop);
    } else {
      ShapeCylinder(spot, "Trunk", {0, 1.6f, 0}, 0.08f, 3.2f, Color::Hex(0x8a5a2b), false);
      ShapeSphere(spot, "Crown", {0, 3.2f, 0}, 0.55f, look.prop);
    }
  }
  return root;
}

}  // namespace sb::game::fighters
