// The round-selection wheel, the second-round matchmaking panel and the elimination show in a
// test scene: the wheel's 21 flicks and its settling on a built, unlocked mini-game; the tip and
// the hand-over of the matchmaking panel; the show's picks, placement, counter and hand-over.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "game/minigames/show/fall_show.h"
#include "game/minigames/show/fallwick_manager.h"
#include "game/ui/game_selection_panel.h"
#include "game/ui/matchmaking_round_two.h"
#include "game/ui/result_rules.h"
#include "tests/game/ui/results_fixture.h"

namespace sb::game::test {
namespace {

TEST(RoundSelection, TwentyOneFlicksThenSettlesOnABuiltUnlockedGame) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    ResultsScene s(seed);
    TraceCapture trace;
    auto* w = s.panels.roundSelectionPanel->Get<GameSelectionPanelController>();
    double shown = s.engine.GetTime().unscaledTime;
    s.panels.roundSelectionPanel->SetActive(true);
    // Every flick shows a different picture from the one before it.
    std::string last;
    int changes = 0;
    while (s.host.Count("StartRoundTwo") == 0 && s.engine.GetTime().unscaledTime < shown + 12) {
      s.engine.Frame(1.0 / 60.0);
      auto* img = w->gameImg->Get<Image>();
      if (img->sprite.name != last) {
        ++changes;
        last = img->sprite.name;
      }
    }
    ASSERT_EQ(s.host.Count("StartRoundTwo"), 1) << seed;
    EXPECT_EQ(s.host.startedRoundTwo, GameType::punchall) << "only punch-all is built";
    EXPECT_EQ(w->GetGameType(), GameType::punchall);
    EXPECT_EQ(std::count(s.host.vibrations.begin(), s.host.vibrations.end(), 25), 1);
    int flicks = int(std::count(s.host.vibrations.begin(), s.host.vibrations.end(), 15));
    bool settled = flicks == 22;  // the last flick was not selectable: one more move
    EXPECT_TRUE(flicks == 21 || settled) << flicks;
    // A tick for every picture the wheel turns to: the first one and each flick after it.
    EXPECT_EQ(std::count(s.host.sounds.begin(), s.host.sounds.end(), "Tick"), flicks + 1);
    double took = s.host.TimeOf("StartRoundTwo") - shown;
    double expect = 0.5 + 7.0 + 1.5 + (settled ? 0.7 : 0.0);
    EXPECT_NEAR(took, expect, 0.5) << seed;
    EXPECT_GE(changes, 20);
    // Locked entries show grey with the lock; the final entry is in colour with no lock.
    EXPECT_FALSE(w->lockGO->ActiveSelf());
    EXPECT_EQ(w->gameImg->Get<Image>()->color, Color::White());
    EXPECT_EQ(ResultsScene::TextOf(w->gameNameTxt.Get()), DefaultUnlockGames()[0].gameName);
    // Runs once per scene.
    s.panels.roundSelectionPanel->SetActive(false);
    s.panels.roundSelectionPanel->SetActive(true);
    s.Run(10);
    EXPECT_EQ(s.host.Count("StartRoundTwo"), 1);
  }
}

TEST(RoundSelection, UnlockedBuiltGamesAreAllThatCanBeStarted) {
  std::set<GameType> started;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    ResultsScene s(seed);
    s.prefs.SetInt("GamesUnlockedRange", 1);
    auto* w = s.panels.roundSelectionPanel->Get<GameSelectionPanelController>();
    w->gameImages[1].isAllowed = true;  // bumper built too; snowball built but locked
    w->gameImages[4].isAllowed = true;
    s.panels.roundSelectionPanel->SetActive(true);
    s.RunUntil([&] { return s.host.Count("StartRoundTwo") > 0; }, 12);
    started.insert(s.host.startedRoundTwo);
  }
  EXPECT_EQ(started, (std::set<GameType>{GameType::punchall, GameType::bumper}));
}

// Entries that are no game yet are greyed under "COMING SOON" even when unlocked (no lock:
// they are not waiting for the player, they are waiting for an update), and never settled on.
TEST(RoundSelection, GamesStillToComeSpinGreyUnderComingSoon) {
  ResultsScene s(7);
  s.prefs.SetInt("GamesUnlockedRange", 10);
  auto* w = s.panels.roundSelectionPanel->Get<GameSelectionPanelController>();
  const std::vector<UnlockGameData> games = DefaultUnlockGames();
  s.panels.roundSelectionPanel->SetActive(true);
  int soonSeen = 0;
  while (s.host.Count("StartRoundTwo") == 0 && s.engine.GetTime().unscaledTime < 12) {
    s.engine.Frame(1.0 / 60.0);
    if (w->lastIndex < 0) continue;
    bool soon = games[size_t(w->lastIndex)].ComingSoon();
    soonSeen += soon;
    ASSERT_EQ(w->comingSoonGO->ActiveSelf(), soon) << w->lastIndex;
    if (soon) {
      EXPECT_FALSE(w->lockGO->ActiveSelf());
      EXPECT_EQ(w->gameImg->Get<Image>()->sprite.name, games[size_t(w->lastIndex)].grayscaleSprite);
    }
  }
  EXPECT_GT(soonSeen, 0);
  EXPECT_FALSE(w->comingSoonGO->ActiveSelf());
  EXPECT_EQ(s.host.startedRoundTwo, GameType::punchall);
}

TEST(MatchmakingRoundTwo, ShowsATipOfTheChosenGameAndHandsOverWhenLoaded) {
  ResultsScene s;
  ObjRef countdown;
  Object* panel = BuildMatchmakingRoundTwo(s.engine, s.canvas, &countdown);
  auto* mm = panel->Get<MatchmakingPanelRoundTwo>();
  Object* root = s.engine.Create("PunchAllRoot");
  root->SetActive(false);
  Object* arena = s.engine.Create("Arena");
  s.host.roundTwoRoot = root;
  s.host.arena = arena;
  s.host.currentGame = GameType::punchall;
  auto tips = DefaultRoundTwoTips();
  ASSERT_EQ(tips.size(), 6u);
  for (auto& t : tips) EXPECT_GE(t.tipsRoundTwo.size(), 3u);
  panel->SetActive(true);
  const auto& first = tips[0].tipsRoundTwo;
  EXPECT_NE(std::find(first.begin(), first.end() - 1, mm->ShownTip()), first.end() - 1) << mm->ShownTip();
  EXPECT_EQ(ResultsScene::TextOf(mm->descriptionText.Get()), mm->ShownTip());
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_FALSE(arena->ActiveSelf());
  EXPECT_EQ(countdown.Get(), mm->countdownText.Get());
  s.Run(2.4);
  EXPECT_EQ(s.host.Count("MatchmakingCountdownRoundTwo"), 0);
  s.Run(0.2);
  EXPECT_TRUE(mm->loaded);
  EXPECT_EQ(s.host.Count("MatchmakingCountdownRoundTwo"), 1);
  EXPECT_FALSE(mm->loadingImg->ActiveSelf());
  // An empty tip list leaves the text as it is.
  panel->SetActive(false);
  mm->roundTwoTips[0].tipsRoundTwo.clear();
  mm->descriptionText->Get<Text>()->SetText("kept");
  panel->SetActive(true);
  EXPECT_EQ(ResultsScene::TextOf(mm->descriptionText.Get()), "kept");
}

// The show in a test scene: stock avatars with a "Bomb" child as the host's prefabs.
struct ShowScene : ResultsScene {
  explicit ShowScene(uint64_t seed, int rows = 6, int perRow = 6) : ResultsScene(seed) {
    for (int i = 0; i < 3; ++i) {
      Object* t = engine.CreateTemplate(results::Num("Stock", i));
      Object* body = engine.Create("AVATAR", t);
      body->Add<Animator>();
      Object* bomb = engine.Create("Bomb", t);
      (void)bomb;
      host.prefabs.push_back(t);
    }
    root = engine.Create("Fallwick");
    root->SetActive(false);
    levels = engine.Create("Levels");
    levels->SetActive(false);
    host.levels = levels;
    host.showRoot = root;
    FallShowConfig cfg;
    cfg.rows = rows;
    cfg.perRow = perRow;
    show = BuildFallShow(engine, root, canvas, cfg);
  }
  Object* root = nullptr;
  Object* levels = nullptr;
  FallwickManager* show = nullptr;
};

TEST(FallShow, EliminatesNineteenToTwentyThreeAndHandsOverToTheWheel) {
  std::set<int> counts;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    ShowScene s(seed);
    TraceCapture trace;
    s.root->SetActive(true);
    s.engine.Frame(1.0 / 60.0);  // the show starts on the frame after it is shown
    Object* mine = s.show->playersPlace.Get();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine->Parent(), s.show->placesParent.Get()) << "the player's spot leaves the crowd";
    Object* avatar = mine->Child(0);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_NEAR(avatar->LocalEuler().y, 180, 0.01);
    EXPECT_EQ(avatar->LocalScale(), Vec3(1, 11, 1));
    // The "You" marker rides 6.5 units above the spot.
    std::vector<WorldText*> marks;
    avatar->GetAllInChildren(marks, true);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR((marks[0]->GetObject()->Position() - mine->Position()).y, 6.5f, 1e-3f);
    for (Object* spot : s.show->placesParent->Children()) ASSERT_NE(spot->Child(0), nullptr);
    s.RunUntil([&] { return s.show->exploded; }, 8);
    ASSERT_TRUE(s.show->exploded);
    double lastKill = s.engine.GetTime().unscaledTime;
    int n = s.show->EliminatedCount();
    counts.insert(n);
    EXPECT_GE(n, 19);
    EXPECT_LE(n, 23);
    EXPECT_EQ(ResultsScene::TextOf(s.show->eliminatedText.Get()), std::to_string(n) + " Players Eliminated!");
    EXPECT_TRUE(mine->ActiveSelf()) << "the player is never eliminated";
    // The counter rose one at a time.
    auto lines = trace.Lines("\"obj\":\"eliminatedText\"");
    ASSERT_EQ(int(lines.size()), n + 1);
    EXPECT_NE(lines.front().find("\"0 Players Eliminated!\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"1 Players Eliminated!\""), std::string::npos);
    int hidden = 0;
    for (Object* spot : s.show->placesParent->Children()) hidden += !spot->ActiveSelf();
    EXPECT_EQ(hidden, n);
    EXPECT_EQ(int(s.show->Survivors().size()), 35 - n);
    s.RunUntil([&] { return s.host.Count("BeginRoundSelection") > 0; }, 4);
    ASSERT_EQ(s.host.Count("BeginRoundSelection"), 1);
    EXPECT_NEAR(s.host.TimeOf("BeginRoundSelection") - lastKill, 2.5, 0.1);
    EXPECT_FALSE(s.root->ActiveSelf());
    EXPECT_TRUE(s.levels->ActiveSelf());
    EXPECT_EQ(s.host.fighterDance, "Dance");
  }
  EXPECT_GE(counts.size(), 2u);
}

TEST(FallShow, TheCrownPopsUpThroughItsAnimationEventOnlyOnceTheEliminationsAreOver) {
  ShowScene s(2);
  Object* crown = s.root->Find("Stage/CrownRig/Crown");
  ASSERT_NE(crown, nullptr);
  s.root->SetActive(true);
  Animator* anim = crown->Get<Animator>();
  s.RunUntil([&] { return s.show->EliminatedCount() >= 5; }, 8);
  EXPECT_FALSE(s.show->exploded);
  EXPECT_EQ(anim->CurrentState(), "Waiting") << "still eliminating";
  EXPECT_LT(crown->LocalScale().x, 0.05f);
  s.RunUntil([&] { return s.show->exploded; }, 8);
  s.RunUntil([&] { return anim->CurrentState() == "Played"; }, 0.5);
  EXPECT_EQ(anim->CurrentState(), "Played");
  s.RunUntil([] { return false; }, 0.6);
  EXPECT_NEAR(crown->LocalScale().x, 1.0f, 1e-3f);
}

TEST(FallShow, ACrowdSmallerThanTheDrawStillEnds) {
  ShowScene s(3, 2, 5);  // ten spots: nine for the crowd
  s.root->SetActive(true);
  s.RunUntil([&] { return s.host.Count("BeginRoundSelection") > 0; }, 10);
  EXPECT_EQ(s.host.Count("BeginRoundSelection"), 1);
  EXPECT_EQ(s.show->Picks(), 9);
  EXPECT_TRUE(s.show->Survivors().empty());
}

TEST(FallShow, StockAvatarForAPlayerWithoutADownloadedOne) {
  ShowScene s(2);
  Object* holder = s.engine.Create("BitmojiHolder");
  Object* own = s.engine.Create("OwnModel", holder);
  own->Add<Animator>();
  s.host.bitmoji = holder;
  s.host.linked = false;  // a model in the holder but no linked profile: the stock template
  s.root->SetActive(true);
  s.engine.Frame(1.0 / 60.0);
  Object* avatar = s.show->playersPlace->Child(0);
  EXPECT_EQ(avatar->Name(), s.show->normalPlayerBitmojiPrefab->Name());
}

TEST(FallShow, EndsAtOnceWhenRoundTwoWasChosenMeanwhile) {
  ShowScene s(4);
  s.root->SetActive(true);
  s.host.currentGame = GameType::punchall;  // the director went straight on to round two
  s.Run(8);
  EXPECT_FALSE(s.root->ActiveSelf());
  EXPECT_EQ(s.host.Count("BeginRoundSelection"), 0);
  EXPECT_EQ(s.show->EliminatedCount(), 0);
}

TEST(EliminationPallet, AnEmptyNameBecomesPlayerAndANumber) {
  ResultsScene s;
  Object* o = s.engine.Create("Pallet");
  Text* t = o->Add<Text>();
  auto* p = o->Add<EliminationPalletScript>();
  p->nameText = o;
  p->SetName("");
  std::string shown = t->GetText();
  ASSERT_EQ(shown.rfind("Player", 0), 0u) << shown;
  int n = std::stoi(shown.substr(6));
  EXPECT_GE(n, 0);
  EXPECT_LT(n, 20000);
  p->SetName("Mango");
  EXPECT_EQ(t->GetText(), "Mango");
}

}  // namespace
}  // namespace sb::game::test
