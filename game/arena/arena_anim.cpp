/*
 * Builds a one-clip scale animation on first use and hands every caller the same shared
 * controller.
 */
#include "game/arena/arena_anim.h"

namespace sb::game::arena {

// The swell takes 0.15 s and the return 0.25 s, ending on the starting scale of 1.
ControllerPtr TimerPopController() {
  static ControllerPtr controller = [] {
    auto clip = std::make_shared<Clip>();
    clip->name = "Pop";
    clip->length = 0.4f;
    Curve c;
    c.property = CurveProperty::LocalScale;
    c.times = {0.0f, 0.15f, 0.4f};
    c.values = {{1, 1, 1, 0}, {1.35f, 1.35f, 1.35f, 0}, {1, 1, 1, 0}};
    clip->curves.push_back(c);
    return MakeOneShotController("TimerPop", {{"Pop", clip}});
  }();
  return controller;
}

}  // namespace sb::game::arena
