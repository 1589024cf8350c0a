// The leaderboard screen as built for the game, on a canvas of its own with a clock the test
// sets: the first opening, the player slotted in on each board with its crowns, off-list ranks,
// claims (only when due, resetting only their board), the clock set back, bad stored moments,
// short name and face lists, the long list's row window, and the way in from the main menu.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/scenes/leaderboard_scene.h"
#include "tests/game/scenes/game_scene_fixture.h"
#include "tests/game/test_support.h"

namespace sb::game::test {
namespace {

constexpr uint64_t kTicksPerMs = 10000;
constexpr uint64_t kStart = 638400000000000000ull;  // a moment in December 2023

class LeaderboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.Attach(engine);
    Prefs::Set(engine, &prefs);
    SetScreenSize({540, 960});
    Device::SetLocalTicksSource([this] { return now; });
  }
  // Builds the screen with `rows` rows per board and waits of 5 s, 10 s and 20 s.
  void Build(std::array<int, 3> rows = {{21, 21, 21}}) {
    LeaderboardSceneOptions o;
    o.rows = rows;
    Object* canvas = UiBuild::CanvasRoot(engine, "UI", 0);
    LeaderboardPanel built = BuildLeaderboardPanel(canvas, o);
    panel = built.panel;
    lb = built.controller;
    lb->msToWait_League = 5000;
    lb->msToWait_Region = 10000;
    lb->msToWait_World = 20000;
  }
  void Open() {
    panel->SetActive(true);
    Frame();
  }
  void Close() {
    ASSERT_TRUE(Tap("CrossButton"));
    Frame();
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  void Advance(double seconds) {
    now += uint64_t(seconds * 1000) * kTicksPerMs;
    Frame();
  }
  bool Tap(const std::string& name) {
    std::string reason;
    return Ui::Tap(engine, name, &reason);
  }
  static std::string TextOf(const ObjRef& o) {
    Text* t = o ? o->Get<Text>() : nullptr;
    return t ? t->GetText() : "";
  }
  InternalLeaderboardPalletScript& Row(Board b, int i) {
    return *lb->data[size_t(b)].content->Children()[size_t(i)]->Get<InternalLeaderboardPalletScript>();
  }
  InternalLeaderboardPalletScript& Own(Board b) { return *lb->data[size_t(b)].playerPallet.Get(); }
  static bool CrownsShown(const InternalLeaderboardPalletScript& r) { return r.crownsText->Parent()->ActiveSelf(); }
  Button& ClaimButton(Board b) {
    const ObjRef& o = b == Board::League ? lb->claimButton_League : b == Board::Region ? lb->claimButton_Region
                                                                                        : lb->claimButton_World;
    return *o->Get<Button>();
  }
  std::string Timer(Board b) { return TextOf(lb->data[size_t(b)].timerText); }
  Profile profile() { return Profile(prefs); }
  void Claimed(Board b, double secondsAgo) { profile().SetLastClaim(b, now - uint64_t(secondsAgo * 1000) * kTicksPerMs); }

  LogCapture log;
  TestPrefs prefs;
  Engine engine{7};
  uint64_t now = kStart;
  Object* panel = nullptr;
  InternalLeaderboardController* lb = nullptr;
};

constexpr Board kAll[] = {Board::League, Board::Region, Board::World};

TEST_F(LeaderboardTest, TheFirstOpeningStartsEveryClockAndAnyPointsAreFirstWithTheTopCrowns) {
  Build();
  Profile p = profile();
  p.SetPlayerPoints(Board::League, 12);
  p.SetPlayerPoints(Board::Region, 3);
  p.SetPlayerPoints(Board::World, 1);
  p.SetNameField("Alex");
  Open();
  EXPECT_TRUE(p.GetFirstPlayLeaderboard());
  const char* crowns[] = {"1.0k", "10k", "100k"};
  for (Board b : kAll) {
    SCOPED_TRACE(int(b));
    EXPECT_EQ(p.GetLastClaim(b, 0), kStart);
    EXPECT_FALSE(ClaimButton(b).interactable);
    // Every bot still has nothing: the player is first, on the list and in its own row.
    EXPECT_EQ(lb->PlayerPlace(b), 0);
    for (int i = 1; i < 21; ++i) EXPECT_EQ(Row(b, i).points, 0);
    EXPECT_EQ(TextOf(Row(b, 0).nameText), "Alex");
    EXPECT_EQ(Row(b, 0).faceImage->Get<Image>()->sprite.name, lb->facesSpriteLeague.front());
    EXPECT_EQ(TextOf(Own(b).rankText), "1.");
    EXPECT_EQ(TextOf(Own(b).crownsText), crowns[int(b)]);
    EXPECT_TRUE(CrownsShown(Own(b)));
    EXPECT_EQ(TextOf(Row(b, 0).crownsText), crowns[int(b)]);
    EXPECT_TRUE(CrownsShown(Row(b, 9)));
    EXPECT_FALSE(CrownsShown(Row(b, 10)));
    EXPECT_EQ(TextOf(Row(b, 20).rankText), "21.");
  }
  EXPECT_EQ(Timer(Board::League), "Time Left: 0h 00m 05s");
  EXPECT_EQ(Timer(Board::World), "Time Left: 0h 00m 20s");
  // A second opening does not start the clocks again.
  Close();
  Advance(2);
  Open();
  EXPECT_EQ(profile().GetLastClaim(Board::League, 0), kStart);
  EXPECT_EQ(Timer(Board::League), "Time Left: 0h 00m 03s");
}

TEST_F(LeaderboardTest, ThePlayerTakesTheRowOfItsPlaceOrStandsOffTheListWithoutCrowns) {
  Build();
  Profile p = profile();
  p.SetFirstPlayLeaderboard(true);
  for (Board b : kAll) Claimed(b, 3 * 24 * 3600.0);  // long enough for every top bot to reach its cap
  p.SetPlayerPoints(Board::League, 0);
  p.SetPlayerPoints(Board::Region, std::numeric_limits<int32_t>::max());
  p.SetPlayerPoints(Board::World, std::numeric_limits<int32_t>::max());
  Open();
  // League: nothing is no more than the last bot, so off the list (ranks 22. to 50.).
  const int league = lb->PlayerPlace(Board::League);
  EXPECT_GE(league, 21);
  EXPECT_LE(league, 49);
  EXPECT_EQ(TextOf(Own(Board::League).rankText), std::to_string(league + 1) + ".");
  EXPECT_FALSE(CrownsShown(Own(Board::League)));
  EXPECT_EQ(TextOf(Own(Board::League).nameText), "You");  // no name stored
  for (int i = 0; i < 21; ++i) EXPECT_NE(TextOf(Row(Board::League, i).nameText), "You");
  // The rows strictly descend and carry the board's names in order.
  for (int i = 1; i < 21; ++i) EXPECT_LT(Row(Board::League, i).points, Row(Board::League, i - 1).points);
  EXPECT_EQ(TextOf(Row(Board::League, 4).nameText), lb->namesOrderLeague[4]);
  EXPECT_EQ(TextOf(Row(Board::League, 4).pointsText), boards::ShortNumber(Row(Board::League, 4).points));
  // Region: more than anybody.
  EXPECT_EQ(lb->PlayerPlace(Board::Region), 0);
  EXPECT_EQ(TextOf(Own(Board::Region).pointsText), "2.1b");

  // World: somewhere inside the list, the player takes the row of its place; nothing moves.
  Close();
  p.SetPlayerPoints(Board::World, 19800);
  Open();
  const int place = lb->PlayerPlace(Board::World);
  ASSERT_GT(place, 0);
  ASSERT_LT(place, 21);
  EXPECT_GE(Row(Board::World, place - 1).points, 19800);
  EXPECT_EQ(Row(Board::World, place).points, 19800);
  EXPECT_EQ(TextOf(Row(Board::World, place).nameText), "You");
  EXPECT_EQ(TextOf(Row(Board::World, place).rankText), std::to_string(place + 1) + ".");
  // The player's row stands out; the one it took the first time (row 0) is a bot's again.
  EXPECT_EQ(Row(Board::World, place).Obj().Get<Graphic>()->color, lb->playerRowColor);
  EXPECT_EQ(Row(Board::World, 0).Obj().Get<Graphic>()->color, Row(Board::World, 0).rowColor);
  EXPECT_EQ(TextOf(Own(Board::World).rankText), std::to_string(place + 1) + ".");
  EXPECT_EQ(CrownsShown(Own(Board::World)), place <= 9);
  if (place + 1 < 21) {
    EXPECT_LT(Row(Board::World, place + 1).points, 19800);
  }
}

TEST_F(LeaderboardTest, AClaimOpensOnlyOnceItsWaitIsServedAndResetsOnlyItsOwnBoard) {
  Build();
  Profile p = profile();
  for (Board b : kAll) p.SetPlayerPoints(b, 40);
  Open();
  // Not due: a press does nothing (the button is off; the operation refuses too).
  EXPECT_FALSE(Tap("ClaimButton_Region"));
  lb->ClaimButton_Region();
  EXPECT_EQ(p.GetPlayerPoints(Board::Region), 40);
  Advance(5.0);
  EXPECT_FALSE(ClaimButton(Board::League).interactable);  // exactly served is not yet past
  Advance(0.1);
  EXPECT_TRUE(ClaimButton(Board::League).interactable);
  EXPECT_EQ(Timer(Board::League), "Collect!");
  Advance(5.0);
  ASSERT_TRUE(ClaimButton(Board::Region).interactable);
  EXPECT_EQ(Timer(Board::Region), "Collect!");
  EXPECT_FALSE(ClaimButton(Board::World).interactable);
  EXPECT_EQ(Timer(Board::World), "Time Left: 0h 00m 10s");

  const int32_t coins = p.GetCoins();
  lb->RegionButton();
  ASSERT_TRUE(Tap("ClaimButton_Region"));
  EXPECT_FALSE(prefs.HasKey(keys::PlayerPointsRegion));
  EXPECT_EQ(p.GetPlayerPoints(Board::Region), 0);
  EXPECT_EQ(p.GetPlayerPoints(Board::League), 40);
  EXPECT_EQ(p.GetPlayerPoints(Board::World), 40);
  EXPECT_EQ(p.GetCoins(), coins);  // claims pay nothing
  EXPECT_EQ(p.GetLastClaim(Board::Region, 0), now);
  EXPECT_FALSE(ClaimButton(Board::Region).interactable);
  // The board starts its new period at once: the player's 0 is off the list.
  EXPECT_GE(lb->PlayerPlace(Board::Region), 210);
  EXPECT_EQ(TextOf(Own(Board::Region).pointsText), "0");
  Frame();
  EXPECT_EQ(Timer(Board::Region), "Time Left: 0h 00m 10s");
  EXPECT_TRUE(ClaimButton(Board::League).interactable);  // the league claim still waits to be taken
}

TEST_F(LeaderboardTest, AClockSetBackOrABadStoredMomentCountsAsNowAndIsWrittenBack) {
  Build();
  Profile p = profile();
  p.SetFirstPlayLeaderboard(true);
  // Moments after now (the clock was set back since), no number at all, and missing.
  p.SetLastClaim(Board::League, now + 3600ull * 1000 * kTicksPerMs);
  prefs.SetString(keys::LastClaimRegion, "yesterday");
  prefs.DeleteKey(keys::LastClaimWorld);
  p.SetPlayerPoints(Board::League, 5);
  Open();
  for (Board b : kAll) {
    EXPECT_EQ(p.GetLastClaim(b, 0), kStart) << int(b);
    EXPECT_FALSE(ClaimButton(b).interactable) << int(b);
  }
  EXPECT_EQ(Timer(Board::League), "Time Left: 0h 00m 05s");  // a full wait, not an hour more
  EXPECT_EQ(lb->PlayerPlace(Board::League), 0);               // the bots start from nothing
  EXPECT_TRUE(log.Has("lies after now"));
  EXPECT_TRUE(log.Has("no tick count"));

  // Set back while the screen is open: the wait starts again from the new now, never longer.
  Advance(4.0);
  now -= 7200ull * 1000 * kTicksPerMs;
  Frame();
  EXPECT_EQ(p.GetLastClaim(Board::League, 0), now);
  EXPECT_EQ(Timer(Board::League), "Time Left: 0h 00m 05s");
  Advance(5.5);
  EXPECT_TRUE(ClaimButton(Board::League).interactable);
}

TEST_F(LeaderboardTest, ShortNameListsAndAnEmptyFaceListAreLoggedAndLeaveTheRowsAsTheyAre) {
  Build();
  lb->namesOrderLeague.resize(3);
  const std::string before = TextOf(Row(Board::League, 5).nameText);
  lb->facesSpriteRegion.clear();
  const std::string regionFace = Row(Board::Region, 2).faceImage->Get<Image>()->sprite.name;
  Open();
  EXPECT_EQ(TextOf(Row(Board::League, 2).nameText), lb->namesOrderLeague[2]);
  EXPECT_EQ(TextOf(Row(Board::League, 5).nameText), before);
  EXPECT_EQ(Row(Board::Region, 2).faceImage->Get<Image>()->sprite.name, regionFace);
  EXPECT_TRUE(log.Has("3 names for 21 rows"));
  EXPECT_TRUE(log.Has("region board faces"));
  // Bots never wear the list's last face.
  std::set<std::string> worn;
  for (int i = 0; i < 21; ++i) worn.insert(Row(Board::World, i).faceImage->Get<Image>()->sprite.name);
  EXPECT_EQ(worn.count(lb->facesSpriteWorld.back()), 0u);
}

TEST_F(LeaderboardTest, TheDeveloperSwitchesWriteTheirBoardsPointsWhenTheScreenIsCreated) {
  Build();
  profile().SetPlayerPoints(Board::League, 9);
  lb->deleteRegionPoints = true;
  lb->setRegionPoints = 77;
  Open();
  EXPECT_EQ(profile().GetPlayerPoints(Board::Region), 77);
  EXPECT_EQ(profile().GetPlayerPoints(Board::League), 9);
  EXPECT_FALSE(prefs.HasKey(keys::PlayerPointsWorld));
  EXPECT_EQ(TextOf(Own(Board::Region).pointsText), "77");
}

TEST_F(LeaderboardTest, TheTabsShowOneBoardAtATimeAndTheCrossClosesTheScreen) {
  Build();
  Open();
  EXPECT_EQ(lb->Shown(), Board::League);
  for (auto [tab, board] : {std::pair{"WorldButton", Board::World}, std::pair{"RegionButton", Board::Region},
                            std::pair{"LeagueButton", Board::League}}) {
    ASSERT_TRUE(Tap(tab));
    EXPECT_EQ(lb->Shown(), board);
    EXPECT_TRUE(lb->leaguePanel->ActiveSelf() == (board == Board::League));
    EXPECT_TRUE(lb->worldPanel->ActiveSelf() == (board == Board::World));
    EXPECT_EQ(lb->tabs[size_t(board)]->Get<Graphic>()->color, lb->tabOnColor);
  }
  Close();
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(LeaderboardTest, ALongListKeepsOnlyTheRowsInViewActiveAsItScrolls) {
  Build({{21, 21, 500}});
  Open();
  ASSERT_TRUE(Tap("WorldButton"));
  Frame();
  ScrollView* sv = lb->worldPanel->FindDeep("List")->Get<ScrollView>();
  auto active = [&] {
    std::vector<int> on;
    const auto& rows = lb->data[2].content->Children();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->ActiveSelf()) on.push_back(int(i));
    return on;
  };
  std::vector<int> top = active();
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front(), 0);
  EXPECT_LT(top.size(), 15u);
  EXPECT_EQ(top.back() - top.front() + 1, int(top.size()));  // one window, no holes
  // Scrolled to row 300 and to the bottom: the window follows, and every row still has its data.
  sv->SetOffset({0, 300 * kLeaderboardRowPitch});
  Frame();
  std::vector<int> mid = active();
  EXPECT_EQ(mid.front(), 299);
  EXPECT_LT(mid.size(), 15u);
  sv->SetVerticalNormalized(1);
  Frame();
  EXPECT_EQ(active().back(), 499);
  EXPECT_EQ(TextOf(Row(Board::World, 499).rankText), "500.");
  EXPECT_EQ(TextOf(Row(Board::World, 120).nameText), lb->namesOrderWorld[120]);
  std::set<std::string> names(lb->namesOrderWorld.begin(), lb->namesOrderWorld.end());
  EXPECT_EQ(names.size(), 500u);
}

// The way in from the main menu of the game scene.
TEST_F(GameSceneTest, TheRanksButtonOpensTheLeaderboardsOverTheMenuAndTheCrossLeavesThem) {
  prefs.SetInt("Tutorial", 1);
  LoadGame();
  RunFor(0.5);
  ASSERT_TRUE(Tap("LeaderboardButton"));
  Frame();
  Object* board = nullptr;
  for (Object* r : engine->Roots())
    if (Object* o = r->FindDeep("leaderboardPanel")) board = o;
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->ActiveInHierarchy());
  EXPECT_NE(board->Get<InternalLeaderboardController>(), nullptr);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":15"}), 1u);
  EXPECT_EQ(prefs.GetInt("FirstPlayLeaderboard", 0), 1);
  ASSERT_TRUE(Tap("CrossButton"));
  Frame();
  EXPECT_FALSE(board->ActiveInHierarchy());
  EXPECT_TRUE(gm()->startPanel->ActiveInHierarchy());
}

}  // namespace
}  // namespace sb::game::test
