// The reward scene: which dance it offers, the gift opening through its real animation event,
// the claim with a ready, failing or missing video, the late "no thanks" and the hand-over to
// the power-up panel, and the lists with nothing to offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/anim/anim.h"
#include "game/scenes/reward_panel_scene.h"
#include "game/shell/shop_items.h"
#include "game/ui/reward_scene_controller.h"
#include "tests/game/ui/results_fixture.h"

namespace sb::game::test {
namespace {

// ---- the choice ------------------------------------------------------------------------------

TEST(RewardChoice, DrawsUniformlyAmongUnownedCandidatesAndFallsBackToTheLast) {
  // Draws return an index, not an id: indexes 4 and 5 both carry id 5, and the last one is held
  // back as the fallback. Owning 1 and 3 therefore removes indexes 0 and 2 and leaves 1, 3 and 4.
  const std::vector<int32_t> ids = RewardSceneItemIds();  // 1 2 3 4 5 | 5
  ASSERT_EQ(ids.size(), 6u);
  struct Case {
    std::vector<int32_t> owned;
    std::set<int> allowed;  // indices that may be drawn
  };
  const Case cases[] = {
      {{}, {0, 1, 2, 3, 4}},
      {{1, 3}, {1, 3, 4}},
      {{1, 2, 3, 4}, {4}},
      {{1, 2, 3, 4, 5}, {5}},  // every candidate owned: the last entry
  };
  for (const Case& c : cases) {
    // Fresh prefs for each case, so ownership set for one case cannot narrow the next.
    TestPrefs prefs;
    Profile profile(prefs);
    for (int32_t id : c.owned) profile.SetItemOwned(SkinType::hats, id);
    Random random(7);
    std::map<int, int> seen;
    // The fixed seed makes the shares repeatable. With five allowed entries each is due 0.2 of the
    // draws, so 480 to 720 hits out of 3000 pass.
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) ++seen[ChooseReward(ids, profile, random)];
    std::set<int> drawn;
    for (auto& [index, n] : seen) drawn.insert(index);
    // Comparing whole sets catches an index that should never be drawn as well as an allowed one
    // that never came up; the share loop below sees only indexes that were drawn.
    EXPECT_EQ(drawn, c.allowed) << c.owned.size() << " owned";
    for (auto& [index, n] : seen)  // uniform: each allowed entry near its share
      EXPECT_NEAR(double(n) / draws, 1.0 / double(c.allowed.size()), 0.04) << "index " << index;
  }
}

// The last entry is only a fallback, so a single entry leaves no candidate and gives -1. With {3,
// 5} the one candidate is index 0, whatever the random source yields.
TEST(RewardChoice, ListsOfFewerThanTwoHaveNothingToOffer) {
  TestPrefs prefs;
  Profile profile(prefs);
  Random random(1);
  EXPECT_EQ(ChooseReward({}, profile, random), -1);
  EXPECT_EQ(ChooseReward({3}, profile, random), -1);
  EXPECT_EQ(ChooseReward({3, 5}, profile, random), 0);
}

TEST(ShopItems, DancesInIdOrderWithTheDefaultFreeAndTheLastComingSoon) {
  const auto& items = ShopItems();
  ASSERT_GE(items.size(), 7u);
  // The id doubles as the position in the list, which the indexing by id below relies on.
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].id, int32_t(i));
  EXPECT_EQ(items[0].dance, "Won");
  EXPECT_EQ(items[0].cost, 0);
  for (int32_t id = 1; id <= 5; ++id) {
    // The names run one behind the ids because item 0 has the plain "Won": id 1 is "Won0" and id 5
    // is "Won4".
    EXPECT_EQ(items[size_t(id)].dance, "Won" + std::to_string(id - 1));
    EXPECT_FALSE(items[size_t(id)].comingSoon);
    EXPECT_GT(items[size_t(id)].cost, items[size_t(id - 1)].cost);
  }
  EXPECT_TRUE(items.back().comingSoon);
  EXPECT_TRUE(items.back().dance.empty());
  EXPECT_EQ(FindShopItem(int32_t(items.size())), nullptr);
  EXPECT_EQ(FindShopItem(-1), nullptr);
}

// ---- the scene -------------------------------------------------------------------------------

struct RewardSceneFixture {
  explicit RewardSceneFixture(std::vector<int32_t> ids = RewardSceneItemIds(), uint64_t seed = 3)
      : engine(seed), host(prefs) {
    log.Attach(engine);
    Prefs::Set(engine, &prefs);
    SetScreenSize({540, 960});
    canvas = UiBuild::CanvasRoot(engine, "UI", 0);
    RewardPanelConfig cfg;
    cfg.itemIds = std::move(ids);
    built = BuildRewardPanel(engine, canvas, cfg);
    rsc = built.controller;
  }

  void Show() {
    built.panel->SetActive(true);
    Frame();
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  void Run(double seconds) {
    // The small slack in the loop keeps rounding in the summed 1/60 steps from adding a frame, so
    // 0.2 seconds stays 12 frames.
    double until = engine.GetTime().unscaledTime + seconds;
    while (engine.GetTime().unscaledTime < until - 1e-9) Frame();
  }
  double Now() const { return engine.GetTime().unscaledTime; }
  // Goes through the UI by button name, so a hidden button or one that is not live gives false
  // instead of running its handler.
  bool Tap(const std::string& name) {
    std::string reason;
    return Ui::Tap(engine, name, &reason);
  }
  // The gift is opened and the offer has appeared.
  void Open() {
    // A failed ASSERT here leaves only this helper, not the calling test. The wait below is capped
    // at 120 frames, two seconds, and stops on the first frame with an offer.
    ASSERT_TRUE(Tap("OpenButton"));
    for (int i = 0; i < 120 && !rsc->Offered(); ++i) Frame();
    ASSERT_NE(rsc->Offered(), nullptr);
    broughtAt = Now();
  }
  // Asks for the whole parent chain, so a button switched on under a hidden panel does not count
  // as shown; an unset reference counts as hidden.
  bool Shown(const ObjRef& o) const { return o && o->ActiveInHierarchy(); }

  LogCapture log;
  // Declared before the engine and the host, which both use it, so it is built before them and
  // destroyed after them.
  TestPrefs prefs;
  Engine engine;
  FakeHost host;
  Object* canvas = nullptr;
  RewardPanel built;
  RewardSceneController* rsc = nullptr;
  double broughtAt = 0;
};

TEST(RewardScene, OpensThroughTheGiftsAnimationEventAndOffersAFigureUnderTheModels) {
  RewardSceneFixture s;
  EXPECT_FALSE(s.built.stage->ActiveSelf());  // the stage films only while the panel is up
  s.Show();
  EXPECT_TRUE(s.built.stage->ActiveInHierarchy());
  EXPECT_TRUE(s.Shown(s.rsc->openBtn));
  for (const ObjRef& o : {s.rsc->claimBtn, s.rsc->noThanksBtn, s.rsc->claimedImg, s.rsc->rewardConfetti})
    EXPECT_FALSE(s.Shown(o));
  // The light turns while the scene is shown.
  float before = s.rsc->radialGO->LocalEuler().z;
  s.Run(0.2);
  EXPECT_NE(s.rsc->radialGO->LocalEuler().z, before);

  // Written after the panel is shown but before the tap: ownership has to be read when the gift
  // opens for item 2 to be ruled out.
  s.prefs.SetInt("hats2", 1);
  ASSERT_TRUE(s.Tap("OpenButton"));
  EXPECT_EQ(s.host.vibrations, std::vector<int>{15});
  EXPECT_FALSE(s.Shown(s.rsc->openBtn));
  s.Frame();
  EXPECT_EQ(s.rsc->Offered(), nullptr) << "the offer waits for the lid to come off";
  s.Run(0.5);
  Object* offer = s.rsc->Offered();
  ASSERT_NE(offer, nullptr);
  // The models holder is found by its place among the stage's children, so reordering them breaks
  // this lookup.
  Object* models = s.built.stage->Child(1);
  EXPECT_EQ(offer->Parent(), models);
  auto* script = offer->Get<RewardSceneObjectScript>();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(s.rsc->rewardedId, script->id);
  EXPECT_NE(s.rsc->rewardedId, 2);  // owned: never offered while others are not
  EXPECT_GE(s.rsc->rewardedId, 1);
  EXPECT_LE(s.rsc->rewardedId, 5);
  // Placed at its template's own position offset by the models holder.
  Object* source = nullptr;
  // The search does not stop at a match, so if two templates share an id the later one is
  // compared.
  for (const ObjRef& r : s.rsc->rewards)
    if (r->Get<RewardSceneObjectScript>()->id == script->id) source = r.Get();
  ASSERT_NE(source, nullptr);
  Vec3 want = source->Position() + models->Position();
  // Only x and z are compared, because the figure's height changes as it bobs.
  EXPECT_NEAR(offer->Position().x, want.x, 1e-3);
  EXPECT_NEAR(offer->Position().z, want.z, 1e-3);
  EXPECT_TRUE(s.Shown(s.rsc->claimBtn));
  EXPECT_TRUE(s.Shown(s.rsc->rewardConfetti));
  EXPECT_FALSE(s.Shown(s.rsc->noThanksBtn));
  EXPECT_EQ(ResultsScene::TextOf(s.rsc->itemNameText.Get()), FindShopItem(script->id)->name);
  // The figure dances its item's dance, spins and bobs within its amount.
  Animator* anim = offer->GetInChildren<Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->CurrentState(), script->danceState);
  EXPECT_EQ(script->danceState, std::string(DanceStateFor(DanceForItem(script->id))));
  float yaw = offer->LocalEuler().y;
  float lowest = 1e9f, highest = -1e9f;
  // 150 frames are 2.5 seconds of bobbing. The figure moves up to its amount either side of rest,
  // so an amount of 0.1 must show a travel above 0.1 and at most 0.2.
  for (int i = 0; i < 150; ++i) {
    s.Frame();
    lowest = std::min(lowest, offer->LocalPosition().y);
    highest = std::max(highest, offer->LocalPosition().y);
  }
  EXPECT_NE(offer->LocalEuler().y, yaw);
  EXPECT_GT(highest - lowest, script->amount);
  EXPECT_LE(highest - lowest, 2 * script->amount + 1e-4f);

  // Hiding the panel stops the stage's filming.
  s.built.panel->SetActive(false);
  // Checks the stage's own flag, which a hidden parent would not change: the stage has to be
  // switched off itself.
  EXPECT_FALSE(s.built.stage->ActiveSelf());
}

TEST(RewardScene, NoThanksShowsThreeSecondsAfterTheOfferAndHandsOverOnce) {
  RewardSceneFixture s;
  s.Show();
  s.Open();
  // 2.9 and then 0.2 more seconds straddle the three-second mark, so the button is caught both
  // just before and just after it appears.
  s.Run(2.9);
  EXPECT_FALSE(s.Shown(s.rsc->noThanksBtn));
  EXPECT_FALSE(s.Tap("RewardNoThanks"));
  s.Run(0.2);
  EXPECT_TRUE(s.Shown(s.rsc->noThanksBtn));
  s.host.vibrations.clear();
  ASSERT_TRUE(s.Tap("RewardNoThanks"));
  EXPECT_EQ(s.host.vibrations, std::vector<int>{15});
  EXPECT_EQ(s.host.steps, std::vector<std::string>{"ShowPowerupPanel"});
  // Called directly, past the UI, to show that the handlers themselves ignore a second press once
  // the scene has handed over: no second hand-over, no video and no grant. The two seconds outlast
  // the one-second delay a claim would need.
  s.rsc->NoThanksButton();
  s.rsc->ClaimButton();
  s.Run(2.0);
  EXPECT_EQ(s.host.Count("ShowPowerupPanel"), 1);
  EXPECT_TRUE(s.host.rewardedEvents.empty());
  EXPECT_FALSE(s.prefs.HasKey("LastHat"));
}

TEST(RewardScene, ClaimGrantsOnlyAWatchedVideo) {
  struct Case {
    const char* name;
    bool ready, succeeds;
    size_t videos;
  };
  const Case cases[] = {{"watched", true, true, 1}, {"failed", true, false, 1}, {"none ready", false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RewardSceneFixture s;
    s.host.rewardedReady = c.ready;
    s.host.rewardedSucceeds = c.succeeds;
    s.Show();
    s.Open();
    // Claims half a second after the offer, while "no thanks" is still waiting to appear.
    s.Run(0.5);
    int id = s.rsc->rewardedId;
    // Drops the pulse left by the opening tap, so only the claim's own is compared.
    s.host.vibrations.clear();
    // With no video ready the claim button is shown but not live; it comes alive with a video.
    EXPECT_EQ(s.Tap("ClaimButton"), c.ready);
    double claimedAt = s.Now();
    EXPECT_EQ(s.host.vibrations, c.ready ? std::vector<int>{20} : std::vector<int>{});
    ASSERT_EQ(s.host.rewardedEvents.size(), c.videos);
    if (c.videos) {
      EXPECT_EQ(s.host.rewardedEvents[0], "");  // no analytics event for this claim
    }
    // Ends about 4.5 seconds after the offer, past the three seconds of "no thanks", so a claim
    // that failed to cancel it would show here.
    s.Run(4.0);
    if (c.succeeds) {
      EXPECT_EQ(s.prefs.GetInt("hats" + std::to_string(id), 0), 1);
      EXPECT_EQ(s.prefs.GetInt("LastHat", -1), id);
      EXPECT_TRUE(s.Shown(s.rsc->claimedImg));
      EXPECT_FALSE(s.Shown(s.rsc->claimBtn));
      EXPECT_FALSE(s.Shown(s.rsc->noThanksBtn)) << "the pending no-thanks stays away after a claim";
      ASSERT_EQ(s.host.Count("ShowPowerupPanel"), 1);
      EXPECT_NEAR(s.host.TimeOf("ShowPowerupPanel") - claimedAt, 1.0, 0.05);
    } else {
      // A failed or absent video grants nothing and leaves both buttons up, so the player can
      // still try again or decline.
      EXPECT_FALSE(s.prefs.HasKey("hats" + std::to_string(id)));
      EXPECT_FALSE(s.prefs.HasKey("LastHat"));
      EXPECT_FALSE(s.Shown(s.rsc->claimedImg));
      EXPECT_TRUE(s.Shown(s.rsc->claimBtn));
      EXPECT_TRUE(s.Shown(s.rsc->noThanksBtn));
      EXPECT_EQ(s.host.Count("ShowPowerupPanel"), 0);
    }
    if (!c.ready) {
      // One frame is enough, so the button has to follow the video's readiness while the panel is
      // open, not just when the offer appears.
      s.host.rewardedReady = true;
      s.Frame();
      EXPECT_TRUE(s.Tap("ClaimButton")) << "live again once a video is ready";
    }
  }
}

TEST(RewardScene, EverythingOwnedOffersTheLastEntry) {
  RewardSceneFixture s;
  // These are the same keys a claim writes. With all five set, the draw falls back to index 5;
  // index 4 has the same id, so the fallback index itself is checked in RewardChoice.
  for (int id = 1; id <= 5; ++id) s.prefs.SetInt("hats" + std::to_string(id), 1);
  s.Show();
  s.Open();
  EXPECT_EQ(s.rsc->rewardedId, 5);
}

TEST(RewardScene, AListWithNothingToOfferCanOnlyBeDeclined) {
  for (std::vector<int32_t> ids : {std::vector<int32_t>{}, std::vector<int32_t>{4}}) {
    SCOPED_TRACE(ids.size());
    RewardSceneFixture s(ids);
    // Open() cannot be used here, since it asserts that an offer appears.
    s.Show();
    ASSERT_TRUE(s.Tap("OpenButton"));
    s.Run(1.0);
    EXPECT_EQ(s.rsc->Offered(), nullptr);
    EXPECT_TRUE(s.log.Has("reward: the reward list has nothing to offer"));
    EXPECT_FALSE(s.Shown(s.rsc->claimBtn));
    // Only one second has passed since the tap: with nothing to offer, "no thanks" does not wait
    // its usual three seconds, and the player is not left without a way out.
    EXPECT_TRUE(s.Shown(s.rsc->noThanksBtn));
    ASSERT_TRUE(s.Tap("RewardNoThanks"));
    EXPECT_EQ(s.host.Count("ShowPowerupPanel"), 1);
  }
}

}  // namespace
}  // namespace sb::game::test
