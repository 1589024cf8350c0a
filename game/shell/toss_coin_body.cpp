// The coin's rigid body. Until the physics layer is linked the coin does not fly: contacts are
// delivered by the engine's dispatch path (tests inject them).
#include "game/shell/toss_coin.h"

namespace sb::game {

void TossCoinScript::SetBodyKinematic(bool) {}
void TossCoinScript::AddUpwardImpulse(float) {}

}  // namespace sb::game
