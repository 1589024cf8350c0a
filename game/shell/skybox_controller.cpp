/*
 * Starts an endless linear turn of its object, taking 10 seconds per loop when `speed` is zero or
 * negative.
 */
#include "game/shell/skybox_controller.h"

namespace sb::game {

void SkyboxController::Start() {
  float seconds = speed > 0 ? speed : 10.0f;
  spin_ = Tweens::RotateBy(GetObject(), {0, 1, 0}, seconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
}

}  // namespace sb::game
