// The look of an arena theme: the ground material a floor piece takes and the scenery set placed
// around the arena. The arena catalogue names them ("Materials/Ground/SunnyLagoonOne",
// "Scenery/FrostyHarbour/One"); this file turns the names into colours and simple props.
// Unknown names take the first theme's look with a warning, so a bad catalogue row never leaves
// an arena undressed.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace sb::game::fighters {

struct ThemeLook {
  Color floor, floorAlt, edge, prop, propAlt, water, shallow;
};

// The theme whose asset name appears in `name` (SunnyLagoon, FrostyHarbour, CandyCove).
ThemeLook LookFor(const std::string& name);

// Colours the floor piece's renderers with the material's colour (every second tile slightly
// darker, by the piece's name ending in an odd digit).
void ApplyGroundMaterial(Object* piece, const std::string& material);

// Builds the named scenery set (decorative, no colliders) around the arena under `parent`;
// returns its root.
Object* BuildScenery(Engine& e, const std::string& scenery, Object* parent);

// Small shape helpers every round's scene builders share.
Object* ShapeBox(Object* parent, const std::string& name, Vec3 pos, Vec3 size, Color c, bool solid);
Object* ShapeCylinder(Object* parent, const std::string& name, Vec3 pos, float radius, float height, Color c,
                      bool solid);
Object* ShapeSphere(Object* parent, const std::string& name, Vec3 pos, float radius, Color c);

}  // namespace sb::game::fighters
