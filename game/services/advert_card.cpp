/*
 * Runs one advert countdown at a time and reports its end through a single path, Finish, however
 * the card ended.
 */
#include "game/services/advert_card.h"

#include <cmath>

namespace sb::game {

std::string_view AdvertKindName(AdvertKind kind) {
  switch (kind) {
    case AdvertKind::interstitial: return "interstitial";
    case AdvertKind::rewarded: return "rewarded";
    case AdvertKind::banner: return "banner";
  }
  return "interstitial";
}

void CountdownAdvertCard::Present(AdvertKind kind, float seconds, Done done) {
  Finish(false);  // a card still up is replaced, and told so
  kind_ = kind;
  done_.value = std::move(done);
  showing_ = true;
  uint64_t serial = ++serial_;
  // No time to wait counts as watched; a component that is not active and enabled reports closed
  // early, also at once.
  if (seconds <= 0 || !ActiveAndEnabled()) {
    Finish(seconds <= 0);
    return;
  }
  Engine& e = Obj().GetEngine();
  endsAt_ = e.GetTime().unscaledTime + seconds;
  task_ = e.StartTask(this, CountdownCr(seconds, serial), TaskClock::Real);
}

Task CountdownAdvertCard::CountdownCr(float seconds, uint64_t serial) {
  co_await WaitReal{seconds};
  // A countdown left over from a replaced card wakes with an old number, say 1 against 2, and must
  // not end the new card.
  if (serial == serial_) Finish(true);
}

void CountdownAdvertCard::Close() { Finish(false); }

int CountdownAdvertCard::SecondsLeft() const {
  if (!showing_ || !GetObject()) return 0;
  double left = endsAt_ - Obj().GetEngine().GetTime().unscaledTime;
  return left > 0 ? int(std::ceil(left)) : 0;
}

void CountdownAdvertCard::Finish(bool watched) {
  if (!showing_) return;
  // State is cleared before the callback runs, so the callback can present another card and a
  // second Finish finds nothing to report.
  showing_ = false;
  Done done = std::move(done_.value);
  done_.value = nullptr;
  if (done) done(watched);
}

}  // namespace sb::game
