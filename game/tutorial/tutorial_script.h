// TutorialScript: the game scene's instruction slides for a player who has not done the
// tutorial yet (the director shows the panel while "Tutorial" reads 0).
//
// Every showing starts at slide 0. A slide puts its sprite in the picture and its line in the
// text; the next button shows on every slide but the last, the start button on the last one
// (and on a panel without slides, so it can always be left). Next vibrates 15 ms and moves one
// slide on; start vibrates 25 ms, marks the tutorial done and hides the panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class TutorialScript final : public ComponentOf<TutorialScript> {
 public:
  struct Slide {
    std::string displaySprite;  // a sprite of the built-in set
    std::string referenceInstruction;
  };
  ObjRef nextBtn, startBtn;
  ObjRef displayImage;
  ObjRef instructionText;
  int32_t sequenceNumber = 0;
  std::vector<Slide> sequences;

  void NextButton();
  void StartButton();

  void OnEnable() override;

 private:
  void ShowSlide();
};

}  // namespace sb::game
