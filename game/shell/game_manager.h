// GameManager: the game director of the game scene.
//
// Every component of the game scene reaches it through GameManager::Instance(). It owns the
// panels and switches them (each panel an object traced by its field name, so the trace shows
// the flow), holds the round-one arenas and the six mini-game roots, and drives a match from tap
// to play to the start of round two as timed continuations:
//   start-up      the main menu; an arena drawn; after four frame times the menu music, the
//                 connectivity check every 2 s and the Snap login follow-ups
//   tap to play   the coin toss; once it reports startGame the matchmaking panel shows; when
//                 the panel is loaded (2.5 s) its countdown runs ("Countdown", 0.17 s, swap) and
//                 4 s later round one starts ("BackgroundMusic2", the arena's timer, one ground
//                 bomb, two power-ups, the level_attempts analytics event)
//   round two     StartFallDisplay, BeginRoundSelection, StartRoundTwo, the round-two countdown
//   continue      reward panel, chest panel or the scene reload
// It also gives everybody PlaySound / StopSound / VibrateWithAmountAs (through SoundRules and
// the surviving AudioManager), the settings toggles, the economy queries, the advert and
// analytics hooks (PublisherHooks) and the Snap login incentive.
// One-shot buttons act once: a second tap on the play button, retry or continue while the first
// one is under way does nothing, so a match never runs two matchmaking sequences.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/arena_catalogue.h"
#include "game/shell/audio_manager.h"
#include "game/shell/economy.h"
#include "game/shell/flow_panels.h"
#include "game/shell/flow_seams.h"
#include "game/shell/game_types.h"
#include "game/shell/publisher_hooks.h"
#include "game/shell/snap_incentive.h"
#include "game/shell/sound_rules.h"

namespace sb::game {

class TossCoinScript;

class GameManager final : public ComponentOf<GameManager>, public SoundOut {
 public:
  GameManager() = default;
  GameManager(const GameManager& o);
  static GameManager* Instance();

  // ---- panels ----
  ObjRef startPanel, tutorialPanel, matchmakingPanel, matchmakingPanelRoundTwo, roundSelectionPanel, rateUsPanel,
      inGamePanel, inGamePanelRoundTwo, levelCompletePanel, levelCompletePanelRoundTwo,
      levelCompletePanelCircleOfImmunity, chestPanel, rewardPanel, levelFailedPanel, internetPanel, loadingPanel,
      settingsPanelGO, snapIncentive, bitmojiLoadedPanel;
  // The power-up unlock panel, shown after the reward scene; its continue is ContinueButton().
  ObjRef powerupPanel;
  // ---- controls ----
  ObjRef joystickGO, dynamicJoystick, dynamicJoystickRoundTwo;
  // ---- match objects ----
  ObjRef levelsGO;
  std::vector<ObjRef> levels;  // the children of levelsGO, filled at creation
  int levelNumber = 0;
  ObjRef fallwickGO;
  std::vector<ObjRef> roundTwoGOList;  // GameType order: punch-all first
  // The six mini-game directors, GameType order (levelManagerRoundTwo ... levelManagerRoundSeven).
  std::vector<Ref<MiniGameDirector>> roundTwoDirectors;
  GameType currentGame = GameType::none;
  ObjRef freeGiftGO;
  ObjRef nameField;  // the main menu's name field
  // ---- match flags ----
  bool tapped = false;
  bool gameStarted = false;
  bool toAnimate = false;
  // The player paused the round (the pause panel is open): the fighters' focus rule leaves it be.
  bool roundPaused = false;
  int roundOneEnvironment = 0;
  // The names this match's bots wear, both rounds (fighters::MatchBotNames draws against it).
  std::vector<std::string> botNamesWorn;
  // ---- shared configuration ----
  Exchanges exchange = Exchanges::oppositesExchange;
  Color bombedColor = Color::Red();
  Color safeColor = Color::Blue();
  Vec3 hatPosCharNew{0, 0.43f, -0.025f};
  Vec3 hatPosAvatar{0, 0.27f, -0.1f};
  Vec3 bombPosAvatar{0, 0.462f, -0.238f};
  Vec3 bombAnglesAvatar{0, 0.462f, -0.238f};
  Vec3 bombScaleAvatar{0.5f, 0.5f, 0.5f};
  bool hatShopActive = true;
  ObjRef waterExplosionFx, explosionFx, playerStateChengeFx, playerSizeUpEffectParticles, keyParticlesPrefab,
      punchAvatarPrefab;
  std::vector<ObjRef> powerupPrefabs;
  ObjRef navMeshSurface, avatarHolder, hatManager;
  Ref<AudioManager> audioManager;
  Ref<SettingsPanelBase> spc;
  // ---- texts ----
  std::vector<ObjRef> coinsTexts, pointsTexts;
  ObjRef countdownTextMatchmaking, countdownTextMatchmakingRoundTwo;
  float countdownDelay = 0.17f;
  // ---- Snap login incentive ----
  ObjRef incentiveReward, bitmojiLoadingScene, bitmojiLoadingScene_Internal, BitmojiGO;
  // The store page the rate-us button opens ("{0}" is the application id).
  std::string applicationId = "com.splashbrawl.game";

  // ---- settings state (what sound and vibration calls obey) ----
  bool doMusic() { return Rules().doMusic; }
  bool doSFX() { return Rules().doSFX; }
  bool doVibrate() { return Rules().doVibrate; }
  bool audioBool() { return Rules().audioBool; }
  bool sfxBool() { return Rules().sfxBool; }
  bool vibrating() { return Rules().vibrating; }
  bool hasRewardedAds() { return Hooks().hasRewardedAds; }

  // ---- match flow ----
  void TapToPlayButton();
  void MatchmakingCountdown();
  void BeginRoundSelection();
  void StartFallDisplay();
  void StartRoundTwo(GameType selectedType);
  Object* SetRandomRound(GameType selectedType);
  Object* GetroundTwoGO() const;
  void MatchmakingCountdownRoundTwo();
  void ContinueNewButton();
  void ContinueButton();
  void ContinueAfterClaimCr(float waitTime);
  // The reward scene is done (claimed or declined): the power-up unlock panel takes over.
  void ShowPowerupPanel();
  void RetryButton();
  void ChestPanelNoThanks();
  void FirstGameCompleted();
  RoundOneDirector* GetCurrentLevelManager() const;
  Object* GetCurrentPlayerController() const;
  Object* TossGO() const;
  TossCoinScript* GetTossCoinScript() const;
  Object* GetConfettiGO() const;
  Object* GetBitmojiGO() const { return BitmojiGO.Get(); }
  void PanelActive(Object* p, bool b);
  void ObjectActive(Object* o, bool b) { PanelActive(o, b); }
  void BringExplosion(Vec3 pos, Vec3 scale);
  // True once the play button was pressed in this scene.
  bool PlayPressed() const { return playPressed_; }

  // ---- sound and vibration ----
  void PlaySound(std::string_view soundName);
  void PlaySound(std::string_view soundName, float delay);
  void StopSound(std::string_view soundName);
  void VibrateWithAmountAs(int amount);

  // ---- adverts and analytics ----
  void StartLevel() { Hooks().StartLevel(); }
  void WinLevel(bool toShowAds) { Hooks().WinLevel(toShowAds); }
  void LevelFail() { Hooks().LevelFail(); }
  void ShowInterstitial() { Hooks().ShowInterstitial(); }
  void NextLevel() { Hooks().NextLevel(); }
  void SkipLevel() { Hooks().SkipLevel(); }
  void GetKey(std::function<void()> onReward) { Hooks().GetKey(std::move(onReward)); }
  void GetCoinsShopRV(std::function<void()> onReward) { Hooks().GetCoinsShopRV(std::move(onReward)); }
  // A rewarded button of a panel: the video when one is ready; on success `eventName` (when not
  // empty) and the RV event (unless `sendRVEvent` is false) are sent, then `onReward` runs.
  // False when no video was ready.
  bool RewardedButton(std::string_view eventName, std::function<void()> onReward, bool sendRVEvent = true) {
    return Hooks().RewardedButton(eventName, sendRVEvent, std::move(onReward));
  }
  bool HasRewardedAds() { return Hooks().HasRewardedAds(); }
  void CheckRewardedAds() { Hooks().CheckRewardedAds(); }
  void RegisterRewardedAds() { Hooks().RegisterRewardedAds(); }
  void UnregisterRewardedAds() { Hooks().UnregisterRewardedAds(); }
  void SendInterstitialEventSnap() { Hooks().SendInterstitialEventSnap(); }
  void SendRVEventSnap() { Hooks().SendRVEventSnap(); }

  // ---- settings panel ----
  void SettingsButtonClick();
  void AudioButtonClick();
  void SFXButtonClick();
  void VibrationButtonClick();
  void ManageSettingsPanel();

  // ---- Snap login incentive ----
  void ShowSnapLogin();
  void SnapIncentiveCrossButton();
  void StartIncentivizedLogin();
  void CompleteIncentivizedLogin();
  void NormalLogin();
  bool IsLoginThroughIncentive();
  void RewardIncentiveCash();
  void FirstTimeBitmojiLoaded();
  void BitmojiLoadedPanelContinueButton();

  // ---- other buttons ----
  void InternetRetryButton() { CheckInternet(); }
  void RateUsButton();
  void RateUsCrossButton();

  // ---- loading sequence ----
  void StartLoadingFunctionality(bool toStartLevel);
  void SplashState();

  // ---- economy (the coin, point, league and unlock queries) ----
  Economy& GetEconomy() { return Econ(); }
  int32_t GetCoins() { return Econ().GetCoins(); }
  int32_t GetPoints() { return Econ().GetPoints(); }
  Leagues GetLeague() { return Econ().GetLeague(); }
  int32_t GetCurrentLevel() { return Hooks().GetCurrentLevel(); }
  // Writes the coin and points balances into every text that shows them.
  void RefreshCoinsTexts();
  GroundMaterialController& groundMaterialController();

  // The connectivity check: internetPanel shows exactly while the device has no network.
  void CheckInternet();

  // ---- lifecycle ----
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // SoundOut: what SoundRules reaches (the surviving audio manager).
  void Play(std::string_view name) override;
  void Stop(std::string_view name) override;
  void StopAll() override;
  void Vibrate(int milliseconds) override;

 private:
  SoundRules& Rules();
  PublisherHooks& Hooks();
  Economy& Econ();
  SnapIncentive* Snap();
  void Apply(FlowStep step);
  Object* PanelObject(PanelId id) const;
  void ManagePanels();
  MatchmakingPanelBase* MatchmakingPanelScript(Object* panel) const;
  MiniGameDirector* RoundTwoDirector(GameType t) const;
  void ReloadGameScene();
  void ShowIncentiveCoins();

  Task StartupCr();
  Task MatchmakingCr();
  Task MatchmakingCountdownCr();
  Task MatchmakingCountdownRoundTwoCr();
  Task RoundTwoStartCr();
  Task ContinueButtonCr();
  Task LoadingCr(bool toStartLevel);

  Transient<std::unique_ptr<SoundRules>> rules_;
  Transient<std::unique_ptr<PublisherHooks>> hooks_;
  Transient<std::unique_ptr<Economy>> economy_;
  Transient<std::unique_ptr<GroundMaterialController>> ground_;
  Transient<std::unique_ptr<SnapIncentive>> snap_;
  bool playPressed_ = false;
  bool countdownStarted_ = false;
  bool roundTwoStarted_ = false;
  bool roundTwoCountdownStarted_ = false;
  bool continueNewPressed_ = false;  // the round-two result's continue (to the reward scene)
  bool continuePressed_ = false;     // the power-up panel's continue (to the chest or the reload)
  bool powerupPanelShown_ = false;
  bool reloading_ = false;
  RepeatHandle internetRepeat_;
};

}  // namespace sb::game
