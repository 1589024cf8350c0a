// The splashbrawl runner: sets up the engine and its systems from the options and runs the main
// loop, headless at a fixed frame time or in a window at real time.
#pragma once

#include "app/options.h"

namespace sb::app {
// Returns the process exit status.
int Run(const Options& options);
}
