// The tutorial scene's small props:
//   TutorialHitCube        a trigger on the punch stage: the first time the player's fighter
//                          runs into it, a cube of state 1 swaps the prompts for texts 1 and 0
//   TutorialTextLookAtCam  keeps a 3D text facing its camera after every frame (a billboard:
//                          it looks along the camera's own forward, so it never reads skewed)
#pragma once

#include <cstdint>

#include "engine/core/core.h"

namespace sb::game {

class TutorialHitCube final : public ComponentOf<TutorialHitCube> {
 public:
  int32_t stateIndex = 0;
  bool called = false;
  void OnTriggerEnter(Object& other) override;
};

class TutorialTextLookAtCam final : public ComponentOf<TutorialTextLookAtCam> {
 public:
  ObjRef cam;
  void LateUpdate() override;
};

}  // namespace sb::game
