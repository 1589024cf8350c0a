// StartPanelController: the main menu (the director's startPanel), shown at every start of the
// game scene and again whenever a card that covered it closes.
//
// Every time the menu shows it writes the season, the stored name (with the field's start
// animation), the coin balance and the game unlock fill, hides the league cards, hides the Snap
// button for an avatar-linked profile, looks for a rewarded video and sets up the start-bigger
// button. Then it runs the league bar (badges, "points / upper" and the fill animated from where
// it last stopped), the league-change popup when the league differs from the one stored at the
// last tap to play, and the arena-theme progression (a popup and a freshly laid arena when the
// won matches unlock the next theme).
//
// The league bar and the game unlock fill are two widgets of their own: the bar shows the league
// number beside its fill, the unlock fill shows "GamesUnlockedRange" + 1 on the League Games
// button, so neither overwrites the other.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"
#include "game/shell/profile.h"

namespace sb::game {

class GameManager;
class ShopController;

// The Snap login button shows unless the profile is avatar-linked (its own avatar is in).
bool SnapButtonShows(const Profile& profile);

class StartPanelController final : public ComponentOf<StartPanelController> {
 public:
  ObjRef levelText, nameField;
  Ref<ShopController> shopGO;
  ObjRef shopButtonGO, shopNewBtn;
  ObjRef getCoinsRVGO;
  // Child 1 shows in advert mode, child 3 in coin mode; its animator's bool "Bulge" pulses it.
  ObjRef startBiggerRVGO;
  ObjRef coinsFlyRT;  // a CoinsReward played when the rewarded coins are paid
  bool crStarted = false;
  ObjRef snapButton;
  ObjRef comingSoonGO;  // template of the coming-soon notice
  // ---- league cards ----
  ObjRef leaguePanel, leagueGamesPanel, descriptionLeagueText;
  std::vector<std::string> descriptionsLeaguePanel;
  std::vector<ObjRef> leagueYouMarks;  // amethyst to sapphire: "YOU" on the player's league row
  // ---- league bar ----
  ObjRef leftProgressImage, rightProgressImage, progressFillImage, pointsProgressImgText;
  ObjRef leagueNumberTxt;  // the league number (1 to 5) on the bar
  float progressFillSpeed = 10;  // fill units a second
  // ---- game unlock fill (on the League Games button) ----
  ObjRef gamesFillImage, leagueIntTxt;
  // ---- promotion and demotion popups ----
  ObjRef leagueIncrementedPanel, leagueDecrementedPanel;
  ObjRef promotionPrevious, promotionToImage, promotionToNameText;
  ObjRef demotionPrevious, demotionToImage, demotionToNameText;
  Color amethystColor = Color::Hex(0x9b59ff), rubyColor = Color::Hex(0xff3b5c), topazColor = Color::Hex(0xffa21f),
        emeraldColor = Color::Hex(0x2ecc71), sapphireColor = Color::Hex(0x2f7dff);
  // ---- start bigger and the development override ----
  bool zeroForAdStartBig = false;
  bool deleteProgress = false;
  int setProgress = 0;
  // ---- arena themes ----
  ObjRef themeUnlockedPopup, themeUnlockedName, themeUnlockedImage;
  std::vector<ObjRef> progressionImages;  // one a won match; the first child marks a win
  ObjRef leftTextGround, rightTextGround, leftDisplayGround, rightDisplayGround;

  // ---- buttons ----
  void ShopButtonClick();
  void GetCoinsRVButton();
  void StartBiggerRVButton();
  void StartBigger_Internal(bool success);
  void LeagueButtonClick();
  void LeaguePanelCrossButton();
  void LeagueGamesButtonClick();
  void LeagueGamesPanelCrossButton();
  void LeaguePromotedClaimBtn();
  void LeagueDeprecatedContinueBtn();
  void ThemeUnlockedClaimButton();
  void SnapLoginButton();

  // ---- what each showing runs ----
  void SetTexts();
  void SetLeagueGamesProgress();
  void CheckAds();
  void SetUpStartBigger();
  void SetLeagueProgress();
  void LeagueChanged();
  void SetGroundProgression();
  void UpdateSnapButton();

  // The fill the league bar is animating to, and whether the animation is still running.
  float LeagueTargetFill() const { return targetFill_; }
  bool LeagueFillRunning() const { return fillTask_.Running(); }

  void OnCreate() override;
  void Start() override;
  void OnEnable() override;
  // The menu's cards and popups are its own: they go when the menu goes (tap to play).
  void OnDisable() override;

 private:
  void ShowComingSoon(const std::string& line);
  void ShowLeaguePopup(bool promoted);
  Task LeagueFillCr(float start, float target, int leagueNumber);

  RepeatHandle adsRepeat_;
  TaskHandle fillTask_;
  float targetFill_ = 0;
};

}  // namespace sb::game
