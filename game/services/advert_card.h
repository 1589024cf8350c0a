// The full-screen advert card: how an advert is shown on a machine with no advert network.
//
// GameApplication asks an AdvertCard to present a card for a number of seconds of real time and
// gets told, exactly once, whether it was watched to the end or closed early. The UI layer draws
// the real card (a countdown and a close button) behind this interface; CountdownAdvertCard is
// the default with no drawing: an engine task that completes the card after its countdown in real
// time, so adverts run the same on a paused screen and in headless runs. Close() ends a card early
// (the close button). A card whose owner is disabled or destroyed (a scene load) still completes,
// as closed early, so a caller waiting for the end is never left hanging.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/core.h"

namespace sb::game {

enum class AdvertKind { interstitial, rewarded, banner };
std::string_view AdvertKindName(AdvertKind kind);

class AdvertCard {
 public:
  using Done = std::function<void(bool watchedToEnd)>;
  virtual ~AdvertCard() = default;
  // Shows a card for `seconds` of real time; `done` is called exactly once when it ends.
  virtual void Present(AdvertKind kind, float seconds, Done done) = 0;
  virtual bool Showing() const = 0;
};

// The default card: a countdown in real time, no drawing. Lives on an object that survives
// scene loads (GameApplication creates one when none is installed).
class CountdownAdvertCard final : public ComponentOf<CountdownAdvertCard>, public AdvertCard {
 public:
  void Present(AdvertKind kind, float seconds, Done done) override;
  bool Showing() const override { return showing_; }
  // Ends the card now, as closed early (the close button).
  void Close();
  AdvertKind Kind() const { return kind_; }
  // Whole seconds left on the countdown (for a countdown text).
  int SecondsLeft() const;

  void OnDisable() override { Finish(false); }
  void OnDestroy() override { Finish(false); }

 private:
  Task CountdownCr(float seconds, uint64_t serial);
  void Finish(bool watched);
  bool showing_ = false;
  AdvertKind kind_ = AdvertKind::interstitial;
  double endsAt_ = 0;
  uint64_t serial_ = 0;
  Transient<Done> done_;
  TaskHandle task_;
};

}  // namespace sb::game
