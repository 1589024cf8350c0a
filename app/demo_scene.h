// The placeholder scene the runner shows until the game's own scenes are registered: a few
// objects driven by tasks, repeats and tweens, so a headless run has something to trace.
#pragma once

namespace sb {
class Engine;
}

namespace sb::app {
void RegisterDemoScenes(Engine& engine);
}
