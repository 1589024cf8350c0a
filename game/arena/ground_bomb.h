// BomberScript: the ground bomb of round one, a hazard that never changes anyone's status.
//
// The ordinary bomb pulses red and white six times (3 s) and goes off harmlessly; the balloon
// variant swells and spins for 2 s and bursts with a splash. A fighter that runs into either sets
// it off at once: every fighter within `radius` is thrown back along its own facing, at its own
// punch force less any armed power-up's multiplier (PlayerController::BlastBack). Each
// ending asks the director for the next bomb (0.5 s later). A bomb goes off once, even when two
// fighters enter it in the same physics step.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class LevelManager;
class PlayerController;

class BomberScript final : public ComponentOf<BomberScript> {
 public:
  Ref<LevelManager> levelManager;
  ObjRef explosionFx;
  ObjRef waterExplosionFx;
  ObjRef areaSprite;
  bool isBalloon = false;
  float scaleFactorBalloon = 5;
  float radius = 5;

  void AddExplosionForce();
  std::vector<PlayerController*> PlayersUnderArea() const;
  bool GoneOff() const { return goneOff_; }

  // Ground bombs on the floor now (what a player sees lying around).
  static const std::vector<BomberScript*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Object& other) override;

 private:
  void GoOff(bool blast);
  Object* BlastEffect();
  Task BalloonCr();
  void SetFlash(Color c);
  Color FlashColor() const;
  float areaDirection_ = 1;
  float swellDirection_ = 1;
  bool goneOff_ = false;
};

}  // namespace sb::game
