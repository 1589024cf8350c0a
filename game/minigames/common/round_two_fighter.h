// What every mini-game fighter does alike beyond the fighter kit's body, dressing and steering:
//   WearRandomStockAvatar  a bot's stock avatar, drawn once from the game director's avatar
//                          holder: the avatar holder's children go, a copy of the drawn avatar
//                          takes their place (shown, local pose reset) with the fighters'
//                          animation controller when it brings none; its carried bomb and glow
//                          start hidden
//   DrawBotTarget          where a bot heads next: half the time a wavepoint, else a bot (maybe
//                          itself; the player is never a target); the wavepoints when no bot is
//                          left
//   RoundTwoFocus          the player's absence from the application during a round: the time
//                          stops while away (not while the round is paused by the player); 7 s
//                          or more gives the round up, a shorter absence asks for a catch-up
//   CatchUpCr              the catch-up: for one second of game time the game runs at 1 + s
//                          times speed, the player's run and every bot's agent s times faster
#pragma once

#include <optional>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "game/fighters/fighter_rules.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"

namespace sb::game {
class AvatarComponents;
}

namespace sb::game::minigames {

struct StockAvatar {
  Object* model = nullptr;
  Animator* anim = nullptr;
  AvatarComponents* parts = nullptr;  // the avatar's hat holder, bomb and glow, if it has them
  int index = 0;                      // which of the holder's avatars
};
// Nothing (and a warning naming `fighter`) when there is no holder, no avatar or no `avatarsGO`.
std::optional<StockAvatar> WearRandomStockAvatar(Object& fighter, Object* avatarsGO);

Object* DrawBotTarget(const MiniGameDirector& d, Random& rnd);

// Call from the player's OnFocus while its round is on. `wasPaused` and `lastLeave` are the
// fighter's own fields. Returns the seconds to catch up (0: nothing to do).
float RoundTwoFocus(bool focused, fighters::AbsenceRule& absence, RoundTwoResult& result, bool& wasPaused,
                    double& lastLeave);

// Run as the player's task with the seconds RoundTwoFocus returned; `moveSpeed` is the player's
// own (the fighter outlives the task's waits, or the task ends with it).
Task CatchUpCr(RoundTwoResult& result, float seconds, float& moveSpeed, std::vector<Ref<NavAgent>> agents);

}  // namespace sb::game::minigames
