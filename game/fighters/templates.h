// Templates every round's scene builder shares: particle effects that clean up after themselves,
// and the look of a ground bomb or balloon (the hazard script is the round's own).
#pragma once

#include <string>

#include "engine/core/core.h"

namespace sb {
class ParticleSystem;
}

namespace sb::game::fighters {

// A particle effect template that removes itself when done (`lifetime` > 0 overrides the
// preset's).
Object* EffectTemplate(Engine& e, const std::string& name, void (*preset)(ParticleSystem&), float lifetime);

// How a ground bomb looks and where it is set off.
struct GroundBombLook {
  bool balloon = false;          // a balloon (round, with a knot) instead of a bomb with a fuse
  float radius = 5;              // blast radius: the size of the area marker on the ground
  float triggerRadius = 0.75f;   // a fighter within this of the bomb's middle sets it off
  Color model = Color::White();  // the bomb's or balloon's colour
};

// Dresses a ground-bomb template `t` (its hazard script already added): the trigger sphere, the
// model under a holder (first child, then its first child: the script flashes or swells it) and
// the flat area marker. Returns the area marker.
Object* DressGroundBomb(Object* t, const GroundBombLook& look);

// A ground-bomb template named `name` carrying the round's hazard script `Bomb` (the fields
// isBalloon, radius, scaleFactorBalloon, explosionFx, waterExplosionFx and areaSprite), dressed
// by DressGroundBomb.
template <class Bomb>
Bomb* GroundBombTemplate(Engine& e, const std::string& name, const GroundBombLook& look, float scaleFactorBalloon,
                         Object* explosionFx, Object* waterExplosionFx) {
  Object* t = e.CreateTemplate(name);
  auto* bs = t->Add<Bomb>();
  bs->isBalloon = look.balloon;
  bs->radius = look.radius;
  bs->scaleFactorBalloon = scaleFactorBalloon;
  bs->explosionFx = explosionFx;
  bs->waterExplosionFx = waterExplosionFx;
  bs->areaSprite = DressGroundBomb(t, look);
  return bs;
}

}  // namespace sb::game::fighters
