// The round timer's pop (the fighters' animation controller is the fighter kit's).
#pragma once

#include "engine/anim/anim.h"

namespace sb::game::arena {

// The controller for the object holding the round timer's text: the trigger "Pop" swells the
// holder to 1.35 and back in 0.4 s (the last three seconds).
ControllerPtr TimerPopController();

}  // namespace sb::game::arena
