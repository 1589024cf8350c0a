// The rules every round's fighters share that need no scene: the punch duel, which name a bot
// wears, and what a return from the background does to a running round. Keeping them free of
// objects lets the tests walk every case directly.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb::game::fighters {

// ---- punch duel ----------------------------------------------------------------------------

// What the duel reads of one fighter.
struct DuelFighter {
  Vec3 position;
  Vec3 forward{0, 0, 1};
  Vec3 up{0, 1, 0};
  bool megaPunch = false;
};

// True when `self` lands the punch on `other`. A mega punch beats none. Otherwise the angles
// decide: a = signed angle from self's facing to the line towards other, d = 180 minus the same
// angle seen from other. A bot wins when a < d; the player wins outright within 5 degrees, by
// a < d within 10, with a 30 % chance when both stand within 30 degrees, and otherwise by a < d
// with d folded into 0..180. `rnd` is drawn only for the 30 % case.
bool PunchDuel(const DuelFighter& self, const DuelFighter& other, bool selfIsPlayer, Random& rnd);

// ---- bot names -----------------------------------------------------------------------------

// At least 30 friendly names bots wear.
const std::vector<std::string>& BotNames();

// A bot's name: drawn uniformly from the names other than the player's and those in `taken`
// (the names this match's bots already wear); once every other name is taken, from the names
// other than the player's; with none left, from all of them; "" from an empty list. The name
// drawn is added to `taken` when one is given.
std::string DrawBotName(const std::vector<std::string>& names, const std::string& playerName, Random& rnd,
                        std::vector<std::string>* taken = nullptr);

// ---- the background rule -------------------------------------------------------------------

// What coming back from the background does to a running round.
struct ReturnAction {
  enum class Kind { none, resume, catchUp, giveUp } kind = Kind::none;
  float seconds = 0;  // the absence, whole milliseconds
};

// Tracks one absence on a monotonic clock (seconds). An absence of 7 s or more gives the round
// up; under 1 ms the round simply resumes; anything between catches up for one second of game
// time at a time scale of 1 + seconds.
class AbsenceRule {
 public:
  static constexpr float kGiveUpSeconds = 7.0f;
  void Left(double now);
  bool Away() const { return away_; }
  ReturnAction Returned(double now);
 private:
  bool away_ = false;
  double leftAt_ = 0;
};

}  // namespace sb::game::fighters
