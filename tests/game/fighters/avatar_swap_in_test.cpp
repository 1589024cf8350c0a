// The downloaded avatar swap-in every round's player goes through: the model copied in with the
// fighters' animator, hat, bomb and punch effect on their bones; a model that lacks bones skips
// those attachments and is still worn; an empty holder is looked at again every 3 s.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/platform/platform.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/shell/profile.h"
#include "tests/game/test_support.h"
#include "tools/model_service/model_service.h"

namespace sb::game::fighters {
namespace {

// Builds a small scene with a fighter, its built-in avatar and an inactive holder, then swaps in a
// model placed in that holder. The tests install the model the way a finished download would, call
// the swap directly or through the waiting form, and read which bones the attachments ended up on.
// This empty component only gives the waiting form an owner. Tests that need the generated models
// skip themselves when the files are absent.
class Fighter final : public ComponentOf<Fighter> {};

class SwapInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(5);
    Log::Of(*engine).SetToStderr(false);
    Prefs::Set(*engine, &prefs);
    engine->RegisterScene(1, "swap", [this](Engine& e) {
      holder = e.Create("BitmojiGO");
      holder->SetActive(false);
      Object* f = e.Create("Player");
      fighter = f->Add<Fighter>();
      f->Add<Animator>();
      avatars = e.Create("Avatars", f);
      plane = BuildShapedAvatar(e, avatars, 0);
      hat = plane->Get<AvatarComponents>()->hatGO.Get();
      Create("Cap", hat);
      punch = e.CreateTemplate("PunchFx");
      // An offset other than zero, so the test can tell that the copy keeps the template's
      // position.
      punch->SetLocalPosition({0.1f, 0.2f, 0.3f});
    });
    engine->LoadScene(1);
  }
  void TearDown() override { engine.reset(); }

  // Puts a downloaded model into the holder, as the avatar loader leaves it.
  bool Install(const std::string& glb) {
    std::string err;
    ModelPtr m = ImportGlb(glb.data(), glb.size(), &err);
    if (!m) return false;
    Object* inst = InstantiateModel(*engine, *m, holder, &err);
    // Points at the node that is to carry the animator; the swap's animator is later expected on
    // this very AVATAR object.
    inst->Add<AnimHolder>()->animGO = inst->Find("RootNode/AVATAR");
    return true;
  }
  static std::string Avatar(int i) {
    // A missing file gives an empty string, which the tests take as the sign to skip.
    return Files::ReadAll(Paths::Assets() + "/Models/Avatars/Avatar" + std::to_string(i) + ".glb").value_or("");
  }
  SwapInParts Parts() const {
    SwapInParts p;
    p.avatars = avatars;
    p.plane = plane;
    p.own = fighter->Get<Animator>();
    p.hat = hat;
    p.hatPos = {0, 0.43f, -0.025f};
    p.punchTemplate = punch;
    p.bombOnBone = true;
    p.bombPos = {0, 0.462f, -0.238f};
    p.bombScale = {0.5f, 0.5f, 0.5f};
    return p;
  }

  // Declared before the engine, which is given a pointer to it, so it is destroyed after the
  // engine.
  test::TestPrefs prefs;
  std::unique_ptr<Engine> engine;
  Object *holder = nullptr, *avatars = nullptr, *plane = nullptr, *hat = nullptr, *punch = nullptr;
  Fighter* fighter = nullptr;
};

TEST_F(SwapInTest, TheModelIsWornWithHatBombAndPunchOnItsBones) {
  std::string glb = Avatar(3);
  if (glb.empty()) GTEST_SKIP() << "avatar models not generated";
  ASSERT_TRUE(Install(glb));
  SwappedAvatar s = SwapInDownloadedAvatar(*engine, holder, Parts());
  ASSERT_NE(s.model, nullptr);
  // The avatar worn is a copy under the fighter; the holder's single child stays for later swaps.
  EXPECT_EQ(s.model->Parent(), avatars);
  EXPECT_EQ(holder->ChildCount(), 1u) << "the holder keeps its model";
  EXPECT_FALSE(plane->ActiveSelf());
  // The fighter's own animator is switched off, as the model brings one with the fighters' states.
  EXPECT_FALSE(fighter->Get<Animator>()->Enabled());
  ASSERT_NE(s.anim, nullptr);
  EXPECT_EQ(s.anim->Obj().Name(), "AVATAR");
  EXPECT_TRUE(s.anim->HasState("Run"));
  ASSERT_NE(s.hatAnchor, nullptr);
  EXPECT_EQ(s.hatAnchor->Parent()->Name(), "C_Head");
  EXPECT_EQ(hat->Parent(), s.hatAnchor);
  // The hat sits at zero on its anchor, so any offset on the head has to come from the anchor.
  EXPECT_EQ(hat->LocalPosition(), Vec3{});
  ASSERT_NE(s.punchFx, nullptr);
  EXPECT_EQ(s.punchFx->Parent()->Name(), "R_Hand");
  EXPECT_EQ(s.punchFx->LocalPosition(), punch->LocalPosition());
  ASSERT_NE(s.bomb, nullptr);
  EXPECT_EQ(s.bomb->Parent()->Name(), "L_Hand");
  EXPECT_EQ(s.bomb->LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
}

TEST_F(SwapInTest, AModelMissingBonesIsWornWithoutTheirAttachments) {
  std::string glb = Avatar(3);
  if (glb.empty()) GTEST_SKIP() << "avatar models not generated";
  // The broken file lacks the bones for hat and punch effect but keeps the left hand, so one run
  // shows both outcomes.
  ASSERT_TRUE(Install(tools::BreakGlb(glb, tools::Fault::missingBone)));
  // Read before the swap, to prove afterwards that the hat was not moved.
  Object* hatParent = hat->Parent();
  SwappedAvatar s = SwapInDownloadedAvatar(*engine, holder, Parts());
  ASSERT_NE(s.model, nullptr);
  ASSERT_NE(s.anim, nullptr);
  EXPECT_FALSE(plane->ActiveSelf());
  EXPECT_EQ(s.hatAnchor, nullptr);
  EXPECT_EQ(hat->Parent(), hatParent) << "the hat stays where it was";
  EXPECT_EQ(s.punchFx, nullptr);
  ASSERT_NE(s.bomb, nullptr) << "the bomb bone is still there";
}

TEST_F(SwapInTest, ALinkedPlayerWaitsForTheHolderAndLooksAgainEveryThreeSeconds) {
  std::string glb = Avatar(3);
  if (glb.empty()) GTEST_SKIP() << "avatar models not generated";
  int done = 0;
  EXPECT_FALSE(StartAvatarSwapIn(*fighter, holder, Parts(), [&](const SwappedAvatar&) { ++done; }))
      << "not avatar-linked: nothing starts";
  // The downloaded bit and the stored model path together make the player count as avatar-linked;
  // without them the call above returned false.
  Profile().SetDownloadedBit(1);
  Profile().SetBitString(Paths::Cache() + "/authenticatedBitmoji.glb");
  ASSERT_TRUE(StartAvatarSwapIn(*fighter, holder, Parts(), [&](const SwappedAvatar&) { ++done; }));
  // One second with an empty holder, so the first look finds nothing and the wait begins.
  for (int i = 0; i < 60; ++i) engine->Frame(1.0 / 60.0);
  ASSERT_TRUE(Install(glb));
  // 60 + 100 frames make about 2.67 s. The model has been there since second 1, yet must not be
  // noticed before the next look.
  for (int i = 0; i < 100; ++i) engine->Frame(1.0 / 60.0);  // 2.7 s: not yet looked again
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(plane->ActiveSelf());
  // 190 frames are about 3.17 s, just past the second look; the callback has then run exactly
  // once.
  for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60.0);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(plane->ActiveSelf());
}

}  // namespace
}  // namespace sb::game::fighters
