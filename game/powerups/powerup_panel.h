// PowerupPanelController: the power-up unlock panel shown after a won match.
//
// Power-ups turn up in round one only once they are unlocked. This panel presents the next two
// locked power-ups of its `data` (a fixed unlock order) as turning 3D models with their name,
// description and the season they belong to. The bar under the first one grows by
// `oneGameProgress` with every win that passes through the panel; when it is (nearly) full the
// first power-up unlocks and a pop-up announces it. Either power-up can also be unlocked at once
// with a rewarded video. When nothing is left to unlock the panel shows the loading panel and
// passes straight on.
//
// The models are filmed by two off-screen model stages (cloned from the stage templates when the
// panel is first shown, far away from the arenas) whose camera textures the slots' pictures show;
// the stages are hidden whenever the panel is, so their cameras only draw while it is on screen.
//
// The panel reaches the game director only through ResultsHost: its continue, the loading panel,
// the win flag (toAnimate), the advert readiness and rewarded buttons, and vibration. Unlock flags
// are written under each power-up's name in the profile, the same keys the round-one catalogue
// reads. Timed steps run on the engine's real clock, so the panel never freezes on a paused game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

class ResultsHost;

// One power-up of the panel, in unlock order.
struct PowerupData {
  Powerups type = Powerups::none;
  int sequenceIndex = 0;         // its own index in `data`, also shown as the season number
  std::string powerupName;       // display name and the profile key of its unlock flag
  std::string powerupDescription;
  ObjRef renderPrefab;           // the 3D model template put on a stage
};

// The panel's unlock order: speed up, mega punch, boxing glove, high jump, size up, ground hit,
// with the names and descriptions of the power-up table and each entry's index as its
// sequenceIndex. `prefabOf` gives each entry's model template (may return null).
std::vector<PowerupData> PowerupPanelOrder(const std::function<Object*(Powerups)>& prefabOf);

// Turns its object steadily about one of its own axes, on real time: the models on the stages
// (about up) and the pop-ups' light rays (about z, the screen's axis).
class ModelTurntable final : public ComponentOf<ModelTurntable> {
 public:
  Vec3 axis{0, 1, 0};
  float degreesPerSecond = 45;
  void Update() override;
};

class PowerupPanelController final : public ComponentOf<PowerupPanelController> {
 public:
  std::vector<PowerupData> data;
  std::vector<bool> unlockedList;
  int topSequenceIndex = 0;
  int bottomSequenceIndex = 1;
  ObjRef fillImage;  // an Image filled horizontally
  float fillValue = 5;
  float oneGameProgress = 0.5f;
  ObjRef firstProgressText, firstDescriptionText, firstUnlockedAtText;
  ObjRef secondNameText, secondDescriptionText, secondUnlockedAtText;
  ObjRef topNameText, topDescriptionText, bottomNameText, bottomDescriptionText;
  ObjRef topUnlockPanel, bottomUnlockPanel;
  ObjRef moreComingSoonImage, secondRewardPanel;
  ObjRef renderTextureOnePrefabGO, renderTextureTwoPrefabGO;
  ObjRef renderTextureGOOne, renderTextureGOTwo;
  ObjRef videoImageTop, videoBlackImageTop, loadingImageTop;
  ObjRef videoImageBottom, videoBlackImageBottom, loadingImageBottom;
  bool continueAfterClaim_Top = false;
  bool continueAfterClaim_Bottom = false;
  float rotatingSpeed = 200;

  // The pictures that show stage one and stage two (the slots and the pop-ups), and how a picture
  // is pointed at a stage's film (the scene builder sets it; without it pictures stay as built).
  std::vector<ObjRef> stageOnePictures, stageTwoPictures;
  std::function<void(Object* picture, Object* stage)> showStage;

  // ---- lifecycle ----
  void OnCreate() override;  // clones the two stages when they do not exist yet
  void OnEnable() override;  // shows the stages (and restarts the advert checks on a re-show)
  void OnDisable() override;  // hides the stages so their cameras stop drawing
  void Start() override;     // restarts the advert checks and fills the panel
  void OnDestroy() override;

  // Refills the panel from the profile: the next two locked power-ups, or "more coming soon",
  // or (nothing left) the loading panel and straight on.
  void SetFunctionality();
  // The bar grows from the stored progress by one win; a full bar unlocks the first power-up.
  void StartProgressBarAnimation();

  // ---- buttons ----
  void UnlockNowTopRV();
  void UnlockNowBottomRV();
  void UnlockPopupCrossButton(Object* toClose);
  void ContinueButton();

  // ---- state for tests and the trace ----
  float BarFill() const { return bar_; }
  bool ProgressRunning() const { return progressRunning_; }
  // The power-up type shown in the first and second slot (none when empty).
  Powerups FirstShown() const { return firstShown_; }
  Powerups SecondShown() const { return secondShown_; }

 private:
  void CreateStages();
  void SetStagesActive(bool on);
  void PutModelOnStage(Object* stage, const PowerupData& entry);
  const PowerupData* EntryOfType(Powerups type) const;
  const PowerupData* EntryAt(int index, const char* what) const;
  void UnlockNow(bool top);
  void OpenPopup(bool top, bool continueAfter);
  void RestartAdvertChecks();
  Task AdvertCheckCr(bool top);
  Task ProgressCr();
  void SetBar(float v);
  // Hands the match flow back to the director (once per panel life).
  void PassOn(ResultsHost& host);
  TaskHandle StartReal(Task t);

  float bar_ = 0;
  bool progressRunning_ = false;
  bool passedOn_ = false;
  Powerups firstShown_ = Powerups::none;
  Powerups secondShown_ = Powerups::none;
  TaskHandle checkTop_, checkBottom_, progress_;
};

}  // namespace sb::game
