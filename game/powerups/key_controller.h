// KeyController: the key of a round-one arena. It lies on one of several key positions (drawn at
// start, keeping its own height) and spins. Only the player's fighter collects it, once: the
// arena director's hasKey is set, the device vibrates, the key sparkles and its holder object is
// removed. A collected key sends the player to the chest panel after the match.
//
// GiftBoxScript: the free gift on the main menu bobs up and down on a sine while its parent shows.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class PlayerController;

class KeyController final : public ComponentOf<KeyController> {
 public:
  bool rotate = true;
  float rotationSpeed = 150;
  std::vector<ObjRef> keyPositions;

  // The player's fighter collects the key (`key` is the key object). Once per arena.
  static bool KeyCollected(PlayerController& player, Object& key);
  bool Collected() const { return collected_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Object& other) override;

 private:
  bool collected_ = false;
};

class GiftBoxScript final : public ComponentOf<GiftBoxScript> {
 public:
  float speed = 2;   // radians of phase a second
  float amount = 1;  // height of the bob
  float angle = 0;

  void Start() override;
  void Update() override;

 private:
  float baseY_ = 0;
};

}  // namespace sb::game
