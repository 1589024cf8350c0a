/*
 * Draws the main menu from the stored profile and economy, and turns presses on it into payments,
 * cards or the start of a match. OnEnable redraws it at each showing, with the Snap button settled
 * before CheckAds, since the rewarded-coins button shows only when the Snap button does not.
 * CheckAds also redraws the start-bigger button once a video is ready, and a one-second poll
 * repeats it until then. League changes and theme unlocks are found during the redraw, by
 * comparing stored progress with the present state. Delayed callbacks hold a Ref to the menu and
 * look it up again before using it.
 */
#include "game/ui/start_panel.h"

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/services/tracking_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"
#include "game/ui/coins_reward.h"
#include "game/ui/league_rules.h"
#include "game/ui/result_sprites.h"
#include "game/ui/result_widgets.h"
#include "game/ui/shop.h"

namespace sb::game {
namespace {
constexpr std::string_view kTag = "menu";
constexpr float kComingSoonSeconds = 1.6f;

// The clamp keeps the index within the first five badges: league number 0 gives index 0, number 7
// gives index 4. The badge list must therefore hold at least five entries.
std::string BadgeSprite(Leagues l) {
  int n = LeagueNumber(l);
  std::vector<std::string> badges = LeagueBadgeSprites();
  return badges[size_t(std::clamp(n, 1, 5) - 1)];
}

void SetBadge(Object* image, Leagues l) { results::SetSprite(image, BadgeSprite(l)); }
}  // namespace

bool SnapButtonShows(const Profile& profile) { return !profile.IsAvatarLinked(); }

// ---- lifecycle ----

void StartPanelController::OnCreate() {
  GameManager* gm = GameManager::Instance();
  // With deleteProgress set, setProgress replaces the stored points whenever the menu is created,
  // before OnCreate writes its texts.
  if (deleteProgress && gm) gm->GetEconomy().GetProfile().SetPoints(setProgress);
  SetTexts();
  // Hidden until CheckAds finds a rewarded video ready.
  results::SetActive(getCoinsRVGO.Get(), false);
}

void StartPanelController::Start() {
  SetTexts();
  if (shopGO) results::SetActive(&shopGO->Obj(), false);
  results::SetActive(shopButtonGO.Get(), true);
  results::SetActive(leaguePanel.Get(), false);
  results::SetActive(leagueGamesPanel.Get(), false);
  if (GameManager* gm = GameManager::Instance()) gm->RefreshCoinsTexts();
  UpdateSnapButton();
  // The advert poll: once a second until a rewarded video is first seen ready.
  if (!crStarted) {
    // The flag allows one poll per controller. The handle is kept because CheckAds itself ends the
    // poll.
    crStarted = true;
    adsRepeat_ = Repeat(1.0f, [this] { CheckAds(); }, 0.0f);
  }
  SetUpStartBigger();
}

void StartPanelController::OnEnable() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  SetTexts();
  if (Object* field = nameField.Get())
    if (auto* anim = field->Get<Animator>()) anim->Play("InputFieldStartAnimation", 0);
  results::SetActive(leaguePanel.Get(), false);
  results::SetActive(leagueGamesPanel.Get(), false);
  SetLeagueGamesProgress();
  gm->RefreshCoinsTexts();
  // Must come before CheckAds, which reads whether the Snap button is active to decide if the
  // rewarded-coins button may show.
  UpdateSnapButton();
  CheckAds();
  SetUpStartBigger();
  // The league and theme steps run every time the menu shows.
  SetLeagueProgress();
  LeagueChanged();
  SetGroundProgression();
}

void StartPanelController::OnDisable() {
  // Closing a popup here does not acknowledge it: the stored last league is untouched, so
  // LeagueChanged raises an unclaimed league popup again at the next showing.
  for (const ObjRef& card : {leaguePanel, leagueGamesPanel, leagueIncrementedPanel, leagueDecrementedPanel,
                             themeUnlockedPopup})
    results::SetActive(card.Get(), false);
}

// ---- texts and fills ----

void StartPanelController::SetTexts() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  widgets::SetText(levelText.Get(), "SEASON " + std::to_string(gm->GetCurrentLevel()));
  if (nameField) {
    std::optional<std::string> stored = gm->GetEconomy().GetProfile().GetNameField();
    // The stored name is dereferenced only when CountsAsNoName rejects it, so that function has to
    // return true for an absent name.
    widgets::SetFieldText(nameField.Get(), CountsAsNoName(stored) ? "" : *stored);
  }
}

void StartPanelController::SetLeagueGamesProgress() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  Economy& econ = gm->GetEconomy();
  // Everything unlocked: the bar stands full (the fill was reset by the last unlock).
  results::SetFill(gamesFillImage.Get(), econ.AllUnlocked() ? 1.0f : econ.GetProfile().GetLastFillGames());
  // The stored range counts from 0 and the label from 1: a stored 0 shows as "1".
  widgets::SetText(leagueIntTxt.Get(), std::to_string(econ.GetProfile().GetGamesUnlockedRange() + 1));
}

void StartPanelController::UpdateSnapButton() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !snapButton) return;
  // This only ever hides the button; an unlinked profile leaves it in whatever state it already
  // had.
  if (!SnapButtonShows(gm->GetEconomy().GetProfile())) snapButton->SetActive(false);
}

// ---- adverts ----

void StartPanelController::CheckAds() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!gm->HasRewardedAds()) {
    results::SetActive(getCoinsRVGO.Get(), false);
    return;  // the poll goes on
  }
  bool snapShows = snapButton && snapButton->ActiveSelf();
  // Only one of the two buttons shows: while the Snap button is active, the rewarded-coins button
  // stays hidden even with a video ready.
  results::SetActive(getCoinsRVGO.Get(), !snapShows);
  SetUpStartBigger();
  // Reached only with a video ready, so the poll has done its work. Later changes are picked up by
  // OnEnable and the button handlers, which call CheckAds directly.
  CancelRepeat(adsRepeat_);
}

void StartPanelController::GetCoinsRVButton() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Readiness can change between drawing the button and pressing it, so it is asked again;
  // CheckAds then hides the stale button.
  if (!gm->HasRewardedAds()) {
    CheckAds();
    return;
  }
  gm->VibrateWithAmountAs(15);
  // The reward callback can run after the menu is gone; the Ref lets it notice that instead of
  // using a dead pointer.
  Ref<StartPanelController> self(this);
  gm->RewardedButton(events::GetCoinsStartPanelRV, [self] {
    StartPanelController* me = self.Get();
    GameManager* g = GameManager::Instance();
    if (!me || !g) return;
    if (Object* fly = me->coinsFlyRT.Get()) {
      fly->SetActive(true);
      if (auto* cr = fly->Get<CoinsReward>()) cr->Animate();
    }
    g->GetEconomy().IncreaseTotalCoinsBy(payments::kMainMenuAdvertCoins);
    g->RefreshCoinsTexts();
    g->PlaySound("Cash", 0.3f);
    me->CheckAds();
  });
}

// ---- start bigger ----

void StartPanelController::SetUpStartBigger() {
  GameManager* gm = GameManager::Instance();
  Object* b = startBiggerRVGO.Get();
  if (!gm || !b) return;
  bool advert = gm->HasRewardedAds();
  // Remembers which way of paying the button displays. StartBiggerRVButton follows this flag, so a
  // press charges what the player saw.
  zeroForAdStartBig = !advert;
  // The button pulses when it can be used: a video is ready, or the coins reach the cost exactly
  // or exceed it.
  bool bulge = advert || gm->GetCoins() >= payments::kStartBiggerCost;
  b->SetActive(true);
  if (auto* anim = b->Get<Animator>()) anim->SetBool("Bulge", bulge);
  if (b->ChildCount() > 1) b->Child(1)->SetActive(advert);
  if (b->ChildCount() > 3) b->Child(3)->SetActive(!advert);
}

void StartPanelController::StartBiggerRVButton() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Advert mode. If the video has gone since the button was drawn, the button is redrawn, probably
  // in coin mode, and nothing is charged by this press.
  if (!zeroForAdStartBig) {
    if (!gm->HasRewardedAds()) {
      CheckAds();
      SetUpStartBigger();
      return;
    }
    gm->VibrateWithAmountAs(15);
    Ref<StartPanelController> self(this);
    // The event goes with the boost (both ways of paying send it), not with the video.
    gm->RewardedButton("", [self] {
      if (StartPanelController* me = self.Get()) me->StartBigger_Internal(true);
    }, false);
    return;
  }
  // SpendCoins decides whether the payment goes through; when it refuses, the button is redrawn
  // and no boost is given.
  if (!gm->GetEconomy().SpendCoins(payments::kStartBiggerCost)) {
    SetUpStartBigger();
    return;
  }
  gm->RefreshCoinsTexts();
  StartBigger_Internal(true);
}

void StartPanelController::StartBigger_Internal(bool success) {
  GameManager* gm = GameManager::Instance();
  // Once play has been pressed the boost is dropped, so a late video callback cannot grow the
  // player or start the match again.
  if (!success || !gm || gm->PlayPressed()) return;
  TrackingManager::Instance().SendEvent(events::StartBiggerRV, "1");
  gm->SendRVEventSnap();
  if (RoundOneDirector* lm = gm->GetCurrentLevelManager()) {
    // The boost is two growth steps, applied before the tap to play so that the match begins with
    // the larger player.
    lm->GrowPlayer();
    lm->GrowPlayer();
  }
  gm->TapToPlayButton();
  CheckAds();
}

// ---- shop, Snap and the league cards ----

void StartPanelController::ShowComingSoon(const std::string& line) {
  Object* tpl = comingSoonGO.Get();
  if (!tpl) return;
  // Each press makes its own copy under the menu, so the template stays unchanged and quick
  // presses give overlapping notices with separate lifetimes. An empty line keeps the template's
  // own text.
  Object* copy = Obj().GetEngine().CloneUnder(tpl, &Obj(), false);
  copy->SetActive(true);
  if (!line.empty())
    if (Object* text = copy->FindDeep("Text")) widgets::SetText(text, line);
  Obj().GetEngine().Destroy(copy, kComingSoonSeconds);
}

void StartPanelController::ShopButtonClick() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->VibrateWithAmountAs(15);
  if (!gm->hatShopActive || !shopGO) {
    ShowComingSoon("");
    return;
  }
  shopGO->Open(&Obj(), shopButtonGO.Get());
}

void StartPanelController::SnapLoginButton() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->VibrateWithAmountAs(15);
  // The button's own press when no sign-in is wired to it (the avatar loader takes it over when
  // the scene has one): say so instead of pretending to log in.
  ShowComingSoon("Snapchat sign-in is not available on this device yet.");
}

void StartPanelController::LeagueButtonClick() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->VibrateWithAmountAs(15);
  if (descriptionsLeaguePanel.empty()) {
    LogWarn(kTag, "the league panel has no descriptions to draw from; its text stays as it is");
  } else {
    int i = Obj().GetEngine().Rand().Range(0, int(descriptionsLeaguePanel.size()));
    widgets::SetText(descriptionLeagueText.Get(), descriptionsLeaguePanel[size_t(i)]);
  }
  int mine = LeagueNumber(gm->GetLeague());
  // Row i stands for league number i + 1: for league number 2 only the mark at index 1 shows.
  for (size_t i = 0; i < leagueYouMarks.size(); ++i) results::SetActive(leagueYouMarks[i].Get(), int(i) + 1 == mine);
  results::SetActive(leaguePanel.Get(), true);
}

void StartPanelController::LeaguePanelCrossButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  results::SetActive(leaguePanel.Get(), false);
}

void StartPanelController::LeagueGamesButtonClick() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  results::SetActive(leagueGamesPanel.Get(), true);
}

void StartPanelController::LeagueGamesPanelCrossButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  results::SetActive(leagueGamesPanel.Get(), false);
}

// ---- league bar ----

void StartPanelController::SetLeagueProgress() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  Economy& econ = gm->GetEconomy();
  const LeagueTable& t = econ.LeagueConfig();
  int32_t points = econ.GetPoints();
  Leagues left = LeftBadgeLeague(t, float(points));
  SetBadge(leftProgressImage.Get(), left);
  SetBadge(rightProgressImage.Get(), RightBadgeLeague(left));
  widgets::SetText(pointsProgressImgText.Get(), PointsProgressText(t, points));
  targetFill_ = TargetLeagueFill(t, float(points));
  // The bar starts from a fill worked out from the current league, the last stored league and the
  // fill saved when the previous animation ended.
  float start = StartLeagueFill(econ.GetLeague(), econ.GetProfile().GetLastLeague(), econ.GetProfile().GetPreviousPoints());
  // An animation left from an earlier showing has to stop first, or two tasks would write the same
  // fill.
  StopTask(fillTask_);
  int number = LeagueNumber(left);
  results::SetFill(progressFillImage.Get(), start);
  widgets::SetText(leagueNumberTxt.Get(), std::to_string(number));
  if (start != targetFill_) fillTask_ = StartTask(LeagueFillCr(start, targetFill_, number));
}

Task StartPanelController::LeagueFillCr(float start, float target, int number) {
  co_await Wait{0.5f};
  float fill = start;
  // With speed 10 and frames of 0.016 s each step adds 0.16: from 0.2 to a target of 0.5 the bar
  // draws 0.36, then 0.52 capped to 0.5, and the loop ends. A start above the target skips the
  // loop and drops straight to it.
  while (fill <= target) {
    fill += progressFillSpeed * GameTime().deltaTime;
    results::SetFill(progressFillImage.Get(), std::min(fill, target));
    co_await NextFrame();
  }
  // Despite its name, this profile value holds a fill, not points. It is saved only at the end, so
  // an animation stopped midway leaves the old value for the next start.
  if (GameManager* gm = GameManager::Instance()) gm->GetEconomy().GetProfile().SetPreviousPoints(target);
  results::SetFill(progressFillImage.Get(), target);
  widgets::SetText(leagueNumberTxt.Get(), std::to_string(number));
}

// ---- league change popups ----

void StartPanelController::LeagueChanged() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  LeagueChange change = CompareLeagues(gm->GetLeague(), gm->GetEconomy().GetProfile().GetLastLeague());
  if (change == LeagueChange::none) return;
  ShowLeaguePopup(change == LeagueChange::promoted);
}

void StartPanelController::ShowLeaguePopup(bool promoted) {
  GameManager* gm = GameManager::Instance();
  // The manager is not checked here because LeagueChanged, the only caller, has already done so.
  Leagues current = gm->GetLeague();
  int n = LeagueNumber(current);
  Color colour;
  switch (ColourLeague(current)) {
    case Leagues::amethyst: colour = amethystColor; break;
    case Leagues::ruby: colour = rubyColor; break;
    case Leagues::topaz: colour = topazColor; break;
    case Leagues::emerald: colour = emeraldColor; break;
    default: colour = sapphireColor; break;
  }
  results::SetActive(promoted ? leagueDecrementedPanel.Get() : leagueIncrementedPanel.Get(), false);
  results::SetActive(promoted ? leagueIncrementedPanel.Get() : leagueDecrementedPanel.Get(), true);
  Object* to = promoted ? promotionToImage.Get() : demotionToImage.Get();
  Object* previous = promoted ? promotionPrevious.Get() : demotionPrevious.Get();
  Object* name = promoted ? promotionToNameText.Get() : demotionToNameText.Get();
  SetBadge(to, BadgeLeagueForNumber(n));
  // The old league is taken as the direct neighbour: arriving at number 3 shows 2 as the previous
  // badge after a promotion and 4 after a demotion.
  SetBadge(previous, BadgeLeagueForNumber(promoted ? n - 1 : n + 1));
  widgets::SetText(name, std::string(LeagueName(current)));
  widgets::SetTextColor(name, colour);
}

void StartPanelController::LeaguePromotedClaimBtn() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->VibrateWithAmountAs(15);
  results::SetActive(leagueIncrementedPanel.Get(), false);
  results::SetActive(leagueDecrementedPanel.Get(), false);
  // Storing the current league is what acknowledges the change; until then LeagueChanged keeps
  // finding a difference.
  gm->GetEconomy().GetProfile().SetLastLeague(gm->GetLeague());
}

void StartPanelController::LeagueDeprecatedContinueBtn() { LeaguePromotedClaimBtn(); }

// ---- arena themes ----

void StartPanelController::SetGroundProgression() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  GroundMaterialController& gmc = gm->groundMaterialController();
  // The theme on the unlock road: the one the stored unlocks have reached (no new draw).
  int i = gmc.GetListIndexOld();
  int last = int(gmc.groundData.size()) - 1;
  widgets::SetText(leftTextGround.Get(), gmc.GetLevelName(i));
  results::SetSprite(leftDisplayGround.Get(), gmc.GetDisplaySprite(i));
  widgets::SetText(rightTextGround.Get(), gmc.GetLevelName(i + 1));
  results::SetSprite(rightDisplayGround.Get(), gmc.GetDisplaySprite(i + 1));
  int a = gmc.GetRoundsToUnlock(i);
  int b = gmc.GetUnlockedRanage();
  // The first a marks show and the first b of them are lit: with 3 wins needed and 2 reached,
  // marks 0 to 2 show and 0 and 1 are lit. The theme unlocks once b reaches a.
  for (size_t k = 0; k < progressionImages.size(); ++k) {
    Object* img = progressionImages[k].Get();
    if (!img) continue;
    img->SetActive(int(k) < a);
    if (img->ChildCount() > 0) img->Child(0)->SetActive(int(k) < b);
  }
  if (size_t(a) > progressionImages.size())
    LogWarn(kTag, "theme ", i, " needs ", a, " wins; the menu has ", progressionImages.size(), " marks");
  // Every theme is open: nothing further to unlock, the marks just fill up.
  if (i >= last || b < a) return;
  // The unlock is recorded before the redraw and the new arena below, as both read the progress
  // again.
  gmc.CheckThemeUnlock(i);
  int unlocked = i + 1;
  results::SetActive(themeUnlockedPopup.Get(), true);
  widgets::SetText(themeUnlockedName.Get(), gmc.GetLevelName(unlocked) + "!");
  results::SetSprite(themeUnlockedImage.Get(), gmc.GetDisplaySprite(unlocked));
  // Redraws the road after the unlock. If the wins also cover the next theme, the inner call
  // unlocks that too and its name replaces this one in the popup; the calls end at the last theme
  // or when wins run short.
  SetGroundProgression();
  if (RoundOneDirector* lm = gm->GetCurrentLevelManager()) lm->SetGround();
}

void StartPanelController::ThemeUnlockedClaimButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  results::SetActive(themeUnlockedPopup.Get(), false);
}

}  // namespace sb::game
