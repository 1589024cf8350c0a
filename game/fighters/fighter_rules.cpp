/*
 * Decides punches, draws bot names and classifies absences from plain values, with no scene
 * access. Randomness comes in through the caller's Random and time through the caller's clock.
 * Only the absence rule keeps state between calls: Left opens an absence and Returned closes it.
 */
#include "game/fighters/fighter_rules.h"

#include <algorithm>
#include <cmath>

namespace sb::game::fighters {

const std::vector<std::string>& BotNames() {
  static const std::vector<std::string> names = {
      "Mango", "Pickles", "Biscuit", "Noodle", "Sunny", "Bubbles", "Waffles", "Pebble", "Ziggy", "Coco",
      "Marble", "Toffee", "Peanut", "Jellybean", "Skipper", "Dumpling", "Pip", "Rosie", "Bongo", "Maple",
      "Nugget", "Sprout", "Tiki", "Juniper", "Squeak", "Poppy", "Taco", "Olive", "Ripple", "Zuzu",
      "Fizz", "Kiwi", "Bean", "Luna", "Captain Splash", "Muffin"};
  return names;
}

bool PunchDuel(const DuelFighter& self, const DuelFighter& other, bool selfIsPlayer, Random& rnd) {
  // When both or neither throw a mega punch, neither test applies and the angles decide.
  if (self.megaPunch && !other.megaPunch) return true;
  if (!self.megaPunch && other.megaPunch) return false;
  Vec3 d3 = other.position - self.position;
  float a = SignedAngle(self.forward, d3, self.up);
  float c = SignedAngle(other.forward, d3, other.up);
  float d = 180.0f - c;
  if (!selfIsPlayer) return a < d;
  float absA = std::fabs(a);
  if (absA <= 5.0f) return true;
  if (absA <= 10.0f) return a < d;
  if (absA <= 30.0f && std::fabs(d) <= 30.0f) return rnd.Range(0.0f, 100.0f) <= 30.0f;
  // Without this fold a c of -170 gives d = 350, and an a of 40 would win; folded, d is 10 and the
  // player loses.
  if (d > 180.0f) d = std::fabs(360.0f - d);
  return a < d;
}

std::string DrawBotName(const std::vector<std::string>& names, const std::string& playerName, Random& rnd,
                        std::vector<std::string>* taken) {
  if (names.empty()) return "";
  auto drawAmong = [&](auto keep) -> const std::string* {
    // The pool points into `names`, so the chosen pointer stays valid after the pool is gone.
    std::vector<const std::string*> pool;
    for (const std::string& n : names)
      if (keep(n)) pool.push_back(&n);
    return pool.empty() ? nullptr : pool[size_t(rnd.Range(0, int(pool.size())))];
  };
  auto isTaken = [taken](const std::string& n) {
    return taken && std::find(taken->begin(), taken->end(), n) != taken->end();
  };
  const std::string* chosen = drawAmong([&](const std::string& n) { return n != playerName && !isTaken(n); });
  // Without a `taken` list the first draw already used this same filter, so repeating it could not
  // help.
  if (!chosen && taken) chosen = drawAmong([&](const std::string& n) { return n != playerName; });
  if (!chosen) chosen = &names[size_t(rnd.Range(0, int(names.size())))];
  if (taken) taken->push_back(*chosen);
  return *chosen;
}

void AbsenceRule::Left(double now) {
  away_ = true;
  leftAt_ = now;
}

ReturnAction AbsenceRule::Returned(double now) {
  ReturnAction r;
  if (!away_) return r;
  away_ = false;
  double diff = now - leftAt_;
  if (!(diff > 0)) diff = 0;  // a clock that did not move (or a bad reading) counts as no absence
  // A difference of 6.9999999999 s becomes 7000 ms here instead of 6999, and so reaches the
  // give-up limit.
  double ms = std::floor(diff * 1000.0 + 1e-6);  // whole milliseconds, robust to binary fractions
  r.seconds = float(ms / 1000.0);
  if (r.seconds >= kGiveUpSeconds) r.kind = ReturnAction::Kind::giveUp;
  else if (ms < 1.0) r.kind = ReturnAction::Kind::resume;
  else r.kind = ReturnAction::Kind::catchUp;
  return r;
}

}  // namespace sb::game::fighters
