// What a last-fighter-standing director does when its arena first runs, once it has dressed it:
// the round-two HUD's timer goes out of sight (these rounds run no clock); the bots arrive once
// the game director's `tapped` is set, each dressed by `dress` before any is shown; the
// last-fighter-standing wait runs with `celebrate`; and the trace's round start is written the
// moment play begins (startGame).
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"

namespace sb::game::minigames {

void StartLastFighterRound(MiniGameDirector& d, RoundTwoResult& result, std::function<void(Object*)> dress,
                           std::function<void()> celebrate);

}  // namespace sb::game::minigames
