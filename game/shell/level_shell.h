// Game: the level shell, a small state machine over the publisher's level list with a view of
// its own for each state (splash, play, loading, result, end). The match flow does not use it;
// it is kept as a tested component for a build that plays the publisher's levels one by one.
//
//   SPLASH   shown for more than 3 s and until the publisher services report loaded; then, with
//            a level left to play, the rewarded-ready callback is registered, the publisher
//            level starts and the shell goes LOADING, otherwise END
//   LOADING  more than 1 s, then PLAY
//   PLAY     "Level N" in the level text, the skip button follows the rewarded readiness, the
//            attempt event is sent; WinLevel saves the level and goes RESULT, SkipLevel pays
//            for the win with a rewarded video
//   RESULT   the promotion button is refreshed; NextLevel shows an interstitial and, once it
//            closes, goes LOADING with the next level, or END when none is left
//   END      the end view; nothing leaves it
// Changing state hides the old state's view (END's stays) and shows the new one. The state time
// counts game seconds.
#pragma once

#include <cstdint>

#include "engine/core/core.h"

namespace sb::game {

class Game final : public ComponentOf<Game> {
 public:
  enum class State : int32_t { SPLASH = 0, PLAY = 1, LOADING = 2, RESULT = 3, END = 4 };
  static constexpr float kSplashSeconds = 3.0f;
  static constexpr float kLoadingSeconds = 1.0f;

  ObjRef splashScene, playScene, loadingScene, resultScene, endScene;
  ObjRef levelIndexText;
  ObjRef crossPromoButton;
  ObjRef skipButton;
  State state = State::SPLASH;
  float stateTime = 0;
  bool hasRewardedAds = false;

  void SetState(State newState);
  void StartLevel();  // starts the publisher level and goes LOADING
  void ResetLevel();  // plays the level again from LOADING
  void WinLevel();
  void NextLevel();
  void SkipLevel();
  void CheckRewardedAds();
  void RegisterRewardedAds();
  void UnregisterRewardedAds();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Object* ViewOf(State s) const;
  Transient<int> rewardedCallback_;  // 0: none registered (a clone registers its own)
};

}  // namespace sb::game
