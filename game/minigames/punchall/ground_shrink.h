// GroundShrink: the platform of a second-round arena that shrinks once play begins.
//
// It watches the director of its `type` (one reference per mini-game; only that one is read):
// from the moment that director's startGame is set, the ground loses `shrinkFactor` scale units
// a second on x and z, and the bots' navigation surface is rebuilt every 0.5 s (not every
// frame). It stops for good at `minScale`, or the moment the watched round has no bot left.
#pragma once

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "game/shell/flow_seams.h"
#include "game/shell/game_types.h"

namespace sb::game {

class GroundShrink final : public ComponentOf<GroundShrink> {
 public:
  GameType type = GameType::punchall;
  Ref<NavSurface> surface;
  float shrinkFactor = 0.2f;
  float minScale = 3;
  // One reference per mini-game director, GameType order from punch-all.
  Ref<MiniGameDirector> levelManager, levelManagerThree, levelManagerFour, levelManagerFive, levelManagerSix,
      levelManagerSeven;

  MiniGameDirector* Watched() const;
  bool StartShrinking() const;
  bool Completed() const;

  void Start() override;

 private:
  Task ShrinkCr();
  Task NavigationCr();
};

}  // namespace sb::game
