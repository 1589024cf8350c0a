// CoinsReward: the coin fly-in. Coins burst out of a widget and fly to a balance badge.
//
// Animate() asks for a 25 ms buzz and then, `amount` times, copies `rewardPrefab` under `parent`
// at the widget's place (depth `coinZPos`). Each copy springs to a point within +-`xYOffset` of
// the widget (0.3 to 0.6 s, overshooting back-out ease), then flies straight to `destinaion`
// (0.25 to 0.5 s, linear); on arrival it buzzes for 15 ms, gives the badge a little punch and is
// removed. With no destination the coins burst, drift up and fade where they are. The coins move
// in canvas space, so the widget and the destination may sit under different parents or panels.
// The tweens run on real time: a coin shower also plays over a paused game.
//
// The widget and its coins reach the director only through ResultsHost (the buzz). Without a
// prefab a plain coin picture is used; without a parent the coins go under the widget's canvas.
#pragma once

#include "engine/core/core.h"

namespace sb {
class RectTransform;
}

namespace sb::game {

class CoinsReward final : public ComponentOf<CoinsReward> {
 public:
  ObjRef rewardPrefab;  // the coin template (a UI picture)
  ObjRef destinaion;    // the widget the coins fly to
  ObjRef parent;        // the container of the coins while they fly
  int amount = 10;
  float coinZPos = 100;
  float xYOffset = 15;
  bool callOnStart = false;
  Ref<RectTransform> rt;  // this widget's own rectangle

  // Looks: the copies grow from `popFrom` to full size during the burst and shrink to
  // `arriveScale` on the way in; the destination punches to `destinationPunch` when one lands.
  float popFrom = 0.35f;
  float arriveScale = 0.7f;
  float destinationPunch = 1.18f;

  void OnCreate() override;
  void Start() override;
  void Animate();

  // Coins of this widget still in flight (tests, and callers that wait for the shower).
  int InFlight() const { return inFlight_; }

 private:
  Object* MakeCoin(Object* under);
  void Landed(Object* coin);

  int inFlight_ = 0;
};

}  // namespace sb::game
