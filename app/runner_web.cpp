// The browser's form of the run loop: no loop at all. The page calls Step() once a frame (the
// browser's animation frame callback), and the run's state lives on the heap, because main()
// hands control back to the browser as soon as the run has started.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "app/session.h"
#include "engine/input/input.h"

namespace sb::app {
namespace {

struct BrowserRun {
  Options opt;  // the session's hooks read these for the whole run
  std::shared_ptr<Trace> trace;  // outlives the session, as on the desktop
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Session> session;
  double lastMs = 0;
  int framesPerDraw = 1;  // the page's frames=N (Module.sbFramesPerDraw)
};

bool Over(const BrowserRun& r) {
  const Session& s = *r.session;
  double limit = r.opt.seconds ? *r.opt.seconds : 1e18;
  return s.run.quit || StopAsked() || Input::QuitRequested() || s.engine.GetTime().unscaledTime + 1e-9 >= limit;
}

void Step(void* arg) {
  auto* r = static_cast<BrowserRun*>(arg);
  double now = emscripten_get_now();
  // Real time between frames, as a desktop window; a fixed step when the page asked for one.
  // A tab in the background gets no frames: the first one back counts as one frame, not as the
  // whole absence (the game hears of the absence from the focus events).
  double dt = r->opt.dtGiven ? r->opt.dt : std::clamp((now - r->lastMs) / 1000.0, 0.0, 0.25);
  r->lastMs = now;
  // The page may ask for several game frames per browser frame (tests): only the last is drawn.
  for (int i = 0; i < r->framesPerDraw && !Over(*r); ++i) {
    bool last = i + 1 == r->framesPerDraw;
    if (r->renderer) r->renderer->SkipDrawing(!last);
    r->session->engine.Frame(dt);
  }
  if (r->renderer) r->renderer->SkipDrawing(false);
  if (!Over(*r)) return;
  emscripten_cancel_main_loop();
  int status = r->session->Finish();
  r->session.reset();
  status = EndRun(status, r->renderer.get(), *r->trace);
  std::printf("splashbrawl: the run ended with status %d\n", status);
  std::fflush(stdout);
  EM_ASM({ Module.sbStatus = $0; }, status);
  delete r;
}

}  // namespace

int RunInBrowser(const Options& opt, uint64_t seed, std::shared_ptr<Trace> trace, std::vector<ScriptStep> steps,
                 std::unique_ptr<Renderer> renderer) {
  auto* r = new BrowserRun{opt, std::move(trace), std::move(renderer), nullptr, emscripten_get_now()};
  r->framesPerDraw = std::clamp(EM_ASM_INT({ return Module.sbFramesPerDraw | 0; }), 1, 64);
  r->session = std::make_unique<Session>(r->opt, seed, r->trace, std::move(steps), r->renderer.get());
  // 0: the browser's own frame rate. false: main() returns now and the page keeps the runtime.
  emscripten_set_main_loop_arg(&Step, r, 0, false);
  return 0;
}

}  // namespace sb::app
