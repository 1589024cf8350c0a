// Scene 0 (boot and splash) and the service bring-up.
#include <memory>

#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/avatars/bitmoji_api.h"
#include "game/avatars/sharing.h"
#include "game/shell/game_manager.h"
#include "game/scenes/kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/sound_bank.h"
#include "game/services/services.h"
#include "game/powerups/powerup_manager.h"
#include "game/shell/profile.h"
#include "game/shell/audio_manager.h"

namespace sb::game {
namespace {

struct Services {
  std::unique_ptr<StateFolder> folder;
  std::unique_ptr<GameApplication> app;
  std::unique_ptr<TrackingManager> tracking;
};
std::unique_ptr<Services>& InstalledServices() {
  static std::unique_ptr<Services> s;
  return s;
}

// Switches on the publisher layer's logging and loads its services.
class Boot final : public ComponentOf<Boot> {
 public:
  void OnCreate() override { Logger::EnableLog = true; }
  void Start() override { GameApplication::Instance().Load(); }
};

// Waits for the services, shows the banner and opens the tutorial or the game.
class Splash final : public ComponentOf<Splash> {
 public:
  void Start() override { StartTask(SplashCr()); }

 private:
  Task SplashCr() {
    while (!GameApplication::Instance().IsLoaded()) co_await NextFrame();
    GameApplication::Instance().ShowBanner();
    Obj().GetEngine().LoadScene(Profile().GetTutorialDone() ? kGameScene : kTutorialScene);
  }
};

}  // namespace

void BuildBootScene(Engine& e) {
  e.Create("Boot")->Add<Boot>();
  AdvertCardView::Ensure(e);
  Object* canvas = kit::CanvasRoot(e, "SplashCanvas", 0);
  Object* panel = kit::Panel(canvas, "splashPanel", Color::Hex(0x2aa9f5));
  panel->SetTraceName("");  // the splash is not one of the director's panels: a run's trace opens with its scene
  panel->SetActive(true);
  kit::Label(panel, "Title", "Splash Brawl", 150, {0.5f, 0.4f}, {0, 0}, {1000, 220});
  kit::Label(panel, "Loading", "Loading...", 60, {0.5f, 0.8f}, {0, 0}, {800, 100});
  panel->Add<Splash>();
}

bool MainMenuShown() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->startPanel && gm->startPanel->ActiveInHierarchy();
}

void ShutdownGameServices() {
  auto& s = InstalledServices();
  if (!s) return;
  GameApplication::SetInstance(nullptr);
  TrackingManager::SetInstance(nullptr);
  TheDesktopCreativeKit().SetFolder(nullptr, "");
  s.reset();
}

void RegisterGameScenes(Engine& engine, const GameStartOptions& options) {
  ShutdownGameServices();
  auto s = std::make_unique<Services>();
  if (options.stateFolder.empty()) s->folder = std::make_unique<MemoryStateFolder>();
  else s->folder = std::make_unique<DiskStateFolder>(options.stateFolder);
  AdvertSettings adverts;
  adverts.rewarded = options.rewarded;
  adverts.interstitial = options.interstitial;
  s->app = std::make_unique<GameApplication>(*s->folder, adverts);
  s->tracking = std::make_unique<TrackingManager>(s->folder.get());
  GameApplication::SetInstance(s->app.get());
  TrackingManager::SetInstance(s->tracking.get());
  // Shared stickers and their records go beside the analytics log.
  TheDesktopCreativeKit().SetFolder(s->folder.get(), options.stateFolder);
  InstalledServices() = std::move(s);
  if (options.offline) Device::SetOffline(true);
  avatars::AvatarSettings::Configure(options.modelService);
  AudioManager::SetBankFactory(MakeGameSoundBank);
  // Every button press clicks, whichever screen it is on (the sound-effects switch decides).
  Ui::SetClickObserver(engine, [](Button&) {
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(sounds::Click);
  });
  if (options.unlockPowerups)
    for (const PowerupInfo& p : PowerupTable()) Profile().SetPowerupUnlocked(p.id);
  for (const PrefWrite& w : options.prefs) WritePref(Prefs::Get(), w);

  engine.RegisterScene(kBootScene, "boot", BuildBootScene);
  GameSceneOptions scene;
  scene.roundTwo = options.roundTwo;
  engine.RegisterScene(kGameScene, "game", [scene](Engine& e) { BuildGameScene(e, scene); });
  engine.RegisterScene(kTutorialScene, "tutorial", [](Engine& e) { BuildTutorialScene(e); });
}

}  // namespace sb::game
