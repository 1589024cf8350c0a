// CrossPromo and the publisher Logger, in their desktop form.
//
// CrossPromo shows the publisher's promotion button wherever the game places one (settings, the
// league games panel, the level shell). Pressing it opens the "more games" card
// (more_games_card.h installs itself through `showMoreGamesCard`); without one the press is only
// logged.
// Logger carries the publisher layer's development lines to the engine log (tag "publisher")
// once EnableLog is set at boot.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/core.h"

namespace sb::game {

class Logger {
 public:
  static inline bool EnableLog = false;
  static void Log(std::string_view line);
};

class CrossPromo {
 public:
  static CrossPromo& Instance();

  // Shows `button` as the promotion button (it may be none: then only the choice is kept).
  void UpdateButton(Object* button, bool allowNativeAds);
  // The promotion button's click.
  void OpenMoreGames();
  bool NativeAdsAllowed() const { return allowNativeAds_; }
  Object* Button() const { return button_.Get(); }
  int OpenCount() const { return opened_; }

  std::function<void()> showMoreGamesCard;

 private:
  Ref<Object> button_;
  bool allowNativeAds_ = false;
  int opened_ = 0;
};

}  // namespace sb::game
