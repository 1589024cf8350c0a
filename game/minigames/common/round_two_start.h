// What a last-fighter-standing director does when its arena first runs, and how its winner
// celebrates.
//   DressRoundTwoGround    every ground piece takes the catalogue's ground material for the
//                          director's row and round one's theme, and the theme's scenery for that
//                          row stands around the arena (under the director's parent, so a ground
//                          piece that is scaled or shrinks never drags it along)
//   StartLastFighterRound  the round-two HUD's timer goes out of sight (these rounds run no
//                          clock); the bots arrive once the game director's `tapped` is set, each
//                          dressed by `dress` before any is shown; the last-fighter-standing wait
//                          runs with `celebrate`; the trace's round start is written the moment
//                          play begins (startGame)
//   CelebrateLastFighter   the winner dances (its animator's flag for the stored dance, and "Run"
//                          too where the round asks for it), turns to face the camera, and the
//                          arena camera glides to its close-up point
#pragma once

#include <functional>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"

namespace sb::game::minigames {

void DressRoundTwoGround(MiniGameDirector& d, const std::vector<ObjRef>& groundPieces, int roundIndex);

void StartLastFighterRound(MiniGameDirector& d, RoundTwoResult& result, std::function<void(Object*)> dress,
                           std::function<void()> celebrate);

struct Winner {
  Object* fighter = nullptr;  // the player's fighter
  Animator* anim = nullptr;   // its avatar's animator
  Object* closeUp = nullptr;  // its close-up point
  bool run = false;           // the "Run" flag goes up with the dance
};
void CelebrateLastFighter(const Winner& winner, Object* levelCam);

}  // namespace sb::game::minigames
