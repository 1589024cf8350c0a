// Private to app/: one run of the game as an object, so its frames can come from a loop (the
// desktop, runner.cpp) or from the browser's frame callback (runner_web.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"

namespace sb::app {

// What the run's hooks keep between frames (the engine calls a copy of each hook, so a hook
// keeps nothing of its own).
struct RunState {
  bool quit = false;
  bool textInput = false;  // the window's text input is on
  bool shotTaken = false;  // the screenshot was asked for
  int gameLoads = 0;       // loads of the game scene so far
  bool menuReached = false;  // --until-menu: a frame showed the main menu
  bool shotWritten = false;  // --until-menu: the menu's first frame was written as the screenshot
};

// One engine with the game from its first scene to the end of the run. The options are kept by
// reference: they must outlive the session.
struct Session {
  // The engine writes to `trace`, which the runner opened (and wrote the run's first line to).
  Session(const Options& opt, uint64_t seed, std::shared_ptr<Trace> trace, std::vector<ScriptStep> steps,
          Renderer* renderer);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Shuts the game's services down; returns the exit status so far (3 for a script step that
  // failed, 1 for a screenshot not written).
  int Finish();

  const Options& opt;
  Renderer* renderer;
  Engine engine;
  PlatformSession platform;
  RunState run;
  ScriptPlayer player;
};

// The end of every run, once the session is gone: the renderer shut down, the trace closed;
// returns the final status.
int EndRun(int status, Renderer* renderer, Trace& trace);
// SIGTERM or SIGINT arrived.
bool StopAsked();

#ifdef __EMSCRIPTEN__
// The browser's form of the run: the session's frames come from the page's frame callback.
// Returns to the browser at once (the page goes on running the game); the status is printed
// when the run ends.
int RunInBrowser(const Options& opt, uint64_t seed, std::shared_ptr<Trace> trace, std::vector<ScriptStep> steps,
                 std::unique_ptr<Renderer> renderer);
#endif

}  // namespace sb::app
