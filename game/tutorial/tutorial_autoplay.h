// The built-in player of the tutorial (the runner's --autoplay): after a short look at the start
// panel it takes hold of the stick (that is its first tap) and, in each phase, goes for the
// nearest bot it can knock into the water: it comes round to the bot's inner side, then runs
// through it towards the edge. It holds the same virtual stick a person's keys drive, and lets
// go once the tutorial is complete.
#pragma once

#include "engine/core/core.h"
#include "game/minigames/common/stick_policy.h"

namespace sb::game {

class TutorialManager;

class TutorialAutoplay final : public ComponentOf<TutorialAutoplay> {
 public:
  float lookSeconds = 1.5f;  // real seconds at the start panel before the first "tap"

  // What the player would do now (tests call it directly).
  static minigames::StickChoice Decide(const TutorialManager& tm);

  void Start() override;
  void OnDestroy() override;

 private:
  double startedAt_ = 0;
};

}  // namespace sb::game
