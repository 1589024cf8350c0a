/*
 * Assembles reusable templates in code: one-shot particle effects, and the collider, model and
 * ground marker of a bomb or balloon.
 */
#include "game/fighters/templates.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/fighters/arena_theme.h"

namespace sb::game::fighters {

Object* EffectTemplate(Engine& e, const std::string& name, void (*preset)(ParticleSystem&), float lifetime) {
  Object* t = e.CreateTemplate(name);
  auto* ps = t->Add<ParticleSystem>();
  preset(*ps);
  // Set after the preset runs, so it replaces whatever end action the preset chose.
  ps->endAction = ParticleEnd::Destroy;
  if (lifetime > 0) ps->lifetime = lifetime;
  return t;
}

Object* DressGroundBomb(Object* t, const GroundBombLook& look) {
  auto* trigger = t->Add<SphereCollider>();
  trigger->SetTrigger(true);
  trigger->SetRadius(look.triggerRadius);
  trigger->SetCenter({0, 0.5f, 0});
  // Created before the area marker so that it stays the first child, where the hazard script looks
  // for it. The marker is its sibling, so swelling the holder leaves the marker's size alone.
  Object* holder = Create("Holder", t);
  holder->SetLocalPosition({0, 0.5f, 0});
  if (look.balloon) {
    ShapeSphere(holder, "Model", {}, 0.5f, look.model);
    ShapeCylinder(holder, "Knot", {0, -0.52f, 0}, 0.06f, 0.1f, Color::Hex(0xff5a8a), false);
  } else {
    ShapeSphere(holder, "Model", {}, 0.45f, look.model);
    ShapeCylinder(holder, "Fuse", {0, 0.5f, 0}, 0.05f, 0.18f, Color::Hex(0xc9a66b), false);
  }
  Object* area = Create("Area", t);
  area->SetLocalPosition({0, 0.04f, 0});
  auto* ws = area->Add<WorldSprite>();
  ws->texture = BuiltinTextures::Disc().id;
  // The size is a full width: a radius of 5 makes a 10 by 10 marker.
  ws->size = {look.radius * 2, look.radius * 2};
  ws->color = look.balloon ? Color::Hex(0x3fa0ff, 0.22f) : Color::Hex(0xff3b3b, 0.22f);
  ws->facing = SpriteFacing::Flat;
  return area;
}

}  // namespace sb::game::fighters
