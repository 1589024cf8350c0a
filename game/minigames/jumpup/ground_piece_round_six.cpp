/*
 * Turns a touched tile white, then switches the whole object off after a wait.
 */
#include "game/minigames/jumpup/ground_piece_round_six.h"

#include "engine/render/render.h"

namespace sb::game {

void GroundPieceRoundSix::Remove() {
  if (!canFall || started) return;
  // Raised before the wait starts, so further touches return early and cannot start a second
  // countdown.
  started = true;
  std::vector<MeshRenderer*> looks;
  Obj().GetAllInChildren(looks, true);
  for (MeshRenderer* r : looks) {
    Color white = Color::White();
    white.a = r->GetColor().a;  // a see-through tier stays see-through
    r->SetColor(white);
  }
  StartTask(CrumbleCr());
}

Task GroundPieceRoundSix::CrumbleCr() {
  co_await Wait{kCrumbleSeconds};
  Obj().SetActive(false);
}

}  // namespace sb::game
