// LFPanelController: the level-failed panel, shown when the player loses round one or two.
//
// It shows the season, pays 10 coins per kill of the lost round (once per panel life, however
// often it is shown), can show the circle-of-immunity score and rank, and nudges the game
// unlock fill by 0.1 with an advert for more: below a fill of 0.2 the advert adds 0.2, from 0.2
// on it unlocks the next game at once, and the button's caption says which ("+20%\nEXTRA" or
// "CLAIM\nNOW"). The panel appears while the game is paused (time scale 0), so its waits, its
// fill and its spinner run on real time. With everything unlocked the fill is neither advanced
// nor offered. Retry is the director's RetryButton (a scene reload).
#pragma once

#include <string>

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"
#include "game/ui/result_widgets.h"

namespace sb::game {

// `roundTwo` (from the base) is set by the director when the second-round countdown runs.
class LFPanelController final : public ComponentOf<LFPanelController, LevelFailedPanelBase> {
 public:
  LFPanelController() { fill.rule = kLevelFailedExtraFill; }

  ObjRef levelText, killsTextRewardBar, coinsTextRewardBar;
  bool animated = false;
  ObjRef scoreText, rankText;
  ObjRef hintText;  // the encouragement line, replaced by the circle-of-immunity score
  ObjRef retryButton, progressGO;
  UnlockFillView fill;
  float amountToReward = 0.1f;
  float imageFillSpeed = 1;
  bool progressStarted = false;
  ObjRef claimButtonFillGO;       // the extra-fill advert button
  ObjRef loadingImgGetExtraAmountButton, videoImgGetExtraAmountButton;
  float rotatingSpeed = 90;
  // Real seconds from the set-up to the fill's start (the panel's opening).
  float progressDelay = 0.6f;

  void SetLoseCircleOfImmunity(int score, int rank);
  void StartProgress();
  void GetExtraAmountRV();
  bool AllUnlocked();
  // The kills paid for so far (once per panel life).
  bool KillCoinsPaid() const { return killCoinsPaid_; }

  void OnCreate() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SetLevelText();
  void RefreshFill();
  void Unlock();
  TaskHandle StartReal(Task t);
  Task ProgressCr();
  Task FillAnimationCr(float target);

  bool killCoinsPaid_ = false;
  bool fillGiven_ = false;
  bool fillRunning_ = false;
};

}  // namespace sb::game
