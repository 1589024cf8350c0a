// ScoreIncreaseTextScript: the "+1" that rises over the player's fighter each time it scores.
// A copy of the template is placed under the fighter; it starts 1.7 units over the fighter's
// feet and rises at moveSpeed units a second in world space (so it leaves the running fighter
// behind). Its text is world-space text, which always faces the camera upright. The template's
// animation ends its life: its "DestroyThis" event (FunctionalScript) removes the copy.
#pragma once

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace sb::game {

class ScoreIncreaseTextScript final : public ComponentOf<ScoreIncreaseTextScript> {
 public:
  static constexpr float kLifetime = 0.8f;
  float moveSpeed = 5;

  void Start() override;
  void Update() override;
};

// The pop-up's template (hidden): world-space "+1" with the script and its animation.
Object* BuildScorePopUpTemplate(Engine& e);

}  // namespace sb::game
