/*
 * Runs a level as a state machine from splash through loading and play to the result, then on to
 * the next level or the end. Update makes the timed moves, while winning and continuing make the
 * others; after Start, each change goes through SetState, which swaps the visible scene and does
 * the new state's entry work. The rewarded-video callback is registered before the first level
 * starts and dropped when levels run out or the component is destroyed.
 */
#include "game/shell/level_shell.h"

#include <string>

#include "game/services/services.h"
#include "game/shell/widgets.h"

namespace sb::game {

void Game::Start() {
  state = State::SPLASH;
  stateTime = 0;
}

void Game::Update() {
  stateTime += GameTime().deltaTime;
  GameApplication& app = GameApplication::Instance();
  if (state == State::LOADING && stateTime > kLoadingSeconds) {
    SetState(State::PLAY);
  } else if (state == State::SPLASH && app.IsLoaded() && stateTime > kSplashSeconds) {
    if (app.HasUnplayedLevel()) {
      RegisterRewardedAds();
      StartLevel();
    } else {
      SetState(State::END);
    }
  }
}

void Game::OnDestroy() { UnregisterRewardedAds(); }

Object* Game::ViewOf(State s) const {
  switch (s) {
    case State::SPLASH: return splashScene.Get();
    case State::PLAY: return playScene.Get();
    case State::LOADING: return loadingScene.Get();
    case State::RESULT: return resultScene.Get();
    case State::END: return endScene.Get();
  }
  return nullptr;
}

void Game::SetState(State newState) {
  // Returning before the clock is reset means that ResetLevel during LOADING does not restart the
  // wait.
  if (newState == state) return;
  stateTime = 0;
  if (state != State::END)
    if (Object* old = ViewOf(state)) old->SetActive(false);
  state = newState;
  if (Object* view = ViewOf(state)) view->SetActive(true);
  GameApplication& app = GameApplication::Instance();
  switch (state) {
    case State::PLAY:
      widgets::SetText(levelIndexText.Get(), "Level " + std::to_string(app.GetLevelNumber()));
      CheckRewardedAds();
      TrackingManager::Instance().SendEvent("level_attempts_" + std::to_string(app.GetLevelIndex()),
                                            app.GetLevelName());
      break;
    case State::LOADING: LogInfo("level", "Load level ", app.GetLevelName()); break;
    case State::RESULT: CrossPromo::Instance().UpdateButton(crossPromoButton.Get(), true); break;
    default: break;
  }
}

void Game::StartLevel() {
  GameApplication::Instance().StartLevel();
  SetState(State::LOADING);
}

void Game::ResetLevel() { SetState(State::LOADING); }

void Game::WinLevel() {
  // A second call finds RESULT and stops here, so one play is saved and reported once.
  if (state != State::PLAY) return;
  GameApplication& app = GameApplication::Instance();
  app.SaveLevel();
  TrackingManager::Instance().SendEvent("completed_level_" + std::to_string(app.GetLevelIndex()), app.GetLevelName());
  SetState(State::RESULT);
}

void Game::NextLevel() {
  if (state != State::RESULT) return;
  Ref<Game> self(this);
  GameApplication::Instance().ShowInterstitial([self] {
    Game* g = self.Get();
    // Two quick taps can both pass the first guard while the advert runs; the first callback
    // leaves RESULT, so the second cannot advance another level.
    if (!g || g->state != State::RESULT) return;  // gone, or already moved on meanwhile
    GameApplication& app = GameApplication::Instance();
    if (app.NextLevel()) {
      g->StartLevel();
    } else {
      g->UnregisterRewardedAds();
      g->SetState(State::END);
    }
  });
}

void Game::SkipLevel() {
  if (state != State::PLAY || !hasRewardedAds) return;
  Ref<Game> self(this);
  GameApplication::Instance().ShowRewardedVideo([self](bool watched) {
    // WinLevel checks for PLAY again, so a reward that arrives after the level has ended changes
    // nothing.
    if (Game* g = self.Get(); g && watched) g->WinLevel();
  });
}

void Game::CheckRewardedAds() {
  hasRewardedAds = GameApplication::Instance().IsRewardedVideoReady();
  widgets::SetInteractable(skipButton.Get(), hasRewardedAds);
}

void Game::RegisterRewardedAds() {
  // A non-zero handle means a callback is already registered, so repeated calls keep just one.
  if (rewardedCallback_.value) return;
  Ref<Game> self(this);
  rewardedCallback_.value = GameApplication::Instance().RegisterRewardedLoadedCallback([self] {
    if (Game* g = self.Get()) g->CheckRewardedAds();
  });
}

void Game::UnregisterRewardedAds() {
  if (!rewardedCallback_.value) return;
  GameApplication::Instance().UnregisterRewardedLoadedCallback(rewardedCallback_.value);
  // Clearing the handle makes the later call from OnDestroy harmless and allows a new
  // registration.
  rewardedCallback_.value = 0;
}

}  // namespace sb::game
