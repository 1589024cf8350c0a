// BomberScriptRoundTwo: a punch-all bomb. An ordinary bomb pulses red and white six times (3 s)
// and goes off; a balloon swells and spins for 4 s and bursts harmlessly. A fighter that runs
// into either sets it off at once. Going off (by timer or touch, balloon bursts aside) throws
// every punch-all fighter within `radius` back along its own facing. Each ending asks the
// director for the next bomb. A bomb goes off once, even when two fighters enter it in one step.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class LevelManagerRoundTwo;
class PlayerControllerRoundTwo;

class BomberScriptRoundTwo final : public ComponentOf<BomberScriptRoundTwo> {
 public:
  Ref<LevelManagerRoundTwo> levelManager;
  ObjRef explosionFx;
  ObjRef waterExplosionFx;
  ObjRef areaSprite;
  bool isBalloon = false;
  float scaleFactorBalloon = 5;
  float radius = 5;

  bool GoneOff() const { return goneOff_; }
  // The distinct punch-all fighters whose colliders reach within `radius`.
  std::vector<PlayerControllerRoundTwo*> FightersInBlast() const;
  static const std::vector<BomberScriptRoundTwo*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Object& other) override;

 private:
  // Ends the bomb: effect, push (when asked), next bomb, removal. Once.
  void GoOff(bool push, bool balloonEffect, bool fxLeftAlone);
  void Push();
  Task BalloonCr();
  float areaDir_ = 1;
  float spinDir_ = 1;
  bool goneOff_ = false;
};

}  // namespace sb::game
