// The avatar loader on a headless engine against the model service started in this process on a
// loopback port: a scene of the holder, the loader with its sign-in handler, and a notice line;
// its own profile store and cache folder. Downloads are real HTTP, so waits run frames until a
// condition holds (with a wall-clock bound), not for a fixed number of frames.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/avatars/avatars.h"
#include "game/shell/profile.h"
#include "tests/game/test_support.h"
#include "tests/platform/temp_dir.h"
#include "tools/model_service/model_service.h"

namespace sb::game::test {

class AvatarFixture : public ::testing::Test {
 protected:
  using Fault = tools::Fault;

  // The engine's folders, store and log are set here; its HTTP worker stops with it.
  void SetUp() override {
    engine = std::make_unique<Engine>(7);
    Log::Of(*engine).SetToStderr(false);
    Prefs::Set(*engine, &prefs);
    Paths::Configure(dir.path);
    std::error_code ec;
    std::filesystem::remove_all(Paths::Cache(), ec);
    avatars::AvatarSettings::Configure("");
    loads = 0;
  }

  void TearDown() override {
    engine.reset();
    service.reset();
    TheDesktopLoginKit().ForgetToken();
    avatars::AvatarSettings::Configure("");
  }

  static std::string Models() { return Paths::Assets() + "/Models"; }
  static bool HaveModels() { return Files::Exists(Models() + "/Avatars/Avatar5.glb"); }

  // The service on a free loopback port, set as the game's model service.
  void StartService(Fault placeholder = Fault::none, Fault model = Fault::none, Fault token = Fault::none,
                    Fault userData = Fault::none) {
    tools::ModelServiceOptions o;
    o.modelsDir = Models();
    o.placeholderFault = placeholder;
    o.modelFault = model;
    o.tokenFault = token;
    o.userDataFault = userData;
    o.slowMs = 2000;
    service = std::make_unique<tools::ModelService>(o);
    ASSERT_GT(service->Start(), 0);
    avatars::AvatarSettings::Configure(service->BaseUrl());
    avatars::AvatarSettings::Get().downloadTimeoutMs = 600;  // the slow fault answers after 2 s
  }

  // Loads the avatar scene (scene 1); every later load counts as a reload.
  void Load() {
    Http::InstallHook(*engine);
    engine->RegisterScene(1, "avatars", [this](Engine& e) { Build(e); });
    engine->onSceneLoaded = [this](int) { ++loads; };
    engine->LoadScene(1);
    Frame();
  }

  void Build(Engine& e) {
    Object* holder = e.Create("BitmojiGO");
    holder->SetActive(false);
    Object* o = e.Create("BitmojiLoader");
    handlerRef = o->Add<SnapKitHandler>();
    loaderRef = o->Add<BitmojiLoader>();
    loaderRef->Bitmoji = holder;
    loaderRef->Snapkit = handlerRef;
    Object* notice = e.Create("AvatarNotice");
    UiBuild::AddText(notice, "NoticeText", "", 40, Color::White(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    notice->SetActive(false);
    loaderRef->noticeGO = notice;
  }

  void Frame() { engine->Frame(1.0 / 60.0); }
  // Frames until `done` holds (false when `wallSeconds` of real time pass first).
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Frames for `seconds` of game time.
  void RunFor(double seconds) {
    double until = engine->GetTime().unscaledTime + seconds;
    while (engine->GetTime().unscaledTime < until) Frame();
  }
  bool NoDownloadsLeft() { return Http::Pending() == 0; }

  BitmojiLoader* loader() const { return loaderRef.Get(); }
  SnapKitHandler* handler() const { return handlerRef.Get(); }
  Object* holder() const { return loader() ? loader()->Bitmoji.Get() : nullptr; }
  // The model in the holder (its first child), or null.
  Object* Worn() const { return holder() && holder()->ChildCount() ? holder()->Child(0) : nullptr; }
  bool NoticeShown() const { return loader() && loader()->noticeGO && loader()->noticeGO->ActiveSelf(); }
  std::string NoticeText() const {
    auto* t = loader() && loader()->noticeGO ? loader()->noticeGO->GetInChildren<Text>(true) : nullptr;
    return t ? t->GetText() : std::string();
  }

  // Signs in through the desktop kit as the card's button would, then waits until every
  // request it started is answered.
  void SignIn(const std::string& account) {
    TheDesktopLoginKit().SignIn(account);
    ASSERT_TRUE(RunUntil([&] { return !TheDesktopLoginKit().Busy() && NoDownloadsLeft() && loader() &&
                                      !loader()->AuthenticatedDownloadRunning(); }));
    Frame();
  }

  // Links the profile to a cached copy of stock avatar `index`, as an earlier sign-in left it.
  std::string LinkTo(int index) {
    std::string cached = avatars::CachePath(avatars::kAuthenticatedFile);
    Files::MakeDirs(Paths::Cache());
    std::filesystem::copy_file(Models() + "/Avatars/Avatar" + std::to_string(index) + ".glb", cached,
                               std::filesystem::copy_options::overwrite_existing);
    Profile().SetDownloadedBit(1);
    Profile().SetBitString(cached);
    return cached;
  }

  // Files left in the cache folder, by name.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& f : std::filesystem::directory_iterator(Paths::Cache(), ec)) names.push_back(f.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  sb::test::TempDir dir;
  TestPrefs prefs;
  std::unique_ptr<tools::ModelService> service;
  std::unique_ptr<Engine> engine;
  Ref<BitmojiLoader> loaderRef;
  Ref<SnapKitHandler> handlerRef;
  int loads = 0;
};

}  // namespace sb::game::test
