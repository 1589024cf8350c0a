/*
 * Builds the power-up objects in code from simple shapes. Model draws the shapes of one type, and
 * both template builders put them under a child called "Model", so a pickup and the bare model
 * look alike. BuildPowerupCatalogue walks PowerupTable, makes a round-one pickup template for each
 * row and stores that same template in the catalogue record and in the game manager's list. Run it
 * once per game manager, since a second call appends to powerupPrefabs again.
 */
#include "game/powerups/powerup_scene.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/fighters/arena_theme.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

using fighters::ShapeBox;
using fighters::ShapeCylinder;
using fighters::ShapeSphere;

// Adds the shapes as children of `m`, placed around its origin. For none it adds nothing, so a
// template of that type still gets its "Model" child, but an empty one.
void Model(Object* m, Powerups type) {
  switch (type) {
    case Powerups::speedUp: {  // a lightning bolt
      ShapeBox(m, "BoltTop", {0.15f, 0.35f, 0}, {0.18f, 0.5f, 0.18f}, Color::Hex(0xffd400), false)->SetLocalEuler({0, 0, -25});
      ShapeBox(m, "BoltMid", {0, 0.05f, 0}, {0.45f, 0.14f, 0.18f}, Color::Hex(0xffe14d), false);
      ShapeBox(m, "BoltLow", {-0.15f, -0.25f, 0}, {0.18f, 0.5f, 0.18f}, Color::Hex(0xffd400), false)->SetLocalEuler({0, 0, -25});
      break;
    }
    case Powerups::megaPunch: {  // a red glove with a white cuff
      ShapeSphere(m, "Fist", {0, 0.12f, 0}, 0.32f, Color::Hex(0xe63946));
      ShapeSphere(m, "Thumb", {0.22f, 0.05f, 0.12f}, 0.12f, Color::Hex(0xd62828));
      ShapeCylinder(m, "Cuff", {0, -0.25f, 0}, 0.2f, 0.22f, Color::White(), false);
      break;
    }
    case Powerups::groundHit: {  // a hammer
      ShapeBox(m, "Head", {0, 0.3f, 0}, {0.55f, 0.26f, 0.26f}, Color::Hex(0x8d99ae), false);
      ShapeCylinder(m, "Handle", {0, -0.1f, 0}, 0.06f, 0.6f, Color::Hex(0x9c6644), false);
      break;
    }
    case Powerups::pickUp: {  // a big blue glove
      ShapeSphere(m, "Fist", {0, 0.12f, 0}, 0.36f, Color::Hex(0x2f8cff));
      ShapeCylinder(m, "Cuff", {0, -0.27f, 0}, 0.22f, 0.2f, Color::Hex(0xffd23f), false);
      break;
    }
    case Powerups::highJump: {  // a spring
      // The coils sit at y -0.3, -0.12, 0.06 and 0.24. The pad at 0.42 continues the same 0.18
      // step, so change them together.
      for (int i = 0; i < 4; ++i)
        ShapeCylinder(m, "Coil" + std::to_string(i), {0, -0.3f + 0.18f * float(i), 0}, 0.26f, 0.06f,
                      Color::Hex(0x52b788), false);
      ShapeCylinder(m, "Pad", {0, 0.42f, 0}, 0.3f, 0.08f, Color::Hex(0x2d6a4f), false);
      break;
    }
    case Powerups::sizeUp: {  // a mushroom
      // The scale set here flattens the cap: 0.84 in x and z is twice the 0.42 radius, while y is
      // only 0.5.
      ShapeSphere(m, "Cap", {0, 0.2f, 0}, 0.42f, Color::Hex(0x9d4edd))->SetLocalScale({0.84f, 0.5f, 0.84f});
      ShapeSphere(m, "Spot", {0.15f, 0.36f, 0.12f}, 0.1f, Color::White());
      ShapeCylinder(m, "Stem", {0, -0.12f, 0}, 0.14f, 0.36f, Color::Hex(0xfff1d0), false);
      break;
    }
    case Powerups::none:
      break;
  }
}

Color RingColor(Powerups type) {
  switch (type) {
    case Powerups::speedUp: return Color::Hex(0xffe14d);
    case Powerups::megaPunch: return Color::Hex(0xff5d73);
    case Powerups::highJump: return Color::Hex(0x74f2ce);
    case Powerups::sizeUp: return Color::Hex(0xc77dff);
    // groundHit and pickUp share this pale blue with none.
    default: return Color::Hex(0x9fe6ff);
  }
}

Object* SparkleTemplate(Engine& e, const char* name) {
  Object* t = e.CreateTemplate(name);
  auto* ps = t->Add<ParticleSystem>();
  ParticlePresets::Sparkles(*ps);
  return t;
}

}  // namespace

Object* BuildPowerupModelTemplate(Engine& e, Powerups type) {
  Object* t = e.CreateTemplate("PowerupModel " + std::string(PowerupsName(type)));
  Model(Create("Model", t), type);
  return t;
}

Object* BuildPickupTemplate(Engine& e, Powerups type, bool roundOne) {
  Object* t = e.CreateTemplate("Powerup " + std::string(PowerupsName(type)));
  t->SetLocalPosition({0, 0.9f, 0});
  auto* trigger = t->Add<SphereCollider>();
  trigger->SetRadius(0.7f);
  trigger->SetTrigger(true);
  auto* ps = t->Add<PowerUpScript>();
  ps->powerupType = type;
  ps->roundOne = roundOne;
  Object* model = Create("Model", t);
  Model(model, type);
  Object* ring = Create("Ring", t);
  // The ring lies 0.8 below a root that sits at 0.9, so 0.1 above the parent's origin. As a child
  // of the root it moves with the pickup's bob.
  ring->SetLocalPosition({0, -0.8f, 0});
  auto* ws = ring->Add<WorldSprite>();
  ws->texture = BuiltinTextures::Ring().id;
  ws->size = {1.3f, 1.3f};
  ws->color = RingColor(type);
  ws->facing = SpriteFacing::Flat;
  return t;
}

PowerupManager* BuildPowerupCatalogue(Engine& e, GameManager& gm) {
  Object* o = e.Create("PowerupManager");
  auto* pm = o->Add<PowerupManager>();
  int index = 0;
  for (const PowerupInfo& info : PowerupTable()) {
    Object* tmpl = BuildPickupTemplate(e, info.type, true);
    // The index counts up from 0 in table order, so reordering the table renumbers the records.
    pm->powerups.push_back({info.type, index++, tmpl, info.id});
    gm.powerupPrefabs.push_back(tmpl);
  }
  if (!gm.keyParticlesPrefab) gm.keyParticlesPrefab = SparkleTemplate(e, "KeyParticles");
  return pm;
}

}  // namespace sb::game
