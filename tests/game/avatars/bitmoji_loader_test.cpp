// The avatar loader against the model service on a loopback port: the start-up choice, the
// placeholder fetched once a run, the cached model and what happens when it is gone or broken,
// the first sign-in, every download fault, one signed-in download at a time, and the token kept
// out of the trace, the log, the profile and the files.
#include <fstream>

#include "engine/anim/anim.h"
#include "engine/render/render.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "tests/game/avatars/avatar_fixture.h"

namespace sb::game::test {
namespace {

std::string ReadBytes(const std::string& path) { return Files::ReadAll(path).value_or(""); }

// The avatar model the holder wears is an instantiated model with its AnimHolder on the animated
// node, which carries the fighters' animator, and a low-detail twin for far away (the shipped
// model's own, a downloaded one's decimated) on every skinned mesh.
void ExpectWearable(Object* model) {
  ASSERT_NE(model, nullptr);
  auto* ah = model->Get<AnimHolder>();
  ASSERT_NE(ah, nullptr);
  ASSERT_TRUE(ah->animGO);
  EXPECT_EQ(ah->animGO->Name(), "AVATAR");
  EXPECT_EQ(ah->animGO.Get(), model->Find("RootNode/AVATAR"));
  ASSERT_NE(ah->animGO->Get<Animator>(), nullptr);
  EXPECT_TRUE(ah->animGO->Get<Animator>()->HasState("Run"));
  std::vector<SkinnedMeshRenderer*> skinned;
  model->GetAllInChildren(skinned, true);
  ASSERT_FALSE(skinned.empty());
  size_t low = 0;
  for (SkinnedMeshRenderer* r : skinned) {
    ASSERT_TRUE(r->lowMesh) << r->Obj().Name();
    low += r->lowMesh->indices.size() / 3;
  }
  EXPECT_LE(low, fighters::kLowDetailTriangles);
}

TEST_F(AvatarFixture, StartUpChoosesThePlaceholderOrTheShippedModel) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  struct Case {
    const char* what;
    bool service;
    Fault placeholder;
    const char* status;
    bool notice;
  } cases[] = {
      {"no service set", false, Fault::none, "Couldn't download NPC Bitmoji, using local fallback", false},
      {"the placeholder", true, Fault::none,
       "Downloaded placeholder (ghost) Bitmoji successfully. Login with Snapchat to see your Bitmoji", false},
      {"a 500", true, Fault::serverError, "Couldn't download NPC Bitmoji, using local fallback", true},
      {"not a model", true, Fault::notGlb, "Couldn't download NPC Bitmoji, using local fallback", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.service) StartService(c.placeholder);
    Load();
    ExpectWearable(Worn()) ;
    EXPECT_EQ(holder()->ChildCount(), 1u) << "the shipped model is replaced, never kept beside";
    ASSERT_TRUE(RunUntil([&] { return loader()->Status() == c.status; })) << loader()->Status();
    EXPECT_EQ(holder()->ChildCount(), 1u);
    ExpectWearable(Worn());
    EXPECT_EQ(NoticeShown(), c.notice);
    EXPECT_EQ(Files::Exists(avatars::CachePath(avatars::kGhostFile)), c.service && c.placeholder == Fault::none);
    TearDown();
    SetUp();
  }
}

TEST_F(AvatarFixture, ThePlaceholderIsDownloadedOnceARun) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  StartService();
  Load();
  ASSERT_TRUE(RunUntil([&] { return avatars::AvatarSettings::Get().placeholderFetched; }));
  engine->LoadScene(1);
  Frame();
  ExpectWearable(Worn());
  RunFor(0.5);
  EXPECT_EQ(service->Hits("default_avatar"), 1);
  EXPECT_EQ(loader()->Status(),
            "Downloaded placeholder (ghost) Bitmoji successfully. Login with Snapchat to see your Bitmoji");
}

TEST_F(AvatarFixture, ALinkedProfileWearsItsCachedModelWithoutADownload) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  StartService();
  LinkTo(5);
  Load();
  ExpectWearable(Worn());
  EXPECT_EQ(loader()->Status(), "Trying to replace with authentic bitmoji");
  RunFor(1.0);
  EXPECT_EQ(service->Hits("default_avatar") + service->Hits("model"), 0);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(Profile().IsAvatarLinked());
}

// A cached model that vanished or cannot be worn counts as missing: both keys go, the holder
// gets the shipped model at once (it is never left empty), and the game scene is loaded afresh.
TEST_F(AvatarFixture, ACachedModelThatIsGoneOrBrokenUnlinksTheProfile) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
  } cases[] = {
      {"emptied by the system", [](const std::string& p) { Files::Remove(p); }},
      {"not a model", [](const std::string& p) { Files::WriteAtomic(p, "not a model at all"); }},
      {"no AVATAR node",
       [](const std::string& p) {
         Files::WriteAtomic(p, tools::BreakGlb(ReadBytes(p), tools::Fault::noAvatarNode));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(LinkTo(5));
    Load();
    EXPECT_FALSE(Profile().IsAvatarLinked());
    EXPECT_EQ(Profile().GetDownloadedBit(), 0);
    EXPECT_FALSE(prefs.HasKey(keys::BitString));
    EXPECT_EQ(loads, 2) << "the game scene is loaded afresh";
    Frame();
    ExpectWearable(Worn());
    EXPECT_TRUE(NoticeShown()) << "the fresh scene says what happened";
    TearDown();
    SetUp();
  }
}

TEST_F(AvatarFixture, TheFirstSignInLinksTheProfileAndReloadsTwoSecondsLater) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  StartService();
  Load();
  ASSERT_TRUE(RunUntil([&] { return NoDownloadsLeft() && Worn(); }));
  SignIn("Alex");
  EXPECT_EQ(handler()->times, 1);
  EXPECT_EQ(handler()->AvatarId, tools::ModelService::AvatarIdFor("Alex"));
  EXPECT_EQ(*Profile().GetNameField(), "Alex");
  EXPECT_EQ(Profile().GetDownloadedBit(), 1);
  EXPECT_EQ(Profile().GetBitString().value_or(""), avatars::CachePath(avatars::kAuthenticatedFile));
  EXPECT_EQ(loader()->Status(), "3D Bitmoji downloaded successfully.");
  ExpectWearable(Worn());
  int index = tools::ModelService::AvatarIndexFor(handler()->AvatarId);
  EXPECT_EQ(ReadBytes(avatars::CachePath(avatars::kAuthenticatedFile)),
            ReadBytes(Models() + "/Avatars/Avatar" + std::to_string(index) + ".glb"));
  RunFor(1.9);
  EXPECT_EQ(loads, 1);
  RunFor(0.2);
  Frame();
  EXPECT_EQ(loads, 2) << "reloaded 2 s after the model was installed";
  ExpectWearable(Worn());
  EXPECT_EQ(loader()->Status(), "Trying to replace with authentic bitmoji");

  // Signing in again with the profile linked replaces the model in place.
  SignIn("Alex");
  EXPECT_EQ(service->Hits("model"), 2);
  RunFor(3.0);
  EXPECT_EQ(loads, 2);
  ExpectWearable(Worn());
}

// Every way the signed-in download can go wrong: the profile is left as it was, nothing but the
// placeholder is in the cache (no temporary file either), the holder keeps its model and the
// player is told.
TEST_F(AvatarFixture, EveryDownloadFaultLeavesTheProfileAndTheCacheAlone) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  struct Case {
    Fault model, token;
  } cases[] = {
      {Fault::slow, Fault::none},          {Fault::notFound, Fault::none},       {Fault::serverError, Fault::none},
      {Fault::cutShort, Fault::none},      {Fault::gzipBomb, Fault::none},       {Fault::notGlb, Fault::none},
      {Fault::noAvatarNode, Fault::none},  {Fault::nothingDrawable, Fault::none}, {Fault::none, Fault::wrongToken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(tools::FaultName(c.model)) + " / " + std::string(tools::FaultName(c.token)));
    StartService(Fault::none, c.model, c.token);
    Load();
    ASSERT_TRUE(RunUntil([&] { return NoDownloadsLeft() && avatars::AvatarSettings::Get().placeholderFetched; }));
    Object* before = Worn();
    SignIn("Alex");
    EXPECT_FALSE(prefs.HasKey(keys::DownloadedBit));
    EXPECT_FALSE(prefs.HasKey(keys::BitString));
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{std::string(avatars::kGhostFile)});
    EXPECT_EQ(Worn(), before);
    EXPECT_TRUE(NoticeShown());
    // (A token the service does not honour already fails the user-data query.)
    EXPECT_EQ(NoticeText().rfind("Couldn't", 0), 0u) << NoticeText();
    RunFor(3.0);
    EXPECT_EQ(loads, 1);
    TearDown();
    SetUp();
  }
}

// A download never writes into the cached file: a reply cut short leaves a linked player's model
// exactly as it was.
TEST_F(AvatarFixture, AFailedDownloadNeverHarmsTheCachedModel) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  StartService(Fault::none, Fault::cutShort);
  std::string cached = LinkTo(5);
  std::string bytes = ReadBytes(cached);
  Load();
  SignIn("Alex");
  EXPECT_EQ(service->Hits("model"), 1);
  EXPECT_EQ(ReadBytes(cached), bytes);
  EXPECT_TRUE(Profile().IsAvatarLinked());
  ExpectWearable(Worn());
}

TEST_F(AvatarFixture, UserDataWithoutAUsableAvatarIdDownloadsNothing) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  for (Fault f : {Fault::jsonMissing, Fault::jsonMistyped, Fault::notGlb}) {
    SCOPED_TRACE(tools::FaultName(f));
    StartService(Fault::none, Fault::none, Fault::none, f);
    prefs.SetString(std::string(keys::NameField), "Kim");
    Load();
    SignIn("Alex");
    EXPECT_EQ(service->Hits("model"), 0);
    EXPECT_FALSE(prefs.HasKey(keys::DownloadedBit));
    EXPECT_TRUE(NoticeShown());
    if (f != Fault::jsonMissing) {
      EXPECT_EQ(*Profile().GetNameField(), "Kim") << "a mistyped name is not taken";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(AvatarFixture, OneSignedInDownloadAtATime) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  StartService(Fault::none, Fault::slow);
  avatars::AvatarSettings::Get().downloadTimeoutMs = 5000;
  Load();
  TheDesktopLoginKit().SignIn("Alex");
  ASSERT_TRUE(RunUntil([&] { return loader()->AuthenticatedDownloadRunning(); }));
  handler()->UserDataFetched().Raise();  // a second sign-in's user data while the first downloads
  handler()->UserDataFetched().Raise();
  ASSERT_TRUE(RunUntil([&] { return !loader()->AuthenticatedDownloadRunning() && NoDownloadsLeft(); }));
  EXPECT_EQ(service->Hits("model"), 1);
  EXPECT_TRUE(Profile().IsAvatarLinked());
}

// The access token goes to the model host as a bearer and nowhere else: not into the trace (so
// not into the log either), the profile, or any file the game wrote.
TEST_F(AvatarFixture, TheTokenIsSentAsABearerAndKeptInMemoryOnly) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  TraceCapture trace;
  StartService();
  Load();
  SignIn("Alex");
  RunFor(2.5);
  std::string auth = service->LastModelAuthorization();
  ASSERT_EQ(auth.rfind("Bearer ", 0), 0u) << auth;
  std::string token = auth.substr(7);
  ASSERT_GE(token.size(), 16u);
  EXPECT_EQ(handler()->AccessToken, "") << "a fresh scene's handler holds no token";
  EXPECT_EQ(trace.Text().find(token), std::string::npos);
  EXPECT_NE(trace.Text().find("avatar_id=***"), std::string::npos) << "the address is logged masked";
  for (auto& [key, value] : prefs.values)
    if (auto* s = std::get_if<std::string>(&value)) {
      EXPECT_EQ(s->find(token), std::string::npos) << key;
    }
  for (auto& f : std::filesystem::recursive_directory_iterator(dir.path)) {
    if (!f.is_regular_file()) continue;
    EXPECT_EQ(ReadBytes(f.path()).find(token), std::string::npos) << f.path();
  }
}

}  // namespace
}  // namespace sb::game::test
