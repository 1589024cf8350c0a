#include "game/powerups/powerup_panel.h"

#include <algorithm>

#include "engine/core/core.h"
#include "game/powerups/powerup_manager.h"
#include "game/services/tracking_manager.h"
#include "game/shell/profile.h"
#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {

namespace {

constexpr const char* kTag = "powerup panel";
constexpr int kButtonVibration = 15;
constexpr float kUnlockAt = 0.925f;     // a bar this full unlocks the first power-up
constexpr float kFillCloseEnough = 0.05f;  // the bar snaps to its target from this close
const Vec3 kStageOnePosition{700, 20, 0};
const Vec3 kStageTwoPosition{830, 20, 0};

using results::SetActive;
using results::SetText;

std::string SeasonLine(int sequenceIndex) { return "UNLOCKED AT SEASON " + std::to_string(sequenceIndex); }

}  // namespace

std::vector<PowerupData> PowerupPanelOrder(const std::function<Object*(Powerups)>& prefabOf) {
  static const Powerups kOrder[] = {Powerups::speedUp, Powerups::megaPunch, Powerups::pickUp,
                                    Powerups::highJump, Powerups::sizeUp,    Powerups::groundHit};
  std::vector<PowerupData> out;
  for (Powerups type : kOrder) {
    for (const PowerupInfo& info : PowerupTable()) {
      if (info.type != type) continue;
      PowerupData d;
      d.type = type;
      d.sequenceIndex = int(out.size());
      d.powerupName = info.id;
      d.powerupDescription = info.description;
      if (prefabOf) d.renderPrefab = prefabOf(type);
      out.push_back(std::move(d));
    }
  }
  return out;
}

void ModelTurntable::Update() {
  Obj().Rotate(axis * (degreesPerSecond * GameTime().unscaledDeltaTime));
}

// ---- lifecycle ----

void PowerupPanelController::OnCreate() { CreateStages(); }

void PowerupPanelController::OnEnable() {
  SetStagesActive(true);
  // Tasks end when the panel hides; a panel shown again checks the adverts afresh.
  if (IsStarted()) RestartAdvertChecks();
}

void PowerupPanelController::OnDisable() {
  SetStagesActive(false);
  progressRunning_ = false;  // its task ends with the panel; the stored progress is kept
}

void PowerupPanelController::Start() {
  RestartAdvertChecks();
  SetFunctionality();
}

void PowerupPanelController::OnDestroy() {
  // The stages are the panel's own: they go with it.
  if (Object* s = renderTextureGOOne.Get()) Destroy(s);
  if (Object* s = renderTextureGOTwo.Get()) Destroy(s);
}

TaskHandle PowerupPanelController::StartReal(Task t) {
  return Obj().GetEngine().StartTask(this, std::move(t), TaskClock::Real);
}

void PowerupPanelController::CreateStages() {
  Engine& e = Obj().GetEngine();
  if (!renderTextureGOOne && renderTextureOnePrefabGO)
    renderTextureGOOne = e.CloneAt(renderTextureOnePrefabGO.Get(), kStageOnePosition, Quat::Identity());
  if (!renderTextureGOTwo && renderTextureTwoPrefabGO)
    renderTextureGOTwo = e.CloneAt(renderTextureTwoPrefabGO.Get(), kStageTwoPosition, Quat::Identity());
  if (!showStage) return;
  for (ObjRef& pic : stageOnePictures)
    if (pic) showStage(pic.Get(), renderTextureGOOne.Get());
  for (ObjRef& pic : stageTwoPictures)
    if (pic) showStage(pic.Get(), renderTextureGOTwo.Get());
}

void PowerupPanelController::SetStagesActive(bool on) {
  if (Object* s = renderTextureGOOne.Get()) s->SetActive(on);
  if (Object* s = renderTextureGOTwo.Get()) s->SetActive(on);
}

// ---- filling ----

const PowerupData* PowerupPanelController::EntryOfType(Powerups type) const {
  for (const PowerupData& d : data)
    if (d.type == type) return &d;
  return data.empty() ? nullptr : &data[0];
}

const PowerupData* PowerupPanelController::EntryAt(int index, const char* what) const {
  if (index >= 0 && size_t(index) < data.size()) return &data[size_t(index)];
  LogWarn(kTag, what, ": no power-up at index ", index, " of ", data.size(), "; passing on");
  return nullptr;
}

void PowerupPanelController::SetFunctionality() {
  ResultsHost* host = HostFor(kTag);
  if (!host) return;
  if (data.empty()) {
    LogWarn(kTag, "no power-ups to show; passing on");
    PassOn(*host);
    return;
  }
  Profile& profile = host->GetEconomy().GetProfile();
  unlockedList.clear();
  for (const PowerupData& d : data) unlockedList.push_back(profile.IsPowerupUnlocked(d.powerupName));
  Powerups first = Powerups::none, second = Powerups::none;
  for (size_t i = 0; i < data.size(); ++i) {
    if (unlockedList[i]) continue;
    if (first == Powerups::none) {
      first = data[i].type;
    } else {
      second = data[i].type;
      break;
    }
  }
  firstShown_ = first;
  secondShown_ = second;
  if (first == Powerups::none) {
    host->PanelActive(host->LoadingPanel(), true);
    PassOn(*host);
    return;
  }
  const PowerupData* one = EntryOfType(first);
  SetText(firstProgressText.Get(), one->powerupName);
  SetText(firstDescriptionText.Get(), one->powerupDescription);
  SetText(firstUnlockedAtText.Get(), SeasonLine(one->sequenceIndex));
  topSequenceIndex = one->sequenceIndex;
  if (second != Powerups::none) {
    const PowerupData* two = EntryOfType(second);
    SetText(secondNameText.Get(), two->powerupName);
    SetText(secondDescriptionText.Get(), two->powerupDescription);
    SetText(secondUnlockedAtText.Get(), SeasonLine(two->sequenceIndex));
    bottomSequenceIndex = two->sequenceIndex;
    SetActive(moreComingSoonImage.Get(), false);
    SetActive(secondRewardPanel.Get(), true);
    PutModelOnStage(renderTextureGOOne.Get(), *one);
    PutModelOnStage(renderTextureGOTwo.Get(), *two);
    // The win that brought the panel up moves the bar, once.
    if (host->TakeToAnimate()) StartProgressBarAnimation();
  } else {
    SetActive(moreComingSoonImage.Get(), true);
    SetActive(secondRewardPanel.Get(), false);
    PutModelOnStage(renderTextureGOOne.Get(), *one);
  }
}

void PowerupPanelController::PutModelOnStage(Object* stage, const PowerupData& entry) {
  Object* models = stage ? stage->Child(1) : nullptr;
  if (!models) return;
  std::vector<Object*> old = models->Children();  // copied: destroying may touch the list
  for (Object* c : old) Destroy(c);
  Object* prefab = entry.renderPrefab.Get();
  if (!prefab) {
    LogWarn(kTag, entry.powerupName, " has no model to show");
    return;
  }
  CloneOptions opt;
  opt.parent = models;  // keeps the template's own local position, angles and scale
  Obj().GetEngine().Clone(prefab, opt);
}

// ---- the bar ----

void PowerupPanelController::SetBar(float v) {
  bar_ = v;
  results::SetFill(fillImage.Get(), v);
}

void PowerupPanelController::StartProgressBarAnimation() {
  if (!Obj().ActiveInHierarchy()) return;
  if (progress_) StopTask(progress_);
  progress_ = StartReal(ProgressCr());
}

Task PowerupPanelController::ProgressCr() {
  ResultsHost* host = HostFor(kTag);
  if (!host) co_return;
  progressRunning_ = true;
  Profile& profile = host->GetEconomy().GetProfile();
  float p = profile.GetPreviousUnlockProgress();
  SetBar(p);
  float t = std::min(p + oneGameProgress, 1.0f);
  profile.SetPreviousUnlockProgress(t);  // stored at once: leaving early keeps the win
  while (t - bar_ > kFillCloseEnough) {
    SetBar(bar_ + fillValue * GameTime().unscaledDeltaTime);
    co_await NextFrame();
  }
  SetBar(t);
  progressRunning_ = false;
  if (t < kUnlockAt) co_return;
  SetBar(1);
  host = HostFor(kTag);
  if (!host) co_return;
  host->GetEconomy().GetProfile().SetPreviousUnlockProgress(0);
  const PowerupData* entry = EntryAt(topSequenceIndex, "the full bar");
  if (!entry) {
    PassOn(*host);
    co_return;
  }
  host->GetEconomy().GetProfile().SetPowerupUnlocked(entry->powerupName);
  OpenPopup(true, false);
}

// ---- adverts ----

void PowerupPanelController::UnlockNowTopRV() { UnlockNow(true); }
void PowerupPanelController::UnlockNowBottomRV() { UnlockNow(false); }

void PowerupPanelController::UnlockNow(bool top) {
  ResultsHost* host = HostFor(kTag);
  if (!host) return;
  host->VibrateWithAmountAs(kButtonVibration);
  if (!host->HasRewardedAds()) return;
  Ref<PowerupPanelController> self(this);
  std::string_view event = top ? events::UnlockPowerupTopRV : events::UnlockPowerupBottomRV;
  host->RewardedButton(event, true, [self, top] {
    PowerupPanelController* panel = self.Get();
    ResultsHost* h = ResultsHost::Current();
    if (!panel || !h) return;
    const PowerupData* entry =
        panel->EntryAt(top ? panel->topSequenceIndex : panel->bottomSequenceIndex, "an advert unlock");
    if (!entry) {
      panel->PassOn(*h);
      return;
    }
    h->GetEconomy().GetProfile().SetPowerupUnlocked(entry->powerupName);
    panel->OpenPopup(top, true);
    panel->RestartAdvertChecks();
  });
}

void PowerupPanelController::RestartAdvertChecks() {
  if (!Obj().ActiveInHierarchy()) return;
  if (checkTop_) StopTask(checkTop_);
  if (checkBottom_) StopTask(checkBottom_);
  checkTop_ = StartReal(AdvertCheckCr(true));
  checkBottom_ = StartReal(AdvertCheckCr(false));
}

Task PowerupPanelController::AdvertCheckCr(bool top) {
  ObjRef video = top ? videoImageTop : videoImageBottom;
  ObjRef black = top ? videoBlackImageTop : videoBlackImageBottom;
  ObjRef loading = top ? loadingImageTop : loadingImageBottom;
  SetActive(video.Get(), false);
  SetActive(black.Get(), false);
  SetActive(loading.Get(), true);
  for (;;) {
    ResultsHost* host = ResultsHost::Current();
    if (host && host->HasRewardedAds()) {
      SetActive(video.Get(), true);
      SetActive(black.Get(), true);
      SetActive(loading.Get(), false);
      co_return;
    }
    SetActive(video.Get(), false);
    SetActive(black.Get(), false);
    if (Object* l = loading.Get()) l->Rotate({0, 0, rotatingSpeed * GameTime().unscaledDeltaTime});
    co_await NextFrame();
  }
}

// ---- pop-ups and continue ----

void PowerupPanelController::OpenPopup(bool top, bool continueAfter) {
  if (top) {
    continueAfterClaim_Top = continueAfter;
    SetText(topNameText.Get(), results::GetText(firstProgressText.Get()));
    SetText(topDescriptionText.Get(), results::GetText(firstDescriptionText.Get()));
  } else {
    continueAfterClaim_Bottom = continueAfter;
    SetText(bottomNameText.Get(), results::GetText(secondNameText.Get()));
    SetText(bottomDescriptionText.Get(), results::GetText(secondDescriptionText.Get()));
  }
  Object* show = (top ? topUnlockPanel : bottomUnlockPanel).Get();
  Object* hide = (top ? bottomUnlockPanel : topUnlockPanel).Get();
  if (ResultsHost* host = ResultsHost::Current()) {
    host->PanelActive(show, true);
    host->PanelActive(hide, false);
  } else {
    SetActive(show, true);
    SetActive(hide, false);
  }
}

void PowerupPanelController::UnlockPopupCrossButton(Object* toClose) {
  ResultsHost* host = HostFor(kTag);
  if (!host) return;
  host->VibrateWithAmountAs(kButtonVibration);
  SetBar(0);
  RestartAdvertChecks();
  SetFunctionality();
  host->PanelActive(toClose, false);
  if (continueAfterClaim_Top || continueAfterClaim_Bottom) PassOn(*host);
}

void PowerupPanelController::ContinueButton() {
  ResultsHost* host = HostFor(kTag);
  if (!host) return;
  host->VibrateWithAmountAs(kButtonVibration);
  PassOn(*host);
}

void PowerupPanelController::PassOn(ResultsHost& host) {
  if (passedOn_) return;  // the match flow moves on once: a second tap or a late pop-up is ignored
  passedOn_ = true;
  host.ContinueButton();
}

}  // namespace sb::game
