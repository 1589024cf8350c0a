// GroundPieceRoundSix: one crumbling tile of the jump-up tiers.
//
// The first fighter to touch a tile once play has begun starts it crumbling: it turns white at
// once and switches off a second later, leaving a hole the fighters fall through. A tile crumbles
// once (later touches do nothing), and a tile with canFall off never does: the few solid tiles
// let a careful player hold out for a while.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GroundPieceRoundSix final : public ComponentOf<GroundPieceRoundSix> {
 public:
  static constexpr float kCrumbleSeconds = 1.0f;
  bool canFall = true;
  bool started = false;  // the tile has begun to crumble

  // A fighter touched the tile.
  void Remove();

 private:
  Task CrumbleCr();
};

}  // namespace sb::game
