// The level-complete and level-failed panels in a test scene: ranks, row styling, payments by
// rank and league, the round-one countdown into the elimination show, the round-two unlock fill
// and its adverts, the level-failed panel's kill coins and fill on a paused screen, and the
// pictures the result screens draw on first use.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/shell/economy.h"
#include "game/ui/game_unlocked_popup.h"
#include "game/ui/lc_panel.h"
#include "game/ui/lf_panel.h"
#include "game/ui/result_sprites.h"
#include "tests/game/ui/results_fixture.h"

namespace sb::game::test {
namespace {

// Checks the result panels from the outside: a test sets prefs and host fields, activates a panel,
// runs some frames and compares what was paid, shown and asked of the host. Ranks are zero-based
// in code and one-based in captions. Progress toward the next game lives in two prefs keys,
// GamesUnlockedRange and LastFillGames, which both panels advance. Panels are often hidden and
// shown again to prove that payment and fill steps are not repeated. The sprite test at the end
// needs an engine but no scene.
LCPanelController* Lc(Object* panel) { return panel->Get<LCPanelController>(); }

// The ranks list holds the name texts, so the row is the parent. Child 3 of a row is the cash
// picture and its first child is the coin text; reordering a row's children breaks this lookup and
// the colour checks below.
std::vector<std::string> RowCoins(LCPanelController* lc) {
  std::vector<std::string> out;
  for (auto& r : lc->ranks) out.push_back(ResultsScene::TextOf(r->Parent()->Child(3)->Child(0)));
  return out;
}

// One and three kills allow two ranks each, so the test accepts a set and reads the drawn rank
// back before computing the rest. Three kills, for example, give rank 1 or 2: 30 kill coins on top
// of the rank's coins, and 10 or 7 points.
TEST(LevelCompleteRoundOne, KillsSetTheRankAndItsCoinsAndPointsArePaidOnce) {
  struct Case { int kills; std::set<int> ranks; };
  for (const Case& c : {Case{0, {4}}, Case{5, {0}}, Case{3, {1, 2}}, Case{1, {3, 4}}}) {
    ResultsScene s(uint64_t(c.kills) + 3);
    // Kills, name and other inputs are set before activation, because showing the panel starts the
    // set-up that uses them.
    s.host.kills[0] = c.kills;
    s.prefs.SetString("NameField", "Alex");
    auto* lc = Lc(s.panels.levelCompletePanel);
    s.panels.levelCompletePanel->SetActive(true);
    s.Run(0.2);
    int r = lc->GetPlayerRank();
    EXPECT_TRUE(c.ranks.count(r)) << c.kills << " kills gave rank " << r;
    // The rank's coins and the kill coins the reward bar shows.
    EXPECT_EQ(s.prefs.GetInt("Coins", 0), payments::RankCoins(r) + 10 * c.kills) << c.kills;
    EXPECT_EQ(s.prefs.GetInt("Points", 0), *PointsForRank(r)) << c.kills;
    // The same points are credited to a second key, the league total.
    EXPECT_EQ(s.prefs.GetInt("PlayerPointsLeague", 0), *PointsForRank(r));
    EXPECT_EQ(ResultsScene::TextOf(lc->numberText.Get()), results::Num("You Are #", r + 1));
    EXPECT_EQ(ResultsScene::TextOf(lc->ranks[size_t(r)].Get()), "Alex");
    EXPECT_EQ(ResultsScene::TextOf(lc->killsTxtList[size_t(r)].Get()), results::Num("x", c.kills));
    EXPECT_EQ(ResultsScene::TextOf(lc->killsTextRewardBar.Get()), results::Num("x ", c.kills));
    EXPECT_EQ(ResultsScene::TextOf(lc->coinsTextRewardBar.Get()), std::to_string(c.kills * 10));
    EXPECT_EQ(ResultsScene::TextOf(lc->pointsTextLCPanel.Get()), results::Num("+", *PointsForRank(r)));
    EXPECT_EQ(lc->tripleCoins, 3 * payments::RankCoins(r));
    // Rank coins and kill coins are both paid here, yet the sound is expected once.
    EXPECT_EQ(std::count(s.host.sounds.begin(), s.host.sounds.end(), "Cash"), 1);
    // The player's row is styled, the others are not; no other row carries the player's name.
    for (size_t i = 0; i < 5; ++i) {
      // Within a row, child 2 is the skull picture and child 3 the cash picture; the row object
      // itself carries the background.
      Object* row = lc->ranks[i]->Parent();
      bool mine = int(i) == r;
      EXPECT_EQ(row->Get<Graphic>()->color, mine ? lc->bgColored : lc->bgDefault) << i;
      EXPECT_EQ(lc->ranks[i]->Get<Graphic>()->color, mine ? Color::White() : lc->textColored) << i;
      EXPECT_EQ(row->Child(2)->Get<Graphic>()->color, mine ? lc->skullWhite : lc->skullColored) << i;
      EXPECT_EQ(row->Child(3)->Get<Graphic>()->color, mine ? lc->cashWhite : lc->cashColored) << i;
      EXPECT_EQ(row->Child(3)->Child(0)->Get<Graphic>()->color, mine ? Color::White() : lc->textColored) << i;
      if (!mine) {
        std::string name = ResultsScene::TextOf(lc->ranks[i].Get());
        EXPECT_NE(name, "Never") << "the last bot name is never drawn";
        EXPECT_FALSE(name.empty());
      }
    }
    // Shown again: nothing more is paid and the rank stays.
    s.panels.levelCompletePanel->SetActive(false);
    s.panels.levelCompletePanel->SetActive(true);
    // A second payment would show up here as a doubled coin total.
    s.Run(0.3);
    EXPECT_EQ(s.prefs.GetInt("Coins", 0), payments::RankCoins(r) + 10 * c.kills);
    EXPECT_EQ(lc->GetPlayerRank(), r);
  }
}

// The caption runs through five values, 4 down to 0. It still reads 0 just before the five seconds
// are up, and the show starts when that last second ends.
TEST(LevelCompleteRoundOne, CountsDownAndStartsTheShowFiveSecondsAfterItShows) {
  ResultsScene s;
  // The capture has to exist before the panel is shown, or the first captions would be missed.
  TraceCapture trace;
  auto* lc = Lc(s.panels.levelCompletePanel);
  s.panels.levelCompletePanel->SetActive(true);
  double shown = s.engine.GetTime().unscaledTime;
  s.Run(4.9);
  EXPECT_EQ(s.host.Count("StartFallDisplay"), 0);
  EXPECT_EQ(ResultsScene::TextOf(lc->nextRoundStartText.Get()), "Round 2 Starts In: 0");
  s.Run(0.3);
  ASSERT_EQ(s.host.Count("StartFallDisplay"), 1);
  // The tolerance is three frames at the default 1/60 step.
  EXPECT_NEAR(s.host.TimeOf("StartFallDisplay") - shown, 5.0, 0.05);
  auto lines = trace.Lines("\"obj\":\"nextRoundStartText\"");
  // Stops the test on a wrong count, since the loop below indexes five lines.
  ASSERT_EQ(lines.size(), 5u);
  for (int n = 4, i = 0; n >= 0; --n, ++i)
    EXPECT_NE(lines[size_t(i)].find(results::Num("Round 2 Starts In: ", n)), std::string::npos) << lines[size_t(i)];
  // Shown again later in the match: no second countdown.
  s.panels.levelCompletePanel->SetActive(false);
  s.panels.levelCompletePanel->SetActive(true);
  // Six seconds is longer than a whole countdown, so a restarted one would have finished and been
  // counted.
  s.Run(6);
  EXPECT_EQ(s.host.Count("StartFallDisplay"), 1);
}

// Sapphire doubles the row texts, 100 to 200 and 20 to 40, and ruby adds a quarter, giving 125 and
// 25. A league name that is not in the table leaves them as they are.
TEST(LevelCompleteRoundOne, LeagueFactorScalesTheRowsOnceWhateverTheShowings) {
  for (auto [league, first, last] : {std::tuple{"sapphire", "200", "40"}, std::tuple{"amethyst", "100", "20"},
                                     std::tuple{"ruby", "125", "25"}, std::tuple{"no league", "100", "20"}}) {
    ResultsScene s;
    s.prefs.SetString("LastLeague", league);
    auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
    // With no survivors listed the player comes first, which is why the payment below is that of
    // rank 0.
    s.host.currentGame = GameType::punchall;
    s.panels.levelCompletePanelRoundTwo->SetActive(true);
    s.Run(0.2);
    EXPECT_EQ(RowCoins(lc).front(), first) << league;
    EXPECT_EQ(RowCoins(lc).back(), last) << league;
    // The round-two panel runs its set-up at every showing (back from the shop).
    s.panels.levelCompletePanelRoundTwo->SetActive(false);
    s.panels.levelCompletePanelRoundTwo->SetActive(true);
    s.Run(0.2);
    // Scaling the already scaled text would show 400 for sapphire instead of 200.
    EXPECT_EQ(RowCoins(lc).front(), first) << league << " shown again";
    // The coins paid follow the payment table, not the row text.
    EXPECT_EQ(s.prefs.GetInt("Coins", 0), payments::RankCoins(0)) << league;
  }
}

// The player's rank is the number of surviving bots: two survivors fill rows 0 and 1 and the
// player takes row 2. The rows below are filled from the eliminated list.
TEST(LevelCompleteRoundTwo, RanksFromSurvivorsAndTheLastEliminated) {
  ResultsScene s;
  auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
  s.host.currentGame = GameType::punchall;
  s.host.survivors = {"Ziggy", "Coco"};
  s.host.kills[1] = 2;
  for (const char* n : {"E1", "E2", "E3", "E4", "E5", "E6"}) lc->AddEliminated(n);
  // The list keeps five names and drops the oldest, so adding a sixth pushes E1 out.
  EXPECT_EQ(lc->eliminatedPositions, (std::vector<std::string>{"E2", "E3", "E4", "E5", "E6"}));
  // This is the name field's placeholder text; the panel treats it as no name and shows "You".
  s.prefs.SetString("NameField", "Enter Your Name..");
  s.panels.levelCompletePanelRoundTwo->SetActive(true);
  s.Run(0.2);
  EXPECT_EQ(lc->GetPlayerRank(), 2);
  std::vector<std::string> names;
  for (auto& r : lc->ranks) names.push_back(ResultsScene::TextOf(r.Get()));
  // Rows 3 and 4 show E3 and E2, entries 1 and 0 of the kept list, which matches index 4 minus the
  // row.
  EXPECT_EQ(names, (std::vector<std::string>{"Ziggy", "Coco", "You", "E3", "E2"}));
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 50 + 20);  // third place and two kills
  EXPECT_EQ(ResultsScene::TextOf(lc->coinsTextRewardBar.Get()), "20");
  // Shown again (back from the shop): paid once.
  s.panels.levelCompletePanelRoundTwo->SetActive(false);
  s.panels.levelCompletePanelRoundTwo->SetActive(true);
  s.Run(0.2);
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 50 + 20);
  // The host's level is 4 and this panel prints one less, while the level-failed panel prints 4
  // itself.
  EXPECT_EQ(ResultsScene::TextOf(lc->levelText.Get()), "SEASON 3");
  // Five bots still in: the player takes the last row; the caption and the pay follow sixth place.
  {
    // Five survivors give rank 5, one past the five rows. Sixth place earns no coins but still 5
    // points.
    ResultsScene six;
    auto* lc6 = Lc(six.panels.levelCompletePanelRoundTwo);
    six.host.currentGame = GameType::punchall;
    six.host.survivors = {"B1", "B2", "B3", "B4", "B5"};
    six.panels.levelCompletePanelRoundTwo->SetActive(true);
    six.Run(0.2);
    EXPECT_EQ(ResultsScene::TextOf(lc6->numberText.Get()), "You Are #6");
    EXPECT_EQ(ResultsScene::TextOf(lc6->ranks[4].Get()), "You");
    EXPECT_EQ(lc6->ranks[4]->Parent()->Get<Graphic>()->color, lc6->bgColored);
    EXPECT_EQ(six.prefs.GetInt("Coins", 0), 0);
    EXPECT_EQ(six.prefs.GetInt("Points", 0), 5);
  }
  // Last man standing: first whatever the bots.
  lc->lastManStanding = true;
  EXPECT_EQ(lc->GetPlayerRank(), 0);
}

// Continue adds 0.2 to the stored fill. From 0.9 that passes 1, so the unlock range goes from 1 to
// 2 and the fill restarts at 0. Range 1 means entries 0 and 1 are open, which makes entry 2 the
// next game.
TEST(LevelCompleteRoundTwo, ContinueFillsTowardTheNextGameAndUnlocksAtFull) {
  ResultsScene s;
  TraceCapture trace;
  auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
  s.host.currentGame = GameType::punchall;
  s.prefs.SetFloat("LastFillGames", 0.9f);
  s.panels.levelCompletePanelRoundTwo->SetActive(true);
  s.Run(0.2);
  EXPECT_EQ(ResultsScene::TextOf(lc->fill.gameNameText.Get()), DefaultUnlockGames()[2].gameName);
  // The first tap opens the fill card and does not yet continue the match.
  ASSERT_TRUE(s.Tap("ContinueButton"));
  EXPECT_EQ(s.host.Count("ContinueNewButton"), 0);
  EXPECT_TRUE(lc->fillAreaGO->ActiveInHierarchy());
  s.Run(1.0);
  EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 1), 2);
  // The default of -1 tells a stored zero from a key that was never written.
  EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.0f);
  EXPECT_TRUE(s.panels.gameUnlockedPopup->ActiveSelf());
  EXPECT_EQ(ResultsScene::TextOf(s.panels.gameUnlockedPopup->FindDeep("GameNameText")), DefaultUnlockGames()[2].gameName);
  // The stored fill is already back at 0 by now, so the trace is what proves that the bar reached
  // 100%.
  EXPECT_FALSE(trace.Lines("\"text\":\"100%\"").empty());
  // The claim only closes the popup; the fill card's continue goes on.
  ASSERT_TRUE(s.Tap("ClaimButton"));
  EXPECT_FALSE(s.panels.gameUnlockedPopup->ActiveSelf());
  // Here the unlock came from the continue button. When it comes from the advert, as in the next
  // test, the claim itself moves the match on.
  EXPECT_EQ(s.host.Count("ContinueAfterClaim"), 0);
  ASSERT_TRUE(s.Tap("ContinueButton"));
  EXPECT_EQ(s.host.Count("ContinueNewButton"), 1);
}

// The advert has two outcomes, split at a fill of 0.5: below it half a bar is added, from it
// upward the game unlocks at once. The caption announces which one applies.
TEST(LevelCompleteRoundTwo, ExtraFillAdvertAddsHalfOrUnlocksAndContinues) {
  {  // At 0.6 the advert unlocks at once and the popup's claim continues the match.
    ResultsScene s;
    auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
    s.host.currentGame = GameType::punchall;
    // 0.6 is past the 0.5 threshold, hence the claim caption.
    s.prefs.SetFloat("LastFillGames", 0.6f);
    s.panels.levelCompletePanelRoundTwo->SetActive(true);
    s.Run(0.2);
    EXPECT_EQ(ResultsScene::TextOf(lc->fill.unlockRVButtonTxt.Get()), "CLAIM\nNOW");
    lc->GetExtraAmountRV();
    // One event, sent with the sendRV flag set, which the fake host writes as "+RV".
    EXPECT_EQ(s.host.rewardedEvents, (std::vector<std::string>{"GetExtraAmountLCPanelRV+RV"}));
    EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 1), 2);
    ASSERT_TRUE(s.Tap("ClaimButton"));
    // The claim asks the host to continue after half a second, and asks once.
    ASSERT_EQ(s.host.claimWaits, (std::vector<float>{0.5f}));
  }
  {  // Continue fills 0.1 -> 0.3; the card's advert then stores +0.5 the moment it is granted,
     // fills to 0.8 and continues the match half a second later.
    ResultsScene s;
    auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
    s.host.currentGame = GameType::punchall;
    s.prefs.SetFloat("LastFillGames", 0.1f);
    s.panels.levelCompletePanelRoundTwo->SetActive(true);
    s.Run(0.2);
    ASSERT_TRUE(s.Tap("ContinueButton"));
    // The new value is saved before the bar moves, so leaving during the animation does not lose
    // the step.
    EXPECT_NEAR(s.prefs.GetFloat("LastFillGames", -1), 0.3f, 1e-4f) << "stored as the fill starts";
    s.Run(0.6);
    EXPECT_NEAR(lc->fill.shown, 0.3f, 1e-4f);
    // 0.3 is below 0.5, so the advert now offers the half bar.
    EXPECT_EQ(ResultsScene::TextOf(lc->fill.unlockRVButtonTxt.Get()), "+50%\nEXTRA");
    ASSERT_TRUE(s.Tap("GetExtraAmountRV"));
    EXPECT_NEAR(s.prefs.GetFloat("LastFillGames", -1), 0.8f, 1e-4f);
    // The card's claim button is hidden as soon as the advert is granted.
    EXPECT_FALSE(lc->claimButtonFillGO->ActiveSelf());
    // The saved value is already 0.8 while the bar still stands near 0.3: the store and the
    // animation are separate.
    EXPECT_NEAR(lc->fill.shown, 0.3f, 0.05f);
    s.Run(0.6);
    EXPECT_NEAR(lc->fill.shown, 0.8f, 1e-4f);
    // At 0.6 seconds the bar is full to its target but the half-second wait is still running; by
    // 1.2 seconds the match has continued.
    EXPECT_EQ(s.host.Count("ContinueNewButton"), 0);
    s.Run(0.6);
    EXPECT_EQ(s.host.Count("ContinueNewButton"), 1);
    // 0.8 is short of a full bar, so nothing is unlocked.
    EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 1), 1);
  }
  {  // No video ready: nothing happens.
    ResultsScene s;
    auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
    // The host then refuses the request without calling the reward, and the stored fill must stay
    // at 0.1.
    s.host.rewardedReady = false;
    s.prefs.SetFloat("LastFillGames", 0.1f);
    s.panels.levelCompletePanelRoundTwo->SetActive(true);
    s.Run(0.2);
    lc->GetExtraAmountRV();
    EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.1f);
  }
}

// The list has eleven entries and range 10 opens entries 0 to 10, so there is no next game. The
// advert is not even requested, and the first tap on continue goes straight to the match instead
// of opening the fill card.
TEST(LevelCompleteRoundTwo, EverythingUnlockedOffersNoFillAndContinuesStraightOn) {
  ResultsScene s;
  auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
  s.host.currentGame = GameType::punchall;
  s.prefs.SetInt("GamesUnlockedRange", 10);
  s.prefs.SetFloat("LastFillGames", 0.4f);
  s.panels.levelCompletePanelRoundTwo->SetActive(true);
  s.Run(0.2);
  lc->GetExtraAmountRV();
  EXPECT_TRUE(s.host.rewardedEvents.empty());
  ASSERT_TRUE(s.Tap("ContinueButton"));
  EXPECT_EQ(s.host.Count("ContinueNewButton"), 1);
  // Gives any delayed fill step time to act before the keys are compared.
  s.Run(1);
  EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 0), 10);
  EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.4f);
}

// Range 9 leaves entry 10, the last one, to be won. 0.9 + 0.2 fills the bar and moves the range to
// 10, after which neither the range nor the name may run past the list.
TEST(LevelCompleteRoundTwo, TheLastUnlockStopsAtTheEndOfTheList) {
  ResultsScene s;
  auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
  s.host.currentGame = GameType::punchall;
  s.prefs.SetInt("GamesUnlockedRange", 9);
  s.prefs.SetFloat("LastFillGames", 0.9f);
  s.panels.levelCompletePanelRoundTwo->SetActive(true);
  s.Run(0.2);
  // The fill card adds the suffix for this entry; the popup checked below shows the plain name.
  EXPECT_EQ(ResultsScene::TextOf(lc->fill.gameNameText.Get()), DefaultUnlockGames()[10].gameName + " (coming soon)");
  ASSERT_TRUE(s.Tap("ContinueButton"));
  s.Run(1.0);
  EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 0), 10);
  EXPECT_EQ(ResultsScene::TextOf(s.panels.gameUnlockedPopup->FindDeep("GameNameText")), DefaultUnlockGames()[10].gameName);
  // Nothing past the end: the advert does nothing, the fill shows the final entry, continue goes on.
  lc->GetExtraAmountRV();
  EXPECT_TRUE(s.host.rewardedEvents.empty());
  EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 0), 10);
  EXPECT_EQ(ResultsScene::TextOf(lc->fill.gameNameText.Get()), DefaultUnlockGames()[10].gameName + " (coming soon)");
  ASSERT_TRUE(s.Tap("ClaimButton"));
  ASSERT_TRUE(s.Tap("ContinueButton"));
  EXPECT_EQ(s.host.Count("ContinueNewButton"), 1);
}

// The advert pays three times the rank's coins on top of what was already paid. One survivor makes
// the player second with 65 coins, the advert adds 195, and the total is 260.
TEST(LevelCompleteRoundTwo, TripleCoinsPaysThreeTimesTheRankCoinsAndContinues) {
  ResultsScene s;
  auto* lc = Lc(s.panels.levelCompletePanelRoundTwo);
  s.host.currentGame = GameType::punchall;
  s.host.survivors = {"Ziggy"};
  // With nothing left to unlock, the fill card stays out of this test.
  s.prefs.SetInt("GamesUnlockedRange", 10);
  s.panels.levelCompletePanelRoundTwo->SetActive(true);
  s.Run(0.2);
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 65);
  ASSERT_TRUE(s.Tap("TripleCoinsRV"));
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 65 + 195);
  EXPECT_EQ(s.host.rewardedEvents, (std::vector<std::string>{"TripleCoinsLCPanelRV+RV"}));
  // Hiding the button keeps the player from continuing by hand while the delayed continue is
  // pending.
  EXPECT_FALSE(lc->continueButton->ActiveSelf());
  // The two checks, at 0.9 and 1.1 seconds, place the continue about one second after the reward.
  s.Run(0.9);
  EXPECT_EQ(s.host.Count("ContinueNewButton"), 0);
  s.Run(0.2);
  EXPECT_EQ(s.host.Count("ContinueNewButton"), 1);
  // A failed video grants nothing.
  s.host.rewardedSucceeds = false;
  lc->TripleCoinsRV();
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 65 + 195);
}

// This mini-game pays a flat 20 coins and no points, even for first place. Tripling adds 60, which
// makes 80.
TEST(LevelCompleteCircle, ShowsTheMiniGamesRankAndScoreAndPaysTwenty) {
  ResultsScene s;
  auto* lc = Lc(s.panels.levelCompletePanelCircleOfImmunity);
  s.host.currentGame = GameType::circleOfImmunity;
  // The host's rank is zero-based here; the caption adds one.
  s.host.circleRank = 0;
  s.host.circlePoints = 37;
  s.panels.levelCompletePanelCircleOfImmunity->SetActive(true);
  s.Run(0.3);
  EXPECT_EQ(ResultsScene::TextOf(lc->rankTxtCircleOfImmunity.Get()), "You Are #1");
  EXPECT_EQ(ResultsScene::TextOf(lc->scoreTxtCircleOfImmunity.Get()), "Your Score: 37");
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 20);
  EXPECT_EQ(s.prefs.GetInt("Points", 0), 0);
  EXPECT_EQ(lc->tripleCoins, 60);
  lc->TripleCoinsRV();
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 80);
}

LFPanelController* Lf(ResultsScene& s) { return s.panels.levelFailedPanel->Get<LFPanelController>(); }

// Kills pay 10 coins each, and the payment happens during activation: the checks follow without
// running a frame. Zero kills must still fill in the texts.
TEST(LevelFailed, PaysKillCoinsOncePerPanelLife) {
  for (int kills : {3, 0}) {
    ResultsScene s;
    s.host.kills[0] = kills;
    auto* lf = Lf(s);
    s.panels.levelFailedPanel->SetActive(true);
    EXPECT_EQ(ResultsScene::TextOf(lf->killsTextRewardBar.Get()), results::Num("x ", kills));
    EXPECT_EQ(ResultsScene::TextOf(lf->coinsTextRewardBar.Get()), std::to_string(kills * 10));
    EXPECT_EQ(ResultsScene::TextOf(lf->levelText.Get()), "SEASON 4 FAILED");
    EXPECT_EQ(s.prefs.GetInt("Coins", 0), kills * 10);
    s.panels.levelFailedPanel->SetActive(false);
    s.panels.levelFailedPanel->SetActive(true);
    EXPECT_EQ(s.prefs.GetInt("Coins", 0), kills * 10) << "shown twice pays once";
  }
  ResultsScene s;
  s.host.kills[1] = 2;
  // Set before the panel is shown, because it chooses which round's kills are paid. The two
  // round-two kills give 20 coins, while the round-one count is 0.
  Lf(s)->roundTwo = true;
  s.panels.levelFailedPanel->SetActive(true);
  EXPECT_EQ(s.prefs.GetInt("Coins", 0), 20);
  ASSERT_TRUE(s.Tap("RetryButton"));
  // The tap reaches the retry callback in the scene's panel config, which records this step.
  EXPECT_EQ(s.host.Count("RetryButton"), 1);
}

// A lost match adds 0.1 to the fill. The scale of zero stops scaled time, so the delay and the
// animation finish here only if the panel counts unscaled time.
TEST(LevelFailed, FillAdvancesOnRealTimeWhileTheGameIsPaused) {
  ResultsScene s;
  auto* lf = Lf(s);
  s.prefs.SetFloat("LastFillGames", 0.95f);
  s.engine.SetTimeScale(0);
  s.panels.levelFailedPanel->SetActive(true);
  s.Run(0.3);
  EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.95f) << "the fill waits for the panel's opening";
  s.Run(1.0);
  // 0.95 + 0.1 reaches full: the next game unlocks and the fill starts again, no popup.
  EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 1), 2);
  EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.0f);
  // The level-complete panel opens this popup on an unlock; the level-failed panel does not.
  EXPECT_FALSE(s.panels.gameUnlockedPopup->ActiveSelf());
  EXPECT_EQ(ResultsScene::TextOf(lf->fill.fillPercentTxt.Get()), "0%");
  // Shown again: one step per lost match.
  s.panels.levelFailedPanel->SetActive(false);
  s.panels.levelFailedPanel->SetActive(true);
  // Longer than the first showing took to fill; a repeated step would leave 0.1 instead of 0.
  s.Run(1.5);
  EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.0f);
}

// On this panel the split is at 0.2, lower than on the level-complete panel. The trace is 0.05 +
// 0.1 = 0.15, which offers 20% more; the advert makes it 0.35, which is past the split, so the
// next advert unlocks the game and resets the fill.
TEST(LevelFailed, ExtraFillAddsAFifthBelowAFifthAndUnlocksFromIt) {
  {
    ResultsScene s;
    auto* lf = Lf(s);
    s.prefs.SetFloat("LastFillGames", 0.05f);
    s.engine.SetTimeScale(0);
    s.panels.levelFailedPanel->SetActive(true);
    s.Run(1.2);  // the panel's own +0.1
    EXPECT_NEAR(s.prefs.GetFloat("LastFillGames", -1), 0.15f, 1e-4f);
    EXPECT_EQ(ResultsScene::TextOf(lf->fill.unlockRVButtonTxt.Get()), "+20%\nEXTRA");
    ASSERT_TRUE(s.Tap("GetExtraAmountRV"));
    EXPECT_NEAR(s.prefs.GetFloat("LastFillGames", -1), 0.35f, 1e-4f) << "stored the moment it is granted";
    // The request was made, but with an empty name and sendRV off, so the fake host recorded one
    // empty string.
    EXPECT_EQ(s.host.rewardedEvents, (std::vector<std::string>{""})) << "no analytics event for this advert";
    s.Run(1.0);
    EXPECT_NEAR(lf->fill.shown, 0.35f, 1e-4f);
    EXPECT_EQ(ResultsScene::TextOf(lf->fill.unlockRVButtonTxt.Get()), "CLAIM\nNOW");
    ASSERT_TRUE(s.Tap("GetExtraAmountRV"));
    EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 1), 2);
    EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.0f);
  }
  {  // Everything unlocked: the panel leaves the unlock keys alone.
    ResultsScene s;
    s.prefs.SetInt("GamesUnlockedRange", 10);
    s.prefs.SetFloat("LastFillGames", 0.5f);
    s.panels.levelFailedPanel->SetActive(true);
    s.Run(1.5);
    Lf(s)->GetExtraAmountRV();
    EXPECT_EQ(s.prefs.GetInt("GamesUnlockedRange", 0), 10);
    EXPECT_FLOAT_EQ(s.prefs.GetFloat("LastFillGames", -1), 0.5f);
    // With no next game, the progress display is hidden as well.
    EXPECT_FALSE(Lf(s)->progressGO->ActiveSelf());
  }
}

// The rank passed in is printed as given, 4 as "#4", unlike the zero-based rank behind the
// level-complete captions.
TEST(LevelFailed, CircleOfImmunityScoreAndRank) {
  ResultsScene s;
  s.panels.levelFailedPanel->SetActive(true);
  Lf(s)->SetLoseCircleOfImmunity(12, 4);
  EXPECT_EQ(ResultsScene::TextOf(Lf(s)->scoreText.Get()), "Your Score: 12");
  EXPECT_EQ(ResultsScene::TextOf(Lf(s)->rankText.Get()), "You Are #4");
}

// The result pictures are drawn on first use, not when the panels are built, and look exactly as
// they always have: each picture's pixels against its recorded hash.
uint64_t PixelHash(const ImageData& im) {
  // Mixes one byte at a time by xor and then a multiply that wraps at 64 bits, so byte order
  // matters. The start value, the multiplier and the order of mixing are all baked into the
  // recorded hashes; changing one of them means recording the tables again.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint8_t v) { h = (h ^ v) * 1099511628211ull; };
  // Width and height go in low byte first and alternating, so the result does not depend on the
  // machine's byte order, and two shapes with the same pixel bytes hash differently.
  for (int k = 0; k < 4; ++k) {
    mix(uint8_t(im.width >> (8 * k)));
    mix(uint8_t(im.height >> (8 * k)));
  }
  for (uint8_t v : im.rgba) mix(v);
  return h;
}

// A sprite without a stored image gives 0, which matches none of the recorded values, so a picture
// that was not drawn fails the comparison.
uint64_t SpriteHash(const std::string& name) {
  const ImageData* im = Textures::Image(Sprites::Get(name).texture);
  return im ? PixelHash(*im) : 0;
}

TEST(ResultSprites, EveryPictureIsDrawnOnFirstUseWithItsRecordedPixels) {
  Engine engine{1};  // the sprite set is an engine's
  const std::vector<UnlockGameData> games = DefaultUnlockGames();
  // Must be an assert: the checks below index an eleven-row table with this list's positions.
  ASSERT_EQ(games.size(), 11u);
  EnsureResultSprites(games);
  // A copy, so its texture id can still be compared after the sprite set is cleared.
  const Sprite first = Sprites::Get(games[0].rgbSprite);
  ASSERT_TRUE(first.texture);
  EXPECT_EQ(first.size.x, 192);
  EXPECT_EQ(Sprites::Get("Sprites/Wheel/Face").texture.width, 256);
  EnsureResultSprites(games);
  EXPECT_EQ(Sprites::Get(games[0].rgbSprite).texture.id, first.texture.id) << "registered once";

  // colour tile, grey twin
  const uint64_t kTiles[11][2] = {
      {0x2f9be6b5282d87b8ull, 0x1c45d3f3dd0972d8ull},  // 0
      {0x3ce6e02132fde874ull, 0x8439dfb53baf4369ull},  // 1
      {0x94526dc5b2e3d3dfull, 0x220b97e1264857dbull},  // 2
      {0xb3a10b22cf324df8ull, 0xbf697c520526a43eull},  // 3
      {0x7e467461828daec6ull, 0x351bca1c58ff64d3ull},  // 4
      {0xd4f63426e7d0a2c9ull, 0xb69dc254f3554754ull},  // 5
      {0xa1ca7a0291274257ull, 0x83316e11196f1969ull},  // 6
      {0xa3cee9cb431663ebull, 0x6e8a2c0391ea92c6ull},  // 7
      {0x4fd38a1650e3d031ull, 0x57011128c29e8a8full},  // 8
      {0x608554be3ff1c8beull, 0xd6a65b1b77a10ed9ull},  // 9
      {0x1762398d1ef3af8cull, 0x7c05c326beca2c94ull},  // 10
  };
  // In the order LeagueBadgeSprites returns the names; the loop below runs over that list, so a
  // sixth badge needs a sixth entry here.
  const uint64_t kBadges[5] = {0xf3bd2d28cb78c3deull, 0xd9c9e708d65d20d6ull, 0x3005501c57629742ull, 0x92be2a6ae1def1e2ull, 0x23b28bf430fb65eaull};
  // Run twice with a label, so a failure tells whether the first drawing or the one after the
  // clear differs.
  auto check = [&](const char* when) {
    for (size_t i = 0; i < games.size(); ++i) {
      EXPECT_EQ(SpriteHash(games[i].rgbSprite), kTiles[i][0]) << games[i].rgbSprite << " " << when;
      EXPECT_EQ(SpriteHash(games[i].grayscaleSprite), kTiles[i][1]) << games[i].grayscaleSprite << " " << when;
    }
    std::vector<std::string> badges = LeagueBadgeSprites();
    for (size_t i = 0; i < badges.size(); ++i) EXPECT_EQ(SpriteHash(badges[i]), kBadges[i]) << badges[i] << " " << when;
    EXPECT_EQ(SpriteHash("Sprites/Wheel/Face"), 0xab73f8e0e18d0919ull) << when;
  };
  check("first use");
  // A cleared sprite set registers them again, with the same pictures.
  Sprites::Clear();
  EnsureResultSprites(games);
  // A new texture id proves that the picture was registered afresh and not kept from before the
  // clear.
  EXPECT_NE(Sprites::Get(games[0].rgbSprite).texture.id, first.texture.id);
  check("after a clear");
}

}  // namespace
}  // namespace sb::game::test
