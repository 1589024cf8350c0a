// LCPanelController: the result screen after a won round, in three modes set by two flags.
//   round one (levelCompletePanel): ranks the field of five by the player's kills, pays coins
//     and points by rank once, with the kill coins its reward bar shows (10 a kill), then
//     counts "Round 2 Starts In: 4" down to 0 a second apart and one second later asks the
//     director for the elimination show;
//   round two (levelCompletePanelRoundTwo): ranks from the mini-game's survivors and the last
//     eliminated bots, pays rank and kill coins once per match, offers triple coins, and on
//     continue fills the bar toward the next game of the unlock list (with an advert for an
//     extra fill);
//   circle of immunity (levelCompletePanelCircleOfImmunity): the mini-game's rank and score and
//     a fixed 20 coins.
// Rows: `ranks` holds the five rows' name texts, top (first place) to bottom. The name text's
// parent is the row: child 0 its place badge, 1 the name, 2 a skull icon whose first child is
// the kill text, 3 a cash icon whose first child is the coin text. Each coin text's base amount
// is read once when the panel is created, so the league factor never compounds.
// The countdown runs on game time; the payment, the unlock and the kill coins each happen once
// per panel life. The unlock list stops at its end: with everything unlocked no fill is shown or
// offered and continue goes straight on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/ui/result_widgets.h"

namespace sb::game {

class GameUnlockedPopupController;

class LCPanelController final : public ComponentOf<LCPanelController>, public AnimEventReceiver {
 public:
  LCPanelController() { fill.rule = kLevelCompleteExtraFill; }

  ObjRef levelText, numberText;
  std::vector<std::string> playerNames;
  std::vector<ObjRef> ranks;
  ObjRef continueButton;
  ObjRef killsTextRewardBar, coinsTextRewardBar;
  bool hasKills = false;
  std::vector<ObjRef> killsTxtList;
  ObjRef coinReward;  // the coin fly-in shown when coins are paid
  ObjRef shopGO;
  int kills = 0;
  bool animated = false;
  ObjRef shopNewBtn;
  ObjRef rvText;
  int tripleCoins = 300;
  bool lastManStanding = false;
  bool roundTwo = false;
  bool circleOfImmunity = false;
  ObjRef nextRoundStartText;
  bool roundStartedBool = false;
  ObjRef claimRVBtn;
  // Row styling: background, skull and cash tints, and the text colour of the other rows.
  Color bgDefault = Color::Hex(0xffffff);
  Color bgColored = Color::Hex(0xff9f1c);
  Color skullWhite = Color::White();
  Color skullColored = Color::Hex(0x5a4bd6);
  Color cashWhite = Color::White();
  Color cashColored = Color::Hex(0xf5b400);
  Color textColored = Color::Hex(0x3b2f8f);
  bool adsChecked = false;
  ObjRef pointsTextLCPanel, pointsTextLCPanelTwo;
  ObjRef badgeImg;
  ObjRef rankTxtCircleOfImmunity, scoreTxtCircleOfImmunity;
  bool hasGameIncremental = false;
  bool crStarted = false;
  std::vector<std::string> eliminatedPositions;  // oldest first, five kept
  ObjRef videoImgClaimButton, loadingImgClaimButton, videoImgGetExtraAmountButton, loadingImgGetExtraAmountButton;
  float rotatingSpeed = 20;
  // The unlock fill.
  UnlockFillView fill;
  float amountToReward = 0.2f;
  float imageFillSpeed = 1;
  ObjRef claimButtonFillGO, noThanksButtonFillGO;
  ObjRef fillAreaGO;  // the fill's card, shown by the "Animate" step
  Ref<GameUnlockedPopupController> gameUnlockedPopup;
  bool animatedUnlockPanel = false;
  // League badges by league (amethyst .. sapphire), sprite names.
  std::vector<std::string> leagueBadges;

  // ---- buttons ----
  void ContinueButton();
  void TripleCoinsRV();
  void GetExtraAmountRV();
  void ShopButton();
  // ---- animation events ----
  void StartAnimationEvent();
  void Animate();
  void OnAnimEvent(const AnimEvent& e) override;
  // ---- called by the director and the mini-games ----
  void Continue();
  void AddEliminated(const std::string& name);
  // ---- queries ----
  int GetPlayerRank();
  int GetRoundTwoRanks();
  static int GetRankedCoins(int rank);
  bool AllUnlocked();
  std::string GetPlayerName();
  // The base coin amounts of the rows (as the scene gave them).
  const std::vector<int>& BaseCoins() const { return baseCoins_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void SetUp();
  void SetLevelText();
  void SetRanks();
  void SetCnsText(const std::string& league);
  void SetBadgeImg(const std::string& league);
  void SetNames();
  void SetKillsTxt(int r);
  void SetFunctionality(int r);
  void SetPointsTxt(int r);
  void CircleOfImmunityPayment();
  void CheckShopNewBtn();
  void CheckRVAd();
  void RefreshFill();
  void UnlockNextGame(bool continueAfterClaim);
  void PlayCoinFly(Object* anchor);
  Task CoinsFunc(int r);
  Task CountdownCr();
  Task FillAnimationCr(float target, bool continueAfter);
  Task PollRewardedCr();
  Task ContinueLaterCr(float wait);

  std::vector<int> baseCoins_;
  std::optional<int> roundOneRank_;
  bool setUpDone_ = false;  // the set-up runs once per panel life
  bool shownBefore_ = false;
  bool fillRunning_ = false;
};

}  // namespace sb::game
