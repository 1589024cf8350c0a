#include "app/runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/demo_scene.h"
#include "app/script.h"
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

void OnStopSignal(int sig) { g_stopSignal = sig; }

void CatchStopSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

int Run(const Options& opt) {
  CatchStopSignals();
  std::vector<ScriptStep> steps;
  if (!opt.scriptPath.empty()) {
    std::string source, error;
    if (!ReadScriptFile(opt.scriptPath, &source, &error)) {
      std::fprintf(stderr, "splashbrawl: cannot read script '%s': %s\n", EscapeForMessage(opt.scriptPath).c_str(),
                   error.c_str());
      return 2;
    }
    if (!ParseScript(source, &steps, &error)) {
      std::fprintf(stderr, "splashbrawl: script '%s', %s\n", EscapeForMessage(opt.scriptPath).c_str(), error.c_str());
      return 2;
    }
  }
  // A window unless headless; an offscreen surface when headless but a screenshot is wanted.
  const bool wantShot = !opt.screenshotPath.empty();
  const bool draw = !opt.headless || wantShot;
  std::unique_ptr<Renderer> renderer;
  if (draw) {
    RenderConfig rc;
    rc.width = opt.width;
    rc.height = opt.height;
    rc.fullscreen = opt.fullscreen;
    rc.offscreen = opt.headless;
    rc.drawOnlyForScreenshots = opt.headless;  // a headless run draws just the frame it photographs
    renderer = std::make_unique<Renderer>();
    std::string error;
    if (!renderer->Init(rc, &error)) {
      if (!opt.headless)
        std::fprintf(stderr, "splashbrawl: %s\n", error.c_str());
      else
        std::fprintf(stderr, "splashbrawl: cannot render offscreen for the screenshot: %s\n", error.c_str());
      return 1;
    }
  }

  uint64_t seed = opt.seed ? *opt.seed
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
  if (!opt.seed) std::fprintf(stderr, "splashbrawl: seed %llu\n", static_cast<unsigned long long>(seed));

  // The trace's first line is written before anything else starts, so a trace that cannot be
  // written (a missing folder, a full disk) is a bad flag, not a run without its record.
  bool traceOk = opt.tracePath.empty() || Trace::Open(opt.tracePath);
  if (traceOk) {
    Trace::SetClock(0, 0);
    TraceEvent("run").Int("seed", int64_t(seed)).Str("version", SB_VERSION).Emit();
    traceOk = !Trace::Failed();
  }
  if (!traceOk) {
    std::fprintf(stderr, "splashbrawl: cannot write trace '%s'\n", EscapeForMessage(opt.tracePath).c_str());
    if (renderer) renderer->Shutdown();
    return 2;
  }

  int status = 0;
  {
    Engine engine(seed);
    PlatformSession platform(engine, PlatformOptions{opt.profileDir, opt.headless, opt.offline});
    AudioSystem::Init(opt.headless);
    AudioSystem::InstallHook(engine);

    bool quit = false;
    ScriptTargets targets;
    // Script steps go through the same paths as the window's events: focus as queued events,
    // taps and typing through the UI's event system, the joystick through the input state.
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
    // The window's events arrive before the input layer reads the queue.
    if (renderer) renderer->InstallEventPump(engine);
    targets.quit = [&quit] { quit = true; };
    targets.network = [](bool offline) { Device::SetOffline(offline); };
    ScriptPlayer player(std::move(steps), targets);
    engine.AddHook(Phase::Input, [&](float) {
      if (!player.RunDue(engine.GetTime().unscaledTime)) quit = true;
    });

    PhysicsWorld::Install(engine);
    NavWorld::Install(engine);
    Ui::Install(engine);
    Ui::SetDrawing(renderer != nullptr);
    if (opt.autoplay) game::arena::Autoplay::Install(engine);
    // Headless runs measure absences (focus lost and back) on run time, like everything else.
    if (opt.headless) Device::SetMonotonicSource([&engine] { return engine.GetTime().unscaledTime; });
    bool textInput = false;
    bool shotTaken = false;
    if (renderer) {
      renderer->Install(engine);
      // The window's text input (and the on-screen keyboard on phones) follows the focused field.
      engine.AddHook(Phase::Input, [&](float) {
        if (Input::WantsTextInput() == textInput) return;
        textInput = Input::WantsTextInput();
        if (textInput) renderer->StartTextInput();
        else renderer->StopTextInput();
      });
      if (wantShot) {
        engine.AddHook(Phase::Input, [&](float) {
          if (shotTaken || engine.GetTime().unscaledTime + 1e-9 < opt.screenshotAt) return;
          shotTaken = true;
          renderer->RequestScreenshot(opt.screenshotPath);
        });
      }
    }
    if (opt.showcase) {
      RegisterDemoScenes(engine);
    } else {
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
    // Every load of the game scene after the first ends a match: traced, and counted for
    // --matches, whose runs also print the memory in use at each one (on standard error, so the
    // trace stays the same for the same seed) to show whether memory stays flat.
    int gameLoads = 0;
    engine.onSceneLoaded = [&](int index) {
      if (index != 1) return;
      ++gameLoads;
      TraceEvent("match").Int("n", gameLoads - 1).Emit();
      if (!opt.matches) return;
      std::fprintf(stderr, "splashbrawl: match %d rss_kb %lld\n", gameLoads - 1,
                   static_cast<long long>(Device::ResidentKb()));
      if (gameLoads > *opt.matches) quit = true;
    };
    engine.LoadScene(0);

    if (opt.headless) {
      // With a screenshot and no time limit the run ends once the picture is taken.
      double limit = opt.seconds ? *opt.seconds
                     : wantShot    ? opt.screenshotAt + 2 * opt.dt
                     : opt.matches ? 1e18
                                   : 600.0;
      // The game's own quit (the quit card) ends a headless run as it closes the window.
      while (!quit && !g_stopSignal && !Input::QuitRequested() && engine.GetTime().unscaledTime + 1e-9 < limit)
        engine.Frame(opt.dt);
    } else {
      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      double limit = opt.seconds ? *opt.seconds : 1e18;
      while (!quit && !g_stopSignal && !Input::QuitRequested() && engine.GetTime().unscaledTime < limit) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Frame(dt);
        if (wantShot && renderer->LastScreenshotOk() && !opt.seconds) break;
      }
    }
    if (g_stopSignal) LogInfo("runner", "ended by ", g_stopSignal == SIGTERM ? "SIGTERM" : "SIGINT");
    if (player.Failed()) status = 3;
    if (!opt.showcase) game::ShutdownGameServices();
    Device::SetMonotonicSource(nullptr);
    if (wantShot && !renderer->LastScreenshotOk()) {
      std::fprintf(stderr, "splashbrawl: the screenshot '%s' was not written\n", opt.screenshotPath.c_str());
      if (status == 0) status = 1;
    }
    AudioSystem::Shutdown();
  }
  if (renderer) renderer->Shutdown();
  // A trace that broke during the run (already logged) means the run did not do its job.
  if (Trace::Failed() && status == 0) status = 1;
  Trace::Close();
  return status;
}

}  // namespace sb::app
