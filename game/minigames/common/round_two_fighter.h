// What every mini-game fighter does the same way when it leaves the round: dropping into the
// water, falling out of the world, and leaving the application in the middle of a round.
//
// The water (DropInWater), after the round is decided or complete: the player's fighter just
// leaves the field (switched off) and a bot stays where it is. Before that, a fighter drops out
// once (a second water volume in the same step changes nothing):
//   a bot      its name goes on the round-two result list and it leaves the roster (removeBot);
//   the player with at most kPlaceBots bots left, the round is won in place (places two to
//              five); with more, its name goes on the list, "WaterSplash" plays, the music stops
//              and the round is lost (the panels 0.5 s later).
// Falling out of the world (height -150 or lower, checked every 3 s while the game runs) loses
// the round too, without a name or a sound.
//
// The background (FocusChanged, the player's fighter only, while the round runs and the player has
// not paused it): losing focus stops the game; coming back after 7 s or more gives the round up; a shorter absence runs the
// game fast for one second of game time (time scale 1 + s, the player's run and every bot's
// agent s times faster, then all restored). Absences are measured on the monotonic clock, and one
// under 1 ms simply resumes. A lost round keeps its time scale at 0 throughout. A round the player
// paused is left alone: the pause is not an absence.
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/fighters/fighter_rules.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"

namespace sb::game::minigames {

inline constexpr int kPlaceBots = 4;          // the player dropping out with this many bots or fewer places
inline constexpr float kWorldFloor = -150.0f;  // below this a fighter has left the world

enum class Drop { ignored, leftField, botOut, placed, lost };

// A fighter entered the water. `out` is the fighter's one-shot flag (set when it drops out).
Drop DropInWater(MiniGameDirector& d, RoundTwoResult& r, Object& fighter, bool isAi, const std::string& name,
                 bool& out, const std::function<void()>& removeBot);

// The player's fighter's deep-fall check; true when it lost the round.
bool FellOutOfWorld(MiniGameDirector& d, RoundTwoResult& r, Object& fighter, bool& out);

// The background rule's state on the player's fighter.
struct FocusState {
  bool wasPaused = false;  // the application lost focus during the round
  double lastLeave = 0;    // monotonic seconds when it did
  fighters::AbsenceRule rule;
};

// The player's fighter gained or lost focus. `moveSpeed` is its running speed (sped up during a
// catch-up). The catch-up is the director's task, so the speeds come back even when the fighter
// leaves the field meanwhile.
void FocusChanged(bool focused, FocusState& s, MiniGameDirector& d, RoundTwoResult& r, float& moveSpeed);

}  // namespace sb::game::minigames
