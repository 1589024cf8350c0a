// The generator's sound list: one function per sound of the game.
#pragma once

#include "tools/sounds/dsp.h"

namespace sb::synth {
Buffer BackgroundMusic(int which);  // 1, 2 or 3
Buffer Countdown();
Buffer Run();
Buffer WaterSplash();
Buffer Hit();
Buffer Cash();
Buffer Explosion();
Buffer Explode();
Buffer Bounce();
Buffer SizeUp();
Buffer Buy();
Buffer Win();
Buffer Lose();
Buffer Click();
Buffer Tick();
Buffer Fuse();
Buffer Sting();
}  // namespace sb::synth
