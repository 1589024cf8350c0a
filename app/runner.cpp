#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/demo_scene.h"
#include "app/script.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"

namespace sb::app {
namespace {

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

}  // namespace

int Run(const Options& opt) {
  std::vector<ScriptStep> steps;
  if (!opt.scriptPath.empty()) {
    std::string source, error;
    if (!ReadFile(opt.scriptPath, &source)) {
      std::fprintf(stderr, "splashbrawl: cannot read script '%s'\n", opt.scriptPath.c_str());
      return 2;
    }
    if (!ParseScript(source, &steps, &error)) {
      std::fprintf(stderr, "splashbrawl: script '%s', %s\n", opt.scriptPath.c_str(), error.c_str());
      return 2;
    }
  }
  if (!opt.headless) {
    std::fprintf(stderr,
                 "splashbrawl: this build has no window yet. Run it with --headless (try: make demo).\n");
    return 2;
  }
  if (!opt.screenshotPath.empty()) {
    std::fprintf(stderr, "splashbrawl: --screenshot is not available in this build yet\n");
    return 2;
  }

  uint64_t seed = opt.seed ? *opt.seed
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
  if (!opt.seed) std::fprintf(stderr, "splashbrawl: seed %llu\n", static_cast<unsigned long long>(seed));

  if (!opt.tracePath.empty()) {
    if (!Trace::Open(opt.tracePath)) {
      std::fprintf(stderr, "splashbrawl: cannot write trace '%s'\n", opt.tracePath.c_str());
      return 2;
    }
  }

  int status = 0;
  {
    Engine engine(seed);
    TraceEvent("run").Int("seed", int64_t(seed)).Str("version", SB_VERSION).Emit();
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
    targets.quit = [&quit] { quit = true; };
    targets.network = [](bool offline) { Device::SetOffline(offline); };
    ScriptPlayer player(std::move(steps), targets);
    engine.AddHook(Phase::Input, [&](float) {
      if (!player.RunDue(engine.GetTime().unscaledTime)) quit = true;
    });

    PhysicsWorld::Install(engine);
    NavWorld::Install(engine);
    Ui::Install(engine);
    RegisterDemoScenes(engine);
    engine.LoadScene(0);

    const double limit = opt.seconds ? *opt.seconds : 600.0;
    while (!quit && engine.GetTime().unscaledTime + 1e-9 < limit) engine.Frame(opt.dt);
    if (player.Failed()) status = 3;
    AudioSystem::Shutdown();
  }
  Trace::Close();
  return status;
}

}  // namespace sb::app
