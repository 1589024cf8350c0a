// What every mini-game director does when its arena is shown, and how its winner celebrates.
//
// StartRoundTwoArena: once the game director's `tapped` is set (it already is after round one)
// every bot is dressed by `dress` and the bots arrive one a frame, each after 0..2 s; the
// last-fighter-standing wait runs (with `celebrate` when the field is won); and the trace's round
// start is written the moment play begins.
//
// CelebrateWinner: the player's fighter dances its stored dance, turns to face the camera
// (local rotation 0, 180, 0) and the arena camera glides to the fighter's close-up point. A
// round that hands over no close-up point gets no glide: the camera simply stops following.
#pragma once

#include <functional>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"

namespace sb::game::minigames {

void StartRoundTwoArena(MiniGameDirector& d, RoundTwoResult& result, std::function<void(Object*)> dress,
                        std::function<void()> celebrate);

void CelebrateWinner(Object* player, Animator* anim, Object* levelCam, Object* closeUp);

}  // namespace sb::game::minigames
