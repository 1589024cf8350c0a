/*
 * Runs a match from the main menu to the scene reload: it switches panels, starts the arena or
 * mini-game, and passes sound, settings, login and coin requests to helpers made on first use. The
 * timed stretches are coroutines, and one-shot flags keep a repeated press from starting a second
 * run. Other components reach it through Instance(), which OnCreate sets. Startup picks
 * levelNumber and the round-two choice sets currentGame; later lookups go through these two.
 * Objects the scene lacks come back as null and are mostly skipped, so the flow goes on without
 * them.
 */
#include "game/shell/game_manager.h"

#include "engine/core/core.h"
#include "game/services/services.h"
#include "game/shell/device_link.h"
#include "game/shell/toss_coin.h"
#include "game/shell/widgets.h"

namespace sb::game {
namespace {
// Set by the first director's OnCreate and cleared when that same director is destroyed. Outside
// that span Instance() returns null.
Ref<GameManager> g_instance;
constexpr int kGameSceneIndex = 1;
// Takes the reference itself, not a copy, so a manager found once is kept in the caller's member.
AudioManager* ResolveAudio(Ref<AudioManager>& ref) {
  if (!ref) ref = AudioManager::instance();
  return ref.Get();
}
}  // namespace

// Members not assigned here take their defaults, so a new scene reference must be added by hand.
// The one-shot flags, levels and the owned helpers are left out on purpose of that rule: OnCreate
// refills levels, and the sound rules hold callbacks bound to one particular director.
GameManager::GameManager(const GameManager& o) : ComponentOf<GameManager>(o), SoundOut(o) {
  // A copied director is a fresh director: scene references are copied, the match state is not.
  startPanel = o.startPanel; tutorialPanel = o.tutorialPanel; matchmakingPanel = o.matchmakingPanel;
  matchmakingPanelRoundTwo = o.matchmakingPanelRoundTwo; roundSelectionPanel = o.roundSelectionPanel;
  rateUsPanel = o.rateUsPanel; inGamePanel = o.inGamePanel; inGamePanelRoundTwo = o.inGamePanelRoundTwo;
  levelCompletePanel = o.levelCompletePanel; levelCompletePanelRoundTwo = o.levelCompletePanelRoundTwo;
  levelCompletePanelCircleOfImmunity = o.levelCompletePanelCircleOfImmunity; chestPanel = o.chestPanel;
  rewardPanel = o.rewardPanel; levelFailedPanel = o.levelFailedPanel; internetPanel = o.internetPanel; powerupPanel = o.powerupPanel;
  loadingPanel = o.loadingPanel; settingsPanelGO = o.settingsPanelGO; snapIncentive = o.snapIncentive;
  bitmojiLoadedPanel = o.bitmojiLoadedPanel; joystickGO = o.joystickGO; dynamicJoystick = o.dynamicJoystick;
  dynamicJoystickRoundTwo = o.dynamicJoystickRoundTwo; levelsGO = o.levelsGO; fallwickGO = o.fallwickGO;
  // roundTwoGOList and roundTwoDirectors are read with the same index, from RoundTwoIndexOf, so
  // their entries must stay in the same order.
  roundTwoGOList = o.roundTwoGOList; roundTwoDirectors = o.roundTwoDirectors; freeGiftGO = o.freeGiftGO;
  nameField = o.nameField; exchange = o.exchange; bombedColor = o.bombedColor; safeColor = o.safeColor;
  hatPosCharNew = o.hatPosCharNew; hatPosAvatar = o.hatPosAvatar; bombPosAvatar = o.bombPosAvatar;
  bombAnglesAvatar = o.bombAnglesAvatar; bombScaleAvatar = o.bombScaleAvatar; hatShopActive = o.hatShopActive;
  waterExplosionFx = o.waterExplosionFx; explosionFx = o.explosionFx; playerStateChengeFx = o.playerStateChengeFx;
  playerSizeUpEffectParticles = o.playerSizeUpEffectParticles; keyParticlesPrefab = o.keyParticlesPrefab;
  punchAvatarPrefab = o.punchAvatarPrefab; powerupPrefabs = o.powerupPrefabs; navMeshSurface = o.navMeshSurface;
  avatarHolder = o.avatarHolder; hatManager = o.hatManager; audioManager = o.audioManager; spc = o.spc;
  coinsTexts = o.coinsTexts; pointsTexts = o.pointsTexts; countdownTextMatchmaking = o.countdownTextMatchmaking;
  countdownTextMatchmakingRoundTwo = o.countdownTextMatchmakingRoundTwo; countdownDelay = o.countdownDelay;
  incentiveReward = o.incentiveReward; bitmojiLoadingScene = o.bitmojiLoadingScene; BitmojiGO = o.BitmojiGO;
  applicationId = o.applicationId;
}

GameManager* GameManager::Instance() { return g_instance.Get(); }

// ---- owned helpers, made on first use so they see the store and engine of the running scene ----

SoundRules& GameManager::Rules() {
  if (!rules_.value) {
    rules_.value = std::make_unique<SoundRules>(*this);
    // Both callbacks capture this director. spc is read when the callback runs, so a settings
    // panel found after the rules were made is still refreshed.
    rules_.value->afterEffect = [this] { CheckInternet(); };
    rules_.value->refreshButtons = [this] { if (spc) spc->RefreshButtons(); };
  }
  return *rules_.value;
}

PublisherHooks& GameManager::Hooks() {
  if (!hooks_.value) hooks_.value = std::make_unique<PublisherHooks>();
  return *hooks_.value;
}

Economy& GameManager::Econ() {
  if (!economy_.value) economy_.value = std::make_unique<Economy>();
  return *economy_.value;
}

GroundMaterialController& GameManager::groundMaterialController() {
  // Uses the engine's own random generator rather than a separate one, so its draws come from the
  // same sequence as the arena pick.
  if (!ground_.value) ground_.value = std::make_unique<GroundMaterialController>(Obj().GetEngine().Rand());
  return *ground_.value;
}

SnapIncentive* GameManager::Snap() {
  if (!audioManager) audioManager = AudioManager::instance();
  // The helper is built on a reference to the audio manager, so without one there is no helper.
  // Callers must be ready for null.
  if (!audioManager) return nullptr;
  if (!snap_.value) snap_.value = std::make_unique<SnapIncentive>(*audioManager.Get(), Econ());
  return snap_.value.get();
}

// ---- lifecycle ----

void GameManager::OnCreate() {
  // The first director wins. A second one does not replace it while the first is alive.
  if (!g_instance) g_instance = this;
  tapped = false;
  // Rebuilds the arena list from the children of levelsGO, in child order, and hides them.
  // StartupCr later shows the one it draws, and levelNumber is an index into this list.
  levels.clear();
  if (levelsGO)
    for (Object* child : levelsGO->Children()) {
      levels.push_back(child);
      child->SetActive(false);
    }
  if (!audioManager) {
    // The tagged object is tried first, and the shared instance fills in when the tag or the
    // component is missing.
    if (Object* am = Obj().GetEngine().FindWithTag("AudioManager")) audioManager = am->Get<AudioManager>();
    if (!audioManager) audioManager = AudioManager::instance();
  }
  CheckInternet();
}

void GameManager::Start() { StartTask(StartupCr()); }

void GameManager::Update() { Rules().RunPendingEffects(); }

void GameManager::OnDestroy() {
  // Tests for itself first, so destroying a spare director leaves the registered one in place.
  if (g_instance.Get() == this) g_instance.Reset();
}

// Runs in numbered steps up to the wait of four frame times, then starts the music and the login
// follow-ups. At 60 frames a second that wait is about 0.067 s.
Task GameManager::StartupCr() {
  // 1. the main menu and nothing else
  CheckInternet();
  if (Object* toss = TossGO()) toss->SetActive(false);
  ManagePanels();
  ManageSettingsPanel();
  // 2. the tutorial hint for first-time players
  PanelActive(tutorialPanel.Get(), !Econ().GetProfile().GetTutorialDone());
  tapped = false;
  RefreshCoinsTexts();
  // 3. this match's arena
  levelNumber = levels.empty() ? 0 : Obj().GetEngine().Rand().Range(0, int(levels.size()));
  // With no arenas levelNumber is 0, this loop does nothing and GetCurrentLevelManager returns
  // null.
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i]) levels[i]->SetActive(int(i) == levelNumber);
  // 4.
  PanelActive(joystickGO.Get(), false);
  // The confetti is found through the current arena's camera, so this must come after levelNumber
  // is drawn.
  PanelActive(GetConfettiGO(), false);
  PanelActive(freeGiftGO.Get(), false);
  // 5. four frame times
  co_await Wait{4.0f * GameTime().deltaTime};
  // 6. the menu music and the connectivity check for the life of the scene
  StopAll();
  // StopAll comes first, so a track that is still playing does not run on under the menu music.
  PlaySound(sounds::BackgroundMusic1);
  // The internet panel follows the connection through this repeat, even when no button or sound
  // triggers a check.
  internetRepeat_ = Repeat(2.0f, [this] { CheckInternet(); }, 2.0f);
  PanelActive(fallwickGO.Get(), false);
  // 7, 8. the Snap login follow-ups carried across the reload
  if (SnapIncentive* snap = Snap()) {
    SnapIncentive::Startup s = snap->StartupSteps();
    if (s.showSnapLogin) PanelActive(snapIncentive.Get(), true);
    // Shows the reward and refreshes the texts without paying. RewardIncentiveCash here would add
    // the coins a second time.
    if (s.paidIncentive) ShowIncentiveCoins();  // the 500 coins were paid by StartupSteps
    // Comes last because it hides the start panel and the arenas that the steps above have set up.
    if (s.firstTimeBitmojiLoaded) FirstTimeBitmojiLoaded();
  }
}

// ---- panels ----

Object* GameManager::PanelObject(PanelId id) const {
  // The link between the ids in the flow tables and this director's references. A new PanelId
  // needs a case here, or its switches fall through to null and do nothing.
  switch (id) {
    case PanelId::startPanel: return startPanel.Get();
    case PanelId::tutorialPanel: return tutorialPanel.Get();
    case PanelId::matchmakingPanel: return matchmakingPanel.Get();
    case PanelId::matchmakingPanelRoundTwo: return matchmakingPanelRoundTwo.Get();
    case PanelId::roundSelectionPanel: return roundSelectionPanel.Get();
    case PanelId::rateUsPanel: return rateUsPanel.Get();
    case PanelId::inGamePanel: return inGamePanel.Get();
    case PanelId::inGamePanelRoundTwo: return inGamePanelRoundTwo.Get();
    case PanelId::levelCompletePanel: return levelCompletePanel.Get();
    case PanelId::levelCompletePanelRoundTwo: return levelCompletePanelRoundTwo.Get();
    case PanelId::levelCompletePanelCircleOfImmunity: return levelCompletePanelCircleOfImmunity.Get();
    case PanelId::chestPanel: return chestPanel.Get();
    case PanelId::rewardPanel: return rewardPanel.Get();
    case PanelId::powerupPanel: return powerupPanel.Get();
    case PanelId::levelFailedPanel: return levelFailedPanel.Get();
    case PanelId::internetPanel: return internetPanel.Get();
    case PanelId::loadingPanel: return loadingPanel.Get();
    case PanelId::settingsPanelGO: return settingsPanelGO.Get();
    case PanelId::snapIncentive: return snapIncentive.Get();
    case PanelId::bitmojiLoadedPanel: return bitmojiLoadedPanel.Get();
    case PanelId::joystickGO: return joystickGO.Get();
    case PanelId::dynamicJoystick: return dynamicJoystick.Get();
    case PanelId::dynamicJoystickRoundTwo: return dynamicJoystickRoundTwo.Get();
    case PanelId::levelsGO: return levelsGO.Get();
    case PanelId::fallwickGO: return fallwickGO.Get();
    // The toss object belongs to the arena, not to this director, so the answer changes with
    // levelNumber.
    case PanelId::tossGO: return TossGO();
    case PanelId::Count: break;
  }
  return nullptr;
}

// Applies the switches in table order. A missing object is passed over and the rest of the step
// still runs.
void GameManager::Apply(FlowStep step) {
  for (const PanelSwitch& s : FlowPanels(step)) PanelActive(PanelObject(s.id), s.on);
}

// Accepts null, so callers can pass a lookup's result straight in.
void GameManager::PanelActive(Object* p, bool b) {
  if (p) p->SetActive(b);
}

void GameManager::ManagePanels() {
  Apply(FlowStep::ManagePanels);
  CheckInternet();
}

// Sets the panel to the opposite of the network state. Repeating it is harmless, which is why so
// many paths call it.
void GameManager::CheckInternet() { PanelActive(internetPanel.Get(), !device::NetworkReachable()); }

// Gives null for a missing panel or a panel without the script. The waits below read that as
// ready.
MatchmakingPanelBase* GameManager::MatchmakingPanelScript(Object* panel) const {
  return panel ? panel->GetInChildren<MatchmakingPanelBase>(true) : nullptr;
}

// ---- tap to play and the road to round one ----

void GameManager::TapToPlayButton() {
  if (playPressed_) return;  // one matchmaking sequence per match
  // No method here clears this flag, so later taps on the same director are ignored.
  playPressed_ = true;
  VibrateWithAmountAs(kButtonVibration);
  Profile profile = Econ().GetProfile();
  // Stores the league held at the tap, before this match can change it.
  profile.SetLastLeague(Econ().GetLeague());
  if (Object* toss = TossGO()) toss->SetActive(true);
  // The toss object is switched on before its script is told to start.
  if (TossCoinScript* tcs = GetTossCoinScript()) tcs->startToss = true;
  // The first-time hint belongs to the main menu: it goes with the first tap, not over the match.
  PanelActive(tutorialPanel.Get(), false);
  StartTask(MatchmakingCr());
  if (nameField) profile.SetNameField(widgets::GetFieldText(nameField.Get()));
  if (RoundOneDirector* lm = GetCurrentLevelManager()) lm->DestroyLobbyBitmoji();
}

// Carries the match from the tap to round one: toss, matchmaking panel, 4 s, then play. With the
// panel ready 2.5 s after it is shown, play starts about 6.5 s after the panel appears.
Task GameManager::MatchmakingCr() {
  Apply(FlowStep::MatchmakingToss);
  // The script is looked up again at each check, and a missing one counts as landed, so an arena
  // without a toss cannot hold the match up.
  co_await WaitUntil{[this] {
    TossCoinScript* t = GetTossCoinScript();
    return !t || t->startGame;
  }};
  tapped = true;
  Apply(FlowStep::MatchmakingShown);
  co_await WaitUntil{[this] {
    MatchmakingPanelBase* mm = MatchmakingPanelScript(matchmakingPanel.Get());
    return !mm || mm->loaded;
  }};
  // Runs beside MatchmakingCountdownCr, which changes the panel's look but does not release play.
  // The two are kept in step by their timings alone.
  co_await Wait{4.0f};
  gameStarted = true;
  PlaySound(sounds::BackgroundMusic2);
  Apply(FlowStep::RoundOneStarted);
  if (RoundOneDirector* lm = GetCurrentLevelManager()) {
    // The in-game panel is already up when the arena's timer, bomb and power-ups start.
    // BringPowerup is called twice to ask for two.
    lm->StartTime();
    lm->BringBomb();
    lm->BringPowerup();
    lm->BringPowerup();
  }
  StartLevel();
}

void GameManager::MatchmakingCountdown() {
  // A second call during the same match would play the countdown sound and swap the panel again.
  if (countdownStarted_) return;
  countdownStarted_ = true;
  StartTask(MatchmakingCountdownCr());
}

Task GameManager::MatchmakingCountdownCr() {
  PlaySound(sounds::Countdown);
  PanelActive(countdownTextMatchmaking.Get(), false);
  co_await Wait{countdownDelay};
  if (MatchmakingPanelBase* mm = MatchmakingPanelScript(matchmakingPanel.Get())) mm->SwapToCountdown();
}

// ---- round two ----

void GameManager::StartFallDisplay() { Apply(FlowStep::StartFallDisplay); }

void GameManager::BeginRoundSelection() {
  Apply(FlowStep::BeginRoundSelection);
  // The wheel starts itself when its panel shows (with its own first wait of 0.5 s).
}

// Settles which game is played, stores it in currentGame and returns its root. The countdown and
// start coroutines find their director through currentGame, so this must run before them.
Object* GameManager::SetRandomRound(GameType selectedType) {
  RoundTwoChoice c = ChooseRoundTwo(selectedType);
  // A game whose root holds no director would leave an empty arena: punch-all plays instead.
  if (c.currentGame != GameType::punchall && !RoundTwoDirector(c.currentGame)) {
    LogWarn("GameManager", "round two: ", GameTypeName(c.currentGame), " has no director; punch-all starts instead");
    c = ChooseRoundTwo(GameType::punchall);
  }
  currentGame = c.currentGame;
  // The cast turns a negative index into a huge one, so this single test covers both ends. The
  // caller accepts the null that follows.
  if (size_t(c.index) < roundTwoGOList.size()) return roundTwoGOList[size_t(c.index)].Get();
  return nullptr;
}

Object* GameManager::GetroundTwoGO() const {
  size_t i = size_t(RoundTwoIndexOf(currentGame));
  return i < roundTwoGOList.size() ? roundTwoGOList[i].Get() : nullptr;
}

// Returns null both for an index past the list and for an empty slot. SetRandomRound uses that to
// fall back to punch-all.
MiniGameDirector* GameManager::RoundTwoDirector(GameType t) const {
  size_t i = size_t(RoundTwoIndexOf(t));
  return i < roundTwoDirectors.size() ? roundTwoDirectors[i].Get() : nullptr;
}

void GameManager::StartRoundTwo(GameType selectedType) {
  if (roundTwoStarted_) return;  // the wheel picks once per match
  roundTwoStarted_ = true;
  // The chosen root comes on first, then the table hides the wheel and shows the second
  // matchmaking panel.
  PanelActive(SetRandomRound(selectedType), true);
  Apply(FlowStep::StartRoundTwo);
}

void GameManager::MatchmakingCountdownRoundTwo() {
  if (roundTwoCountdownStarted_) return;
  roundTwoCountdownStarted_ = true;
  StartTask(MatchmakingCountdownRoundTwoCr());
}

// Unlike round one, play hangs on this countdown: RoundTwoStartCr is started from here and nowhere
// else in this code.
Task GameManager::MatchmakingCountdownRoundTwoCr() {
  PlaySound(sounds::Countdown);
  PanelActive(countdownTextMatchmakingRoundTwo.Get(), false);
  co_await Wait{countdownDelay};
  StartTask(RoundTwoStartCr());
  // Marked before play is released, so the failed panel already knows the round when the player
  // loses.
  if (levelFailedPanel)
    if (auto* lf = levelFailedPanel->GetInChildren<LevelFailedPanelBase>(true)) lf->roundTwo = true;
  if (MatchmakingPanelBase* mm = MatchmakingPanelScript(matchmakingPanelRoundTwo.Get())) mm->SwapToCountdown();
  if (MiniGameDirector* d = RoundTwoDirector(currentGame)) d->RoundTwoCountdown();
}

// Waits for the panel, then 4 s more. If the panel was ready when the countdown swapped in, play
// starts 4 s after the swap.
Task GameManager::RoundTwoStartCr() {
  co_await WaitUntil{[this] {
    MatchmakingPanelBase* mm = MatchmakingPanelScript(matchmakingPanelRoundTwo.Get());
    return !mm || mm->loaded;
  }};
  co_await Wait{4.0f};
  if (MiniGameDirector* d = RoundTwoDirector(currentGame)) {
    // The game gets its start hook before startGame turns true, so what it brings on is there when
    // play opens.
    d->RoundTwoStarts();
    d->startGame = true;
  }
  PlaySound(sounds::BackgroundMusic3);
  Apply(FlowStep::RoundTwoStarted);
}

// ---- continue paths ----

void GameManager::ContinueNewButton() {
  // The flag covers both ways in, the button and the delayed call from ContinueAfterClaimCr.
  // Whichever comes first counts.
  if (continueNewPressed_) return;
  continueNewPressed_ = true;
  // The button is found by name, so renaming "Continue" in the scene would leave it pressable. The
  // flag above would still block a second run.
  if (levelCompletePanelRoundTwo) widgets::SetInteractable(levelCompletePanelRoundTwo->FindDeep("Continue"), false);
  RefreshCoinsTexts();
  Apply(FlowStep::ContinueNewButton);
}

// Returns at once and presses continue after waitTime seconds. If the player has pressed it by
// then, the delayed call does nothing.
void GameManager::ContinueAfterClaimCr(float waitTime) {
  Invoke(waitTime, [this] { ContinueNewButton(); });
}

void GameManager::ShowPowerupPanel() {
  // Also refused once a reload has been asked for, so the panel does not open over a scene that is
  // about to go.
  if (powerupPanelShown_ || reloading_) return;
  powerupPanelShown_ = true;
  Apply(FlowStep::ShowPowerupPanel);
}

void GameManager::ContinueButton() {
  if (continuePressed_) return;
  continuePressed_ = true;
  if (levelCompletePanel) widgets::SetInteractable(levelCompletePanel->FindDeep("Continue"), false);
  StartTask(ContinueButtonCr());
}

// Ends in one of two ways: with the arena's key the chest panel opens and the scene stays,
// otherwise the scene reloads. An arena without a director counts as having no key.
Task GameManager::ContinueButtonCr() {
  co_await NextFrame();
  RefreshCoinsTexts();
  PanelActive(inGamePanel.Get(), false);
  PanelActive(inGamePanelRoundTwo.Get(), false);
  RoundOneDirector* lm = GetCurrentLevelManager();
  if (lm && lm->hasKey) {
    Apply(FlowStep::ContinueButtonWithKey);
  } else {
    // Called before the reload, since this director belongs to the scene being replaced.
    CheckRewardedAds();
    ReloadGameScene();
  }
}

void GameManager::RetryButton() {
  // Tests reloading_, which ReloadGameScene sets, so retry, the chest's refusal and the power-up
  // panel share one guard. Retry skips the rewarded-ads check that the other two reload paths
  // make.
  if (reloading_) return;
  VibrateWithAmountAs(kButtonVibration);
  PanelActive(inGamePanel.Get(), false);
  ReloadGameScene();
}

void GameManager::ChestPanelNoThanks() {
  if (reloading_) return;
  CheckRewardedAds();
  ReloadGameScene();
}

void GameManager::ReloadGameScene() {
  // Set before the load is requested, so presses that arrive while it is pending are ignored.
  reloading_ = true;
  Obj().GetEngine().LoadScene(kGameSceneIndex);
}

void GameManager::FirstGameCompleted() {
  if (SnapIncentive* snap = Snap()) snap->FirstGameCompleted();
}

// ---- lookups ----

RoundOneDirector* GameManager::GetCurrentLevelManager() const {
  // The player, toss and confetti lookups all pass through this check. It covers an index outside
  // the list and an arena that is gone, and they return null in both cases.
  if (levelNumber < 0 || size_t(levelNumber) >= levels.size() || !levels[size_t(levelNumber)]) return nullptr;
  Object* arena = levels[size_t(levelNumber)].Get();
  return arena->GetInChildren<RoundOneDirector>(true);
}

Object* GameManager::GetCurrentPlayerController() const {
  RoundOneDirector* lm = GetCurrentLevelManager();
  return lm ? lm->playerObj.Get() : nullptr;
}

Object* GameManager::TossGO() const {
  RoundOneDirector* lm = GetCurrentLevelManager();
  return lm ? lm->tossGO.Get() : nullptr;
}

TossCoinScript* GameManager::GetTossCoinScript() const {
  Object* toss = TossGO();
  return toss ? toss->GetInChildren<TossCoinScript>(true) : nullptr;
}

Object* GameManager::GetConfettiGO() const {
  RoundOneDirector* lm = GetCurrentLevelManager();
  // Relies on the win confetti being the camera's first child. Putting another object before it
  // would switch the wrong one.
  return lm && lm->levelCam ? lm->levelCam->Child(0) : nullptr;
}

// Clones the water effect but takes its rotation from explosionFx, or no rotation when that is
// unset. Without the water effect nothing appears.
void GameManager::BringExplosion(Vec3 pos, Vec3 scale) {
  if (!waterExplosionFx) return;
  Quat rot = explosionFx ? explosionFx->Rotation() : Quat::Identity();
  Object* fx = Obj().GetEngine().CloneAt(waterExplosionFx.Get(), pos, rot);
  if (fx) fx->SetLocalScale(scale);
}

// ---- sound and vibration ----

void GameManager::PlaySound(std::string_view soundName) { Rules().PlaySound(soundName); }

void GameManager::PlaySound(std::string_view soundName, float delay) {
  // Copies the name because the view may point at text that is gone when the delay ends.
  std::string name(soundName);
  Invoke(delay, [this, name] { PlaySound(name); });
}

void GameManager::StopSound(std::string_view soundName) { Rules().StopSound(soundName); }
void GameManager::VibrateWithAmountAs(int amount) { Rules().VibrateWithAmountAs(amount); }


// Play, Stop, StopAll and Vibrate go straight to the audio manager. Game code should call
// PlaySound, StopSound or VibrateWithAmountAs, which pass through the sound rules first.
void GameManager::Play(std::string_view name) {
  if (AudioManager* am = ResolveAudio(audioManager)) am->Play(name);
}
void GameManager::Stop(std::string_view name) {
  if (AudioManager* am = ResolveAudio(audioManager)) am->Stop(name);
}
void GameManager::StopAll() {
  if (AudioManager* am = ResolveAudio(audioManager)) am->StopAll();
}
void GameManager::Vibrate(int milliseconds) {
  // With no audio manager the vibration is written to the trace instead, so the request still
  // leaves a record.
  if (AudioManager* am = ResolveAudio(audioManager)) am->Vibrate(milliseconds);
  else TraceEvent("vibrate").Int("ms", milliseconds).Emit();
}

// ---- settings ----

void GameManager::ManageSettingsPanel() {
  if (settingsPanelGO) {
    // The settings script must sit on the first child of settingsPanelGO. It is picked up before
    // LoadSettings, whose rules can call back to refresh its buttons.
    if (Object* first = settingsPanelGO->Child(0)) spc = first->Get<SettingsPanelBase>();
    settingsPanelGO->SetActive(false);
  }
  Rules().LoadSettings();
  CheckInternet();
}

void GameManager::SettingsButtonClick() {
  VibrateWithAmountAs(kButtonVibration);
  PanelActive(settingsPanelGO.Get(), true);
}

void GameManager::AudioButtonClick() { Rules().AudioButtonClick(); }
void GameManager::SFXButtonClick() { Rules().SFXButtonClick(); }
void GameManager::VibrationButtonClick() { Rules().VibrationButtonClick(); }

// ---- Snap login incentive ----

void GameManager::ShowSnapLogin() {
  SnapIncentive* snap = Snap();
  // Sets the panel either way: it is hidden when there is no helper or the helper says no.
  PanelActive(snapIncentive.Get(), snap && snap->ShowSnapLogin());
}

void GameManager::SnapIncentiveCrossButton() {
  VibrateWithAmountAs(kButtonVibration);
  PanelActive(snapIncentive.Get(), false);
}

void GameManager::StartIncentivizedLogin() {
  if (SnapIncentive* snap = Snap()) snap->StartIncentivizedLogin();
}
void GameManager::CompleteIncentivizedLogin() {
  if (SnapIncentive* snap = Snap()) snap->CompleteIncentivizedLogin();
}
void GameManager::NormalLogin() {
  if (SnapIncentive* snap = Snap()) snap->NormalLogin();
}
bool GameManager::IsLoginThroughIncentive() {
  SnapIncentive* snap = Snap();
  return snap && snap->IsLoginThroughIncentive();
}

void GameManager::RewardIncentiveCash() {
  // One of the two branches pays, never both. The second covers a scene without an audio manager,
  // where Snap() gives null.
  if (SnapIncentive* snap = Snap()) snap->RewardIncentiveCash();
  else Econ().IncreaseTotalCoinsBy(payments::kSnapIncentiveCoins);
  ShowIncentiveCoins();
}

void GameManager::ShowIncentiveCoins() {
  PanelActive(incentiveReward.Get(), true);
  RefreshCoinsTexts();
}

void GameManager::FirstTimeBitmojiLoaded() {
  PanelActive(levelsGO.Get(), false);
  PanelActive(startPanel.Get(), false);
  // The clone is kept so that the continue button can reach its script or remove it.
  if (bitmojiLoadingScene) bitmojiLoadingScene_Internal = Obj().GetEngine().Clone(bitmojiLoadingScene.Get());
}

void GameManager::BitmojiLoadedPanelContinueButton() {
  VibrateWithAmountAs(kButtonVibration);
  // When the welcome scene has its own script, that script handles the rest. Otherwise the code
  // below undoes FirstTimeBitmojiLoaded: the clone goes, and the arenas and start panel return.
  if (auto* welcome = bitmojiLoadingScene_Internal ? bitmojiLoadingScene_Internal->GetInChildren<WelcomeSceneBase>(true) : nullptr) {
    welcome->ContinueBtn();
    return;
  }
  if (bitmojiLoadingScene_Internal) Obj().GetEngine().Destroy(bitmojiLoadingScene_Internal.Get());
  PanelActive(bitmojiLoadedPanel.Get(), false);
  PanelActive(levelsGO.Get(), true);
  PanelActive(startPanel.Get(), true);
}

// ---- other buttons ----

void GameManager::RateUsButton() {
  std::string link = "market://details?id={0}";
  // Replaces the three characters of the placeholder with the application id. The placeholder must
  // stay in the text above, since the result of find is used directly.
  link.replace(link.find("{0}"), 3, applicationId);
  device::OpenLink(link);
}

void GameManager::RateUsCrossButton() { PanelActive(rateUsPanel.Get(), false); }

// ---- loading sequence ----

void GameManager::StartLoadingFunctionality(bool toStartLevel) { StartTask(LoadingCr(toStartLevel)); }

void GameManager::SplashState() {
  GameApplication& app = GameApplication::Instance();
  if (app.IsLoaded() && app.HasUnplayedLevel()) {
    RegisterRewardedAds();
    app.StartLevel();
  }
  // Passing false lets the loading panel run its course without starting a match, so the player
  // stays on the menu.
  StartLoadingFunctionality(false);
}

Task GameManager::LoadingCr(bool toStartLevel) {
  PanelActive(loadingPanel.Get(), true);
  // The loading panel stays up until the application reports loaded. There is no time limit.
  co_await WaitUntil{[] { return GameApplication::Instance().IsLoaded(); }};
  RegisterRewardedAds();
  GameApplication::Instance().StartLevel();
  PanelActive(loadingPanel.Get(), false);
  // Gives the hidden loading panel a frame to disappear before the match begins.
  co_await NextFrame();
  if (toStartLevel) {
    if (size_t(levelNumber) < levels.size() && levels[size_t(levelNumber)]) levels[size_t(levelNumber)]->SetActive(true);
    // Takes the same path as a real tap, so the play flag also stops a second start from here.
    TapToPlayButton();
    Econ().GetProfile().SetToLoadStartPanel(0);
  }
}

// ---- economy ----

void GameManager::RefreshCoinsTexts() {
  // The texts do not follow the balance by themselves, so code that changes coins or points has to
  // call this afterwards. Each number is converted once and written to every text in its list.
  std::string coins = std::to_string(Econ().GetCoins());
  std::string points = std::to_string(Econ().GetPoints());
  for (ObjRef& t : coinsTexts) widgets::SetText(t.Get(), coins);
  for (ObjRef& t : pointsTexts) widgets::SetText(t.Get(), points);
}

}  // namespace sb::game
