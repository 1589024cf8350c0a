// A game process as the runner builds it for a headless run: the platform on a profile folder of
// its own, sound without a device, physics, navigation and the UI installed, the game's scenes
// registered and the boot scene loaded; optionally the built-in player at the controls. The
// folder is removed again when the game goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/arena/autoplay.h"
#include "game/scenes/scenes.h"

namespace sb::game::test {

// "Tutorial" = 1: a run that means to test the menu and the matches starts past the tutorial, as
// the runner's --pref Tutorial=1 does.
inline PrefWrite TutorialDonePref() {
  PrefWrite w;
  w.key = "Tutorial";
  w.kind = PrefKind::Int;
  w.intValue = 1;
  return w;
}

struct HeadlessGameConfig {
  GameStartOptions options;
  bool autoplay = false;
  // The UI's draw lists are built every frame; the headless runner builds none (nothing is drawn).
  bool drawUi = true;
  // Runs in the input phase before anything else of the frame (a test's scripted taps).
  std::function<void()> onInput;
  // Where the engine's trace goes (a test's TraceCapture sink); none: a closed trace.
  std::shared_ptr<Trace> trace;
};

class HeadlessGame {
 public:
  HeadlessGame(uint64_t seed, const std::string& name, HeadlessGameConfig config = {})
      : dir_(FreshDir(name + "_" + std::to_string(seed) + "_" + std::to_string(::getpid()))),
        engine(seed, config.trace),
        platform(engine, PlatformOptions{dir_, true, false}),
        autoplay_(config.autoplay) {
    Log::Of(engine).SetToStderr(false);  // a test that wants the lines hooks a LogCapture on
    AudioSystem::Init(true);
    AudioSystem::InstallHook(engine);
    if (config.onInput) engine.AddHook(Phase::Input, [f = config.onInput](float) { f(); });
    PhysicsWorld::Install(engine);
    NavWorld::Install(engine);
    Ui::Install(engine);
    Ui::SetDrawing(config.drawUi);
    if (autoplay_) arena::Autoplay::Install(engine);
    // Absences are measured on run time, as the headless runner does.
    Device::SetMonotonicSource([this] { return engine.GetTime().unscaledTime; });
    config.options.headless = true;
    config.options.stateFolder = Paths::State();
    RegisterGameScenes(engine, config.options);
  }

  ~HeadlessGame() {
    if (autoplay_) arena::Autoplay::Uninstall();
    ShutdownGameServices();
    AudioSystem::Shutdown();
  }

  void Start() { engine.LoadScene(kBootScene); }

  // One headless frame, with the trace's clock following run time.
  void Frame() {
    engine.Frame(1.0 / 60.0);
    Trace::Of(engine).SetClock(engine.GetTime().frame, engine.GetTime().unscaledTime);
  }
  void RunUntil(double seconds) {
    while (engine.GetTime().unscaledTime < seconds) Frame();
  }

 private:
  static std::string FreshDir(const std::string& name) {
    std::string dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(dir);
    return dir;
  }
  // Removed after the platform session (declared before it, so destroyed after it).
  struct DirGuard {
    std::string dir;
    ~DirGuard() { std::filesystem::remove_all(dir); }
  };
  std::string dir_;
  DirGuard guard_{dir_};

 public:
  Engine engine;
  PlatformSession platform;

 private:
  bool autoplay_;
};

}  // namespace sb::game::test
