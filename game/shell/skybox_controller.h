// SkyboxController: turns the sky slowly and for ever, 1 degree about the vertical axis every
// `speed` seconds of game time, as one linear tween repeated incrementally.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class SkyboxController final : public ComponentOf<SkyboxController> {
 public:
  float speed = 10.0f;  // seconds per degree

  void Start() override;

 private:
  Tween spin_;
};

}  // namespace sb::game
