// The advert card as the player sees it: a full-screen card over everything with the kind of
// advert, a countdown and a close button ("AdvertCloseButton"). It draws the CountdownAdvertCard
// beside it on the same object, which keeps the time: the card ends by itself when the
// countdown runs out (a rewarded video then pays), or early when the close button is pressed
// (an interstitial is over; a rewarded video pays nothing).
#pragma once

#include "engine/core/core.h"
#include "game/services/advert_card.h"

namespace sb::game {

class AdvertCardView final : public ComponentOf<AdvertCardView> {
 public:
  void OnCreate() override;
  void Update() override;

  // A root object that survives scene loads, carrying the card and its view, installed as the
  // card GameApplication::Instance() shows adverts on. Made once per engine.
  static CountdownAdvertCard* Ensure(Engine& e);

 private:
  ObjRef panel_, kindText_, countdownText_;
  int shownSeconds_ = -1;
};

}  // namespace sb::game
