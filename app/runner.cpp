#include "app/runner.h"

#include "app/session.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/arena/autoplay.h"
#include "game/scenes/scenes.h"

namespace sb::app {
namespace {

// SIGTERM and SIGINT ask the run to end: the loop finishes its frame and the run closes as a quit
// does (services shut down, the trace closed, exit status 0); the profile store has committed
// every write already. The handler goes back to the default as it fires, so a second signal
// ends a run that does not stop.
volatile std::sig_atomic_t g_stopSignal = 0;

// The process's start as near as the program can see it (its static objects are made before
// main, after the dynamic loader): --until-menu's mark counts from here.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

void OnStopSignal(int sig) { g_stopSignal = sig; }

void CatchStopSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

// Reads and parses the script, if any. False: the reason is printed and the run ends with 2.
bool LoadScript(const Options& opt, std::vector<ScriptStep>* steps) {
  if (opt.scriptPath.empty()) return true;
  std::string source, error;
  if (!ReadScriptFile(opt.scriptPath, &source, &error)) {
    std::fprintf(stderr, "splashbrawl: cannot read script '%s': %s\n", EscapeForMessage(opt.scriptPath).c_str(),
                 error.c_str());
    return false;
  }
  if (!ParseScript(source, steps, &error)) {
    std::fprintf(stderr, "splashbrawl: script '%s', %s\n", EscapeForMessage(opt.scriptPath).c_str(), error.c_str());
    return false;
  }
  return true;
}

// A window unless headless; an offscreen surface when headless but a screenshot (or every frame)
// is to be drawn.
// False: no renderer could be had (printed), and the run ends with 1.
bool OpenRenderer(const Options& opt, std::unique_ptr<Renderer>* out) {
  const bool draw = !opt.headless || !opt.screenshotPath.empty() || opt.drawEveryFrame;
  if (!draw) return true;
  RenderConfig rc;
  rc.width = opt.width;
  rc.height = opt.height;
  rc.fullscreen = opt.fullscreen;
  rc.offscreen = opt.headless;
  // A headless run draws just the frame it photographs, unless asked to draw them all;
  // --until-menu's is drawn when it is read at the end of the menu's first frame (EndAtMenu).
  rc.drawOnlyForScreenshots = opt.headless && !opt.drawEveryFrame && !opt.untilMenu;
  rc.drawWhenRead = opt.headless && !opt.drawEveryFrame && opt.untilMenu;
  auto renderer = std::make_unique<Renderer>();
  std::string error;
  if (!renderer->Init(rc, &error)) {
    if (!opt.headless)
      std::fprintf(stderr, "splashbrawl: %s\n", error.c_str());
    else
      std::fprintf(stderr, "splashbrawl: cannot render offscreen for the screenshot: %s\n", error.c_str());
    return false;
  }
  *out = std::move(renderer);
  return true;
}

uint64_t ChooseSeed(const Options& opt) {
  uint64_t seed = opt.seed ? *opt.seed
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
  if (!opt.seed) std::fprintf(stderr, "splashbrawl: seed %llu\n", static_cast<unsigned long long>(seed));
  return seed;
}

// The trace's first line is written before anything else starts (the engine that will write
// the rest is handed this trace when it is made), so a trace that cannot be written (a missing
// folder, a full disk) is a bad flag, not a run without its record.
bool OpenTrace(const Options& opt, uint64_t seed, Trace* trace) {
  bool traceOk = opt.tracePath.empty() || trace->Open(opt.tracePath);
  if (traceOk) {
    trace->SetClock(0, 0);
    TraceEvent(trace, "run").Int("seed", int64_t(seed)).Str("version", SB_VERSION).Emit();
    traceOk = !trace->Failed();
  }
  if (!traceOk) std::fprintf(stderr, "splashbrawl: cannot write trace '%s'\n", EscapeForMessage(opt.tracePath).c_str());
  return traceOk;
}

// Script steps go through the same paths as the window's events: focus as queued events, taps
// and typing through the UI's event system, the joystick through the input state.
ScriptTargets ScriptTargetsFor(Engine& engine, RunState* run) {
  ScriptTargets targets;
  targets.focus = [](bool focused) {
    InputEvent e;
    e.kind = focused ? InputEventKind::FocusGained : InputEventKind::FocusLost;
    InputQueue::Push(e);
  };
  targets.tap = [&engine](const std::string& name, std::string* reason) { return Ui::Tap(engine, name, reason); };
  targets.type = [&engine](const std::string& name, const std::string& text, std::string* reason) {
    return Ui::Type(engine, name, text, reason);
  };
  targets.joystick = [](float h, float v) { Input::SetScriptJoystick(h, v); };
  targets.release = [] { Input::ReleaseScriptJoystick(); };
  targets.press = [](const std::string& verb, const std::string& name) {
    for (bool down : {true, false}) {
      InputEvent e;
      e.down = down;
      if (verb == "key") {
        e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        e.key = name == "escape" ? Key::Escape : name == "enter" ? Key::Enter : Key::Space;
      } else {
        e.kind = InputEventKind::ControllerButton;
        e.button = name == "a" ? 0 : name == "b" ? 1 : 2;
      }
      InputQueue::Push(e);
    }
  };
  targets.quit = [run] { run->quit = true; };
  targets.network = [](bool offline) { Device::SetOffline(offline); };
  return targets;
}

// Physics, navigation, the UI and the built-in player.
void InstallSystems(Engine& engine, const Options& opt, bool drawing) {
  PhysicsWorld::Install(engine);
  NavWorld::Install(engine);
  Ui::Install(engine);
  Ui::SetDrawing(drawing);
  if (opt.autoplay) game::arena::Autoplay::Install(engine);
  // Headless runs measure absences (focus lost and back) on run time, like everything else.
  if (opt.headless) Device::SetMonotonicSource([&engine] { return engine.GetTime().unscaledTime; });
  // The local clock runs on run time as well (from the real time at the start, or from --clock),
  // so a headless run's countdowns follow its own time and a run given --clock is repeatable.
  if (opt.headless || opt.clockTicks) {
    const uint64_t start = opt.clockTicks ? *opt.clockTicks : Device::LocalTicks();
    Device::SetLocalTicksSource(
        [&engine, start] { return start + uint64_t(std::llround(engine.GetTime().unscaledTime * 1e7)); });
  }
}

// The renderer's hooks: it draws each frame, the window's text input follows the focused field,
// and the screenshot is asked for once its time comes.
void InstallRendererHooks(Engine& engine, const Options& opt, Renderer& renderer, RunState* run) {
  renderer.Install(engine);
  // The window's text input (and the on-screen keyboard on phones) follows the focused field.
  engine.AddHook(Phase::Input, [&renderer, run](float) {
    if (Input::WantsTextInput() == run->textInput) return;
    run->textInput = Input::WantsTextInput();
    if (run->textInput) renderer.StartTextInput();
    else renderer.StopTextInput();
  });
  if (opt.screenshotPath.empty() || opt.untilMenu) return;
  engine.AddHook(Phase::Input, [&engine, &opt, &renderer, run](float) {
    if (run->shotTaken || engine.GetTime().unscaledTime + 1e-9 < opt.screenshotAt) return;
    run->shotTaken = true;
    renderer.RequestScreenshot(opt.screenshotPath);
  });
}

// The game's scenes (or the engine showcase's) with the run's advert, network and profile flags.
void RegisterScenes(Engine& engine, const Options& opt) {
  if (opt.showcase) {
    RegisterDemoScenes(engine);
    return;
  }
  game::GameStartOptions g;
  g.rewarded = game::ParseRewardedMode(opt.rewarded).value_or(game::RewardedMode::ready);
  g.interstitial = game::ParseInterstitialMode(opt.interstitial).value_or(game::InterstitialMode::ready);
  g.offline = opt.offline;
  g.stateFolder = Paths::State();
  g.headless = opt.headless;
  g.unlockPowerups = opt.unlockPowerups;
  g.roundTwo = opt.roundTwo;
  g.prefs = opt.prefs;
  g.modelService = opt.modelService;
  game::RegisterGameScenes(engine, g);
}

// Every load of the game scene after the first ends a match: traced, and counted for --matches,
// whose runs also print the memory in use at each one (on standard error, so the trace stays the
// same for the same seed) to show whether memory stays flat.
void CountMatches(Engine& engine, const Options& opt, Renderer* renderer, RunState* run) {
  engine.onSceneLoaded = [&opt, renderer, run](int index) {
    if (index != 1) return;
    int gameLoads = ++run->gameLoads;
    TraceEvent("match").Int("n", gameLoads - 1).Emit();
    if (!opt.matches) return;
    std::fprintf(stderr, "splashbrawl: match %d rss_kb %lld peak_kb %lld\n", gameLoads - 1,
                 static_cast<long long>(Device::ResidentKb()), static_cast<long long>(Device::PeakResidentKb()));
    if (renderer) {
      RenderMemory m = renderer->Memory();
      std::fprintf(stderr,
                   "splashbrawl: match %d drawing textures %d (%lld KiB kept, %d in GL, %lld KiB) meshes %d (%lld KiB) "
                   "targets %d\n",
                   gameLoads - 1, m.textures, static_cast<long long>(m.textureCpuBytes / 1024), m.glTextures,
                   static_cast<long long>(m.glTextureBytes / 1024), m.meshes,
                   static_cast<long long>(m.meshBytes / 1024), m.renderTargets);
    }
    if (gameLoads > *opt.matches) run->quit = true;
  };
}

#ifndef __EMSCRIPTEN__
// --until-menu, after each frame: once a frame has shown the main menu, it is finished (drawn
// and read back headless, waited for in a window), the mark printed and the picture taken.
// True: the run ends here.
bool EndAtMenu(Session& s) {
  if (!s.opt.untilMenu || !game::MainMenuShown()) return false;
  if (s.renderer && s.opt.headless) {
    std::vector<uint8_t> pixel;
    s.renderer->ReadPixels(0, 0, 1, 1, &pixel);  // draws the frame as it stands and waits for it
  } else if (s.renderer) {
    s.renderer->Finish();
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart).count();
  std::fprintf(stderr, "splashbrawl: the main menu's first frame ended %.1f ms after the start (frame %llu)\n", ms,
               static_cast<unsigned long long>(s.engine.GetTime().frame));
  std::fflush(stderr);
  s.run.menuReached = true;
  if (!s.opt.screenshotPath.empty()) {
    std::string error;
    s.run.shotWritten = s.renderer->SaveScreenshot(s.opt.screenshotPath, &error);
    if (s.run.shotWritten) LogInfo("render", "screenshot written to ", s.opt.screenshotPath);
    else LogWarn("render", "screenshot failed: ", error);
  }
  return true;
}

// Frames until the run is told to end: headless at the fixed frame time as fast as it goes, in
// a window at real time (or at --dt when given, so a measured window run is repeatable).
void RunFrames(Session& s) {
  const Options& opt = s.opt;
  Engine& engine = s.engine;
  const bool& quit = s.run.quit;
  const bool wantShot = !opt.screenshotPath.empty() && !opt.untilMenu;
  if (opt.headless) {
    // With a screenshot and no time limit the run ends once the picture is taken.
    double limit = opt.seconds ? *opt.seconds
                   : wantShot    ? opt.screenshotAt + 2 * opt.dt
                   : opt.matches ? 1e18
                                 : 600.0;
    // The game's own quit (the quit card) ends a headless run as it closes the window.
    while (!quit && !g_stopSignal && !Input::QuitRequested() && engine.GetTime().unscaledTime + 1e-9 < limit) {
      engine.Frame(opt.dt);
      if (EndAtMenu(s)) break;
    }
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  double limit = opt.seconds ? *opt.seconds : 1e18;
  while (!quit && !g_stopSignal && !Input::QuitRequested() && engine.GetTime().unscaledTime < limit) {
    auto now = Clock::now();
    double dt = opt.dtGiven ? opt.dt : std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Frame(dt);
    if (EndAtMenu(s)) break;
    if (wantShot && s.renderer->LastScreenshotOk() && !opt.seconds) break;
  }
}
#endif

}  // namespace

// ---- the session -----------------------------------------------------------------------------

Session::Session(const Options& o, uint64_t seed, std::shared_ptr<Trace> trace, std::vector<ScriptStep> steps,
                 Renderer* r)
    : opt(o),
      renderer(r),
      engine(seed, std::move(trace)),
      platform(engine, PlatformOptions{opt.profileDir, opt.headless, opt.offline}),
      player(std::move(steps), ScriptTargetsFor(engine, &run)) {
  AudioSystem::Init(opt.headless);
  AudioSystem::InstallHook(engine);
  // The window's events arrive before the input layer reads the queue.
  if (renderer) renderer->InstallEventPump(engine);
  engine.AddHook(Phase::Input, [this](float) {
    if (!player.RunDue(engine.GetTime().unscaledTime)) run.quit = true;
  });
  InstallSystems(engine, opt, renderer != nullptr);
  if (renderer) InstallRendererHooks(engine, opt, *renderer, &run);
  RegisterScenes(engine, opt);
  CountMatches(engine, opt, renderer, &run);
  engine.LoadScene(0);
}

int Session::Finish() {
  int status = 0;
  if (g_stopSignal) LogInfo("runner", "ended by ", g_stopSignal == SIGTERM ? "SIGTERM" : "SIGINT");
  if (player.Failed()) status = 3;
  if (!opt.showcase) game::ShutdownGameServices();
  if (opt.untilMenu && !run.menuReached && !player.Failed()) {
    std::fprintf(stderr, "splashbrawl: the run ended before the main menu was shown\n");
    if (status == 0) status = 1;
  }
  if (!opt.screenshotPath.empty() && !renderer->LastScreenshotOk() && !run.shotWritten) {
    std::fprintf(stderr, "splashbrawl: the screenshot '%s' was not written\n", opt.screenshotPath.c_str());
    if (status == 0) status = 1;
  }
  AudioSystem::Shutdown();
  return status;
}

int EndRun(int status, Renderer* renderer, Trace& trace) {
  if (renderer) renderer->Shutdown();
  // A trace that broke during the run (already logged) means the run did not do its job.
  if (trace.Failed() && status == 0) status = 1;
  trace.Close();
  return status;
}

bool StopAsked() { return g_stopSignal != 0; }

int Run(const Options& opt) {
  CatchStopSignals();
  std::vector<ScriptStep> steps;
  if (!LoadScript(opt, &steps)) return 2;
  std::unique_ptr<Renderer> renderer;
  if (!OpenRenderer(opt, &renderer)) return 1;
  uint64_t seed = ChooseSeed(opt);
  auto trace = std::make_shared<Trace>();
  if (!OpenTrace(opt, seed, trace.get())) {
    if (renderer) renderer->Shutdown();
    return 2;
  }
#ifdef __EMSCRIPTEN__
  return RunInBrowser(opt, seed, std::move(trace), std::move(steps), std::move(renderer));
#else
  int status = 0;
  {
    Session session(opt, seed, trace, std::move(steps), renderer.get());
    RunFrames(session);
    status = session.Finish();
  }
  // The trace outlives the engine: its last lines (the teardown's) are written and checked too.
  return EndRun(status, renderer.get(), *trace);
#endif
}

}  // namespace sb::app
