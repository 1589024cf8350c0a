// LevelsScript sits on every round-one arena: it names the arena's director and, once the
// arena's coin toss reports startGame, has the director rebuild its navigation surface (the toss
// ground is gone by then and the floor is as it will be played).
#pragma once

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"

namespace sb::game {

class LevelsScript final : public ComponentOf<LevelsScript> {
 public:
  Ref<RoundOneDirector> levelManager;

  void Start() override;

 private:
  bool TossStarted() const;
  Task RebuildAfterTossCr();
};

}  // namespace sb::game
