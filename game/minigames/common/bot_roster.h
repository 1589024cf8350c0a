// The bots of a mini-game: how they arrive and how they leave.
//
// Arrival: a mini-game's bots are hidden in the scene until its arena is shown. Then, once the
// game director's `tapped` is set (it already is after round one), every bot is dressed and,
// one bot a frame in list order, each gets a continuation that waits a random 0..maxDelay
// seconds and shows it. So the field fills within two seconds, in no fixed order.
//
// Leaving: RemoveBot takes a bot out of the director's `allBots` and destroys it, once: a
// second call for the same bot (two water volumes in one step, a blast and a fall together)
// changes nothing and reports false, so nobody credits or lists an elimination twice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"

namespace sb::game::minigames {

struct ArrivalOptions {
  float maxDelay = 2.0f;                  // each bot shows after 0..maxDelay seconds
  std::function<bool()> ready;            // waited on first (the director's tapped); none: at once
  std::function<void(Object*)> dress;     // called on every bot before any is shown
};

// The arrival sequence, run by the director (`owner` owns the per-bot continuations).
Task BotArrivalCr(Component& owner, std::vector<ObjRef> bots, ArrivalOptions options);

// Removes `bot` from `director.allBots` and destroys it. True only the first time for a bot
// still listed; dead handles are dropped from the list on the way.
bool RemoveBot(MiniGameDirector& director, Object* bot);

// Where a bot heads next: half the time a wavepoint, else a bot of the roster (possibly itself;
// the player is never a target); the wavepoints when no bot is left; none when nothing is.
Object* DrawBotTarget(const MiniGameDirector& director, Random& rnd);

// Live bots of the roster, in list order.
std::vector<Object*> LiveBots(const MiniGameDirector& director);

}  // namespace sb::game::minigames
