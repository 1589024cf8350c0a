/*
 * Answers presses of the promotion button: a press is counted and logged first, then handed to the
 * installed card callback, so it counts without one too.
 */
#include "game/services/cross_promo.h"

namespace sb::game {

void Logger::Log(std::string_view line) {
  if (EnableLog) LogInfo("publisher", line);
}

CrossPromo& CrossPromo::Instance() {
  static CrossPromo promo;
  return promo;
}

void CrossPromo::UpdateButton(Object* button, bool allowNativeAds) {
  allowNativeAds_ = allowNativeAds;
  button_ = button;
  if (button) button->SetActive(true);
}

void CrossPromo::OpenMoreGames() {
  ++opened_;
  Logger::Log("CrossPromo: more games");
  if (showMoreGamesCard) showMoreGamesCard();
}

}  // namespace sb::game
