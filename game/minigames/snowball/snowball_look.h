// How the snowball ground wears round one's theme: every piece takes the theme's ground colour
// (alternating tiles a shade apart, so the pieces read as separate) and carries one small
// decoration of the theme's scenery kind (a snow heap and icicle, a sweet, a bush), set off the
// piece's middle so it never hides a fighter standing on the wavepoint. The decoration is a
// child of its piece and falls with it.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace sb::game::snowball {

void DressPiece(Object* piece, const std::string& material);
// `index` varies the decoration's corner and turn from piece to piece.
Object* DecoratePiece(Engine& e, const std::string& scenery, Object* piece, int index);

}  // namespace sb::game::snowball
