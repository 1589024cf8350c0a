// Signing in inside the game scene, against the model service on a loopback port: from the main
// menu's button and from the login incentive, the reload that follows, the welcome scene and its
// continue, the downloaded avatar on the lobby stand afterwards; and a download that finishes
// after tap-to-play, which waits for the next natural reload.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/ui/ui.h"
#include "game/avatars/avatars.h"
#include "game/fighters/dressing.h"
#include "tests/game/scenes/game_scene_fixture.h"
#include "tools/model_service/model_service.h"

namespace sb::game {
namespace {

// Plays whole sign-ins through the game scene while a local model service answers the avatar
// download, either normally or with a chosen fault. Serve starts the service and points the game
// at it, SignInAs fills in the account card, and RunUntil steps frames until the outcome appears.
// Game time is simulated but the download runs in real time, so waits on it are bounded by the
// wall clock. Serve comes before the scene is loaded, and its failure skips the test.
class AvatarSignInTest : public test::GameSceneTest {
 protected:
  void SetUp() override {
    test::GameSceneTest::SetUp();
    Paths::Configure(dir);
    prefs.SetInt("Tutorial", 1);
  }
  void TearDown() override {
    test::GameSceneTest::TearDown();  // the engine's HTTP worker and folders go with it
    // The service goes only after the engine that sends requests to it. The login token and the
    // service address are reached through global accessors, so they are cleared here to keep them
    // from leaking into the next test.
    service.reset();
    TheDesktopLoginKit().ForgetToken();
    avatars::AvatarSettings::Configure("");
    std::filesystem::remove_all(dir);
  }
  // Returns false when the avatar models are absent or the service cannot start. The fault applies
  // to model requests alone. The hook is installed on the engine, so the engine must exist by now.
  bool Serve(tools::Fault model = tools::Fault::none) {
    tools::ModelServiceOptions o;
    o.modelsDir = Paths::Assets() + "/Models";
    o.modelFault = model;
    o.slowMs = 1500;
    if (!Files::Exists(o.modelsDir + "/Avatars/Avatar1.glb")) return false;
    service = std::make_unique<tools::ModelService>(o);
    if (service->Start() < 0) return false;
    avatars::AvatarSettings::Configure(service->BaseUrl());
    // The limit is well above the 1500 ms set for slow answers, so a slow download still finishes
    // instead of timing out.
    avatars::AvatarSettings::Get().downloadTimeoutMs = 5000;
    Http::InstallHook(*engine);
    return true;
  }
  // The condition is tested before the first frame, so one that already holds costs nothing.
  // Running out of wall time returns false, which callers turn into a failure.
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 15) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      // The short sleep gives the service and the download real time to progress; without it
      // simulated time would race far ahead of them.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  // Counts loads since the trace began, the first one included: a sign-in reload makes it 2 and
  // the welcome's continue makes it 3.
  size_t GameLoads() const { return Count({"\"ev\":\"scene\"", "\"index\":1"}); }
  // Tells whether the panel was ever switched on, not whether it is visible now; current state is
  // read from ActiveSelf.
  bool Shown(const std::string& panel) const { return Count({"\"obj\":\"" + panel + "\"", "\"on\":true"}) > 0; }
  void SignInAs(const std::string& account, const std::string& button) {
    ASSERT_TRUE(Tap(button)) << button;
    Frame();
    Object* field = nullptr;
    // The card may sit under any root object, so all of them are searched, and the field must also
    // be active, since an inactive one can be found too.
    for (Object* r : engine->Roots())
      if (Object* f = r->FindDeep("AccountField")) field = f;
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->ActiveInHierarchy()) << "the sign-in card is open";
    field->Get<InputField>()->SetText(account);
    ASSERT_TRUE(Tap("SignInButton"));
  }

  // The process id keeps test processes running side by side out of each other's folders.
  std::string dir = std::filesystem::temp_directory_path() / ("sb-avatar-signin-" + std::to_string(::getpid()));
  std::unique_ptr<tools::ModelService> service;
};

TEST_F(AvatarSignInTest, SigningInFromTheMenuWelcomesTheDownloadedAvatarEverywhere) {
  if (!Serve()) GTEST_SKIP() << "avatar models not generated";
  LoadGame();
  RunFor(0.5);
  SignInAs("Alex", "SnapLoginButton");
  EXPECT_EQ(Count({"\"analytics\"", "SnapLoginPressed"}), 1u);
  ASSERT_TRUE(RunUntil([&] { return GameLoads() == 2; })) << "the first sign-in reloads the game scene";
  EXPECT_TRUE(Profile().IsAvatarLinked());
  EXPECT_TRUE(Shown("loadingPanel"));
  // The manager is fetched and null-checked on every poll because the reload replaces the scene it
  // belongs to.
  ASSERT_TRUE(RunUntil([&] { return gm() && gm()->bitmojiLoadedPanel && gm()->bitmojiLoadedPanel->ActiveSelf(); }));
  // The trace holds the line break in escaped form, so the needle looks for a backslash followed
  // by n.
  EXPECT_EQ(Count({"\"welcomeText\"", "Welcome Back\\nAlex!"}), 1u);
  ASSERT_TRUE(gm()->bitmojiLoadingScene_Internal);
  Object* welcomeAvatars = gm()->bitmojiLoadingScene_Internal->FindDeep("Avatars");
  ASSERT_TRUE(welcomeAvatars && welcomeAvatars->ChildCount() == 1);
  EXPECT_NE(welcomeAvatars->Child(0)->Get<AnimHolder>(), nullptr) << "the downloaded model, copied in";
  EXPECT_FALSE(gm()->startPanel->ActiveSelf());

  ASSERT_TRUE(Tap("BitmojiLoadedPanelContinueButton"));
  Frame();
  EXPECT_EQ(GameLoads(), 3u);
  RunFor(1.0);
  EXPECT_TRUE(gm()->startPanel->ActiveSelf());
  EXPECT_FALSE(gm()->bitmojiLoadingScene_Internal);
  Object* signIn = gm()->startPanel->FindDeep("SnapLoginButton");
  ASSERT_NE(signIn, nullptr);
  EXPECT_FALSE(signIn->ActiveSelf()) << "an avatar-linked profile has no sign-in button";
  // The lobby stand wears the downloaded model; no download was needed for it.
  Object* stand = arena() ? arena()->playersPlace.Get() : nullptr;
  ASSERT_NE(stand, nullptr);
  bool own = false;
  for (Object* c : stand->Children()) own = own || c->Get<AnimHolder>();
  EXPECT_TRUE(own);
  // One request across three scene loads shows that the later ones used the stored model.
  EXPECT_EQ(service->Hits("model"), 1);
}

TEST_F(AvatarSignInTest, TheIncentiveSignInPaysOnceAndWelcomes) {
  if (!Serve()) GTEST_SKIP() << "avatar models not generated";
  LoadGame();
  RunFor(0.5);
  gm()->PanelActive(gm()->snapIncentive.Get(), true);
  // The balance is read after the panel opens and before signing in, so the difference is the 500
  // coin reward alone.
  int32_t coins = prefs.GetInt("Coins", 0);
  SignInAs("Kim", "OnButtonTap_LoginThroughIncentive");
  EXPECT_EQ(Count({"\"analytics\"", "IncentiveButtonClicked"}), 1u);
  ASSERT_TRUE(RunUntil([&] { return GameLoads() == 2; }));
  ASSERT_TRUE(RunUntil([&] { return gm() && gm()->bitmojiLoadedPanel && gm()->bitmojiLoadedPanel->ActiveSelf(); }));
  EXPECT_EQ(prefs.GetInt("Coins", 0), coins + 500);
  ASSERT_TRUE(Tap("BitmojiLoadedPanelContinueButton"));
  // Continuing reloads the scene, and these seconds give a second payment or a second welcome time
  // to show up.
  RunFor(6.0);
  EXPECT_EQ(prefs.GetInt("Coins", 0), coins + 500) << "paid once";
  EXPECT_FALSE(gm()->bitmojiLoadedPanel->ActiveSelf());
}

TEST_F(AvatarSignInTest, ADownloadThatEndsInAMatchWaitsForTheNextReload) {
  if (!Serve(tools::Fault::slow)) GTEST_SKIP() << "avatar models not generated";
  LoadGame();
  RunFor(0.5);
  SignInAs("Alex", "SnapLoginButton");
  // Waiting for this text makes sure the download is under way before the match is started.
  ASSERT_TRUE(RunUntil([&] { return Count({"\"bitmojiLoadingText\"", "Getting Your Bitmoji.."}) == 1; }));
  gm()->PanelActive(gm()->loadingPanel.Get(), false);
  ASSERT_TRUE(Tap("TapToPlayButton"));
  // The profile is linked even during a match; only the reload and the welcome are held back.
  ASSERT_TRUE(RunUntil([&] { return Profile().IsAvatarLinked(); }));
  RunFor(3.0);
  EXPECT_EQ(GameLoads(), 1u) << "no reload in a match";
  EXPECT_FALSE(gm()->loadingPanel->ActiveSelf());
  ASSERT_NE(AudioManager::instance(), nullptr);
  EXPECT_TRUE(AudioManager::instance()->normalLoginCompleted) << "the welcome waits for the next reload";
}

TEST_F(AvatarSignInTest, AFailedDownloadHidesTheLoadingPanelAndSaysSo) {
  if (!Serve(tools::Fault::serverError)) GTEST_SKIP() << "avatar models not generated";
  LoadGame();
  RunFor(0.5);
  SignInAs("Alex", "SnapLoginButton");
  ASSERT_TRUE(RunUntil([&] { return Count({"\"avatarNotice\"", "Couldn't load your avatar"}) == 1; }));
  EXPECT_TRUE(Shown("loadingPanel")) << "it showed while the download ran";
  // The earlier check reads the trace's history and this one the present state; together they show
  // that the panel appeared and was then hidden.
  EXPECT_FALSE(gm()->loadingPanel->ActiveSelf());
  EXPECT_FALSE(Profile().IsAvatarLinked());
  // A reload wrongly set off by the failure would have these three seconds to happen and raise the
  // load count.
  RunFor(3.0);
  EXPECT_EQ(GameLoads(), 1u);
  EXPECT_TRUE(gm()->startPanel->ActiveSelf());
}

}  // namespace
}  // namespace sb::game
