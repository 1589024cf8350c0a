// TutorialManager: the tutorial scene's director (one shared Instance).
//
// The road: waiting for the first tap -> punch phase -> countdown -> bomb phase -> completed
// (the fighter cheers, then the completed panel) -> the game scene.
//   punch phase  the player's fighter (playerOne) carries the balloon among standing bots;
//                punching the safe bot hands the balloon over (PhaseOneCompleted) and every bot
//                knocked into the water counts and makes playerOne bigger (CheckPunchDead); the
//                phase ends on the hand-over or the third fall, once however many arrive in
//                the same moment
//   countdown    countdownTxt's clip counts down and calls BurstBalloons: the first stage's
//                bots burst in splashes, and a second later the bomb phase begins
//   bomb phase   the second stage: the player carries the bomb among roaming bots; every bot
//                knocked into the water is a kill (CheckKills) and the third completes the
//                tutorial
//   completed    once: the fighter cheers facing bombCam, the 3D text reads "Awesome!", a
//                second later "Tutorial" is written 1 and the completed panel shows; its clip
//                calls TutorialDone, which loads the game scene (once)
// The first fall (or, when the punch phase ended by the hand-over alone, the first kill) plays
// the slow-motion close-up once (time scale 0.1): the phase's camera glides to the fighter being
// played, follows it while that fall is counted, and glides back. Every fall or kill raises the
// shown count by exactly one. Leaving the scene before the end writes nothing, so the next start
// opens the tutorial again. The round's music plays throughout, with the punches, splashes,
// growth, burst and cheer as sounds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "game/shell/functional_script.h"

namespace sb::game {

class TutorialCharacter;

class TutorialManager final : public ComponentOf<TutorialManager>, public TutorialEventHost {
 public:
  static TutorialManager* Instance();

  bool tutorialStarted = false;
  std::vector<ObjRef> textSequence;  // items 0, 1, 2 and 4 are shown; item 2 holds a 3D text
  ObjRef punchTutorialGO, bombTutorialGO;
  ObjRef dynamicJoystick;
  bool tapped = false;
  bool sized = false;  // the close-up has been played
  int32_t deadIndex = 0;
  ObjRef botsParentOne;
  ObjRef countdownTxt;
  bool burstBalloons = false;
  bool release = false;
  int32_t killed = 0;
  ObjRef playerOne;
  ObjRef playerBomb;
  ObjRef playerPlane;  // its parent carries the bomb-phase fighter's TutorialCharacter
  ObjRef waterExplosionFx;
  ObjRef enemyAI, enemyBomb;
  ObjRef tutorialPanel;
  bool bombTransfered = false;
  bool secondTutorialStarted = false;
  ObjRef bombCam;
  ObjRef tutorialCompletedPanel, loadingPanel;
  Color safeIndClr = Color::Hex(0x2f8cff);
  Color unsafeIndClr = Color::Hex(0xff3b3b);
  ObjRef lTwoInd, lTwoIndAI;  // indicator sprites of the bomb-phase player and of enemyAI
  ObjRef killedText;
  ObjRef tutorialInGamePanel;
  int32_t killedAmount = 0;
  ObjRef playerSizeUpEffectParticles;
  std::vector<ObjRef> wavepointsList;
  Ref<NavSurface> navMeshSurface;
  ObjRef roundOneCam;
  float camMoveSpeed = 20;
  Vec3 zoominOffset;
  ObjRef sizeUpTextPrefab;

  static constexpr float kGrowth = 0.35f;   // every axis, per fall or kill
  static constexpr float kSlowMotion = 0.1f;
  static constexpr const char* kAwesome = "Awesome!";

  // ---- the bookkeeping the fighters and the scene's clips call ----
  void CheckPunchDead();
  void CheckKills();
  void PhaseOneCompleted();
  void BurstBalloons() override;
  void LoadNextScene() override;
  void SetBomber(bool bombed);
  void BombTransfered();
  void TutorialCompleted();

  // ---- what the scene reads ----
  // The bomb-phase fighter (playerPlane's parent).
  Object* BombPhaseFighter() const;
  bool PunchPhaseOver() const { return punchPhaseOver_; }
  bool Completed() const { return completed_; }
  bool CloseUpPlaying() const { return closeUp_; }
  // Plays the growth effect on `fighter`.
  void PlayGrowth(Object* fighter);
  // A sound of the game's table through the surviving audio manager, as the settings allow
  // (music exclusive, effects while sound effects are on).
  void PlaySound(std::string_view name);

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void HideAllTexts();
  void ShowText(size_t i, bool on);
  void ShowKilled();
  void CountPunchBot();
  void EndPunchPhase();
  void StartBombPhase();
  void HandBombToEnemy();
  void Grow(Object* fighter);
  Object* PhaseCamera() const;
  Object* PhaseFighter() const;
  Task CloseUpCr();
  Task GlideCr(Object* cam, Vec3 to);
  Task PhaseChangeCr();
  Task EnemyBurstCr();
  Task CompletedCr();

  bool punchPhaseOver_ = false;
  bool completed_ = false;
  bool loading_ = false;
  bool closeUp_ = false;
  ObjRef followCam_, followFighter_;  // the close-up's follow, until release
};

}  // namespace sb::game
