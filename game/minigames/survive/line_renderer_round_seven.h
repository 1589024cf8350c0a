// LineRendererRoundSeven: the aim line from where a balloon starts its run to the target
// marker. Setup draws it out from the start point: every frame the drawn part grows by
// 0.1 / lineDrawSpeed (a fiftieth with the defaults) of its length, so it reaches the marker in
// 50 frames, and it stays until that count has risen to the line's length in world units, then
// switches itself off (the line's life counts frames). A new Setup restarts it.
#pragma once

#include "engine/core/core.h"

namespace sb {
class LineRenderer;
}

namespace sb::game {

class LineRendererRoundSeven final : public ComponentOf<LineRendererRoundSeven> {
 public:
  Ref<LineRenderer> line;
  float lineDrawSpeed = 5;
  float width = 0.45f;
  float counter = 0;
  float dist = 0;
  ObjRef origin, destination;  // markers of the two ends
  ObjRef targetSprite;

  void Setup(Vec3 from, Vec3 to);
  bool Drawing() const { return drawing_; }

 private:
  Task DrawCr();
  TaskHandle draw_;
  bool drawing_ = false;
  bool started_ = false;
  Vec3 from_;
};

}  // namespace sb::game
