#include "game/ui/matchmaking_panel.h"

#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"

namespace sb::game {

void MatchmakingPanelScript::OnEnable() {
  loaded = false;
  handedOver_ = false;
  // The last tip is never drawn: the bound is count - 1 (exclusive), and at least one tip shows.
  shownTip_.clear();
  if (!tips.empty()) {
    int bound = std::max(1, int(tips.size()) - 1);
    shownTip_ = tips[size_t(Obj().GetEngine().Rand().Range(0, bound))];
  }
  widgets::SetText(descriptionText.Get(), shownTip_);
  if (loadingImg) loadingImg->SetActive(true);
  if (countdownText) countdownText->SetActive(false);
  StartTask(LoadCr());
}

void MatchmakingPanelScript::Update() {
  if (!loaded) {
    if (loadingImg) loadingImg->Rotate({0, 0, loadingRotSpeed * GameTime().deltaTime});
    return;
  }
  if (handedOver_) return;
  handedOver_ = true;
  if (loadingImg) loadingImg->SetActive(false);
  if (countdownText) countdownText->SetActive(true);
  if (GameManager* gm = GameManager::Instance()) {
    if (roundTwo) gm->MatchmakingCountdownRoundTwo();
    else gm->MatchmakingCountdown();
  }
  StartTask(CountdownCr());
}

Task MatchmakingPanelScript::LoadCr() {
  co_await Wait{loadWait};
  loaded = true;
}

Task MatchmakingPanelScript::CountdownCr() {
  // The director starts the round 4 s after `loaded`: 3, 2, 1 after its short swap, then GO.
  static const char* kSteps[] = {"3", "2", "1", "GO!"};
  for (const char* step : kSteps) {
    widgets::SetText(countdownNumber.Get(), step);
    if (countdownNumber) {
      countdownNumber->SetLocalScale(Vec3::One() * 1.4f);
      Tweens::Scale(countdownNumber.Get(), 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
    co_await Wait{1.0f};
  }
}

}  // namespace sb::game
