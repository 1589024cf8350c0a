/*
 * Runs a round-one fighter from its start to its elimination, with isAi choosing between bot and
 * player behaviour. Start launches waiting tasks and repeating checks, Update steers once the game
 * has started, and LateUpdate then fits the animation to the carried bomb. Status changes go
 * through SetThisBomber, and CheckSafe carries them into the level manager's lists, from which
 * bots draw targets. Water, fountains and hazards lead to CreditAndLeave for a bot and to
 * GameLostCr for the player. Those routes share eliminated_ and lossStarted_, so the first to set
 * its flag shuts out the others.
 */
#include "game/arena/player_controller.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/arena/level_manager.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/steering.h"
#include "game/shell/game_manager.h"
#include "game/shell/toss_coin.h"
#include "game/ui/in_game_panel.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

GameManager* PlayerController::Gm() const { return GameManager::Instance(); }

void PlayerController::SetTimeScale(float s) const {
  if (levelManager) levelManager->SetRoundTimeScale(s);
  else Obj().GetEngine().SetTimeScale(s);
}

// ---- creation and start ----

void PlayerController::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
  SetTimeScale(1);
}

void PlayerController::Start() {
  Random& rnd = Obj().GetEngine().Rand();
  if (isAi) {
    LoadRandomAvatar();
    StartTask(WalkingSoundCr());
  }
  lastTouch.Reset();
  if (levelManager) levelManager->hasKey = false;
  megaPunch = weaponAttack = false;
  SetTimeScale(1);
  resetBool = false;
  startPos = Obj().Position();
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  if (isAi) {
    if (!nav) nav = Get<NavAgent>();
  } else {
    StartTask(CoinTossWaitCr());
  }
  StartTask(RunWaitCr());
  Repeat(1.0f, [this] { CheckSafe(); });
  if (isAi) {
    // Each bot draws its own period, which spreads the re-thinking over different frames.
    rethinkSeconds = rnd.Range(4.0f, 8.5f);
    Repeat(rethinkSeconds, [this] { CheckIfSafeOrBombed(); });
  } else {
    Repeat(3.0f, [this] { DistanceCheck(); });
    BitmojiL();
    StartTask(WalkingSoundCr());
  }
  // About one bot in ten starts a step larger, and a fifth of those take another: roughly 8% get
  // one extra step and 2% get two.
  if (isAi && rnd.Range(0.0f, 1.0f) <= 0.1f) {
    IncreaseSize();
    if (rnd.Range(0.0f, 1.0f) <= 0.2f) IncreaseSize();
  }
  // Each fighter, player or bot, takes this step, which adds size and punch force but no speed.
  // The argument only selects the overload; its value is ignored.
  IncreaseSize(true);
  GameManager* gm = Gm();
  if (gm && !gm->hatShopActive && hatGO && hatGO->ActiveSelf()) hatGO->SetActive(false);
}

// Gives the player its first status from the coin: red means bombed. Without a toss script the
// wait ends at once and the player starts safe.
Task PlayerController::CoinTossWaitCr() {
  co_await WaitUntil{[this] {
    GameManager* gm = Gm();
    TossCoinScript* t = gm ? gm->GetTossCoinScript() : nullptr;
    return !t || t->startGame;
  }};
  if (levelManager) levelManager->hasKey = false;
  GameManager* gm = Gm();
  TossCoinScript* t = gm ? gm->GetTossCoinScript() : nullptr;
  bool red = t && t->landingClr == TossCoinScript::Clr::red;
  SetThisBomber(red);
}

// Unlike the toss wait, a missing GameManager keeps this one waiting.
Task PlayerController::RunWaitCr() {
  co_await WaitUntil{[this] {
    GameManager* gm = Gm();
    return gm && gm->gameStarted;
  }};
  PlayRunAnimation();
}

Task PlayerController::WalkingSoundCr() {
  co_await WaitUntil{[this] { return anim && anim->GetBool("Run"); }};
  if (GameManager* gm = Gm()) gm->PlaySound("Run1");
  // Losing the level manager also ends the wait, so the running sound still gets stopped.
  co_await WaitUntil{[this] { return !levelManager || levelManager->completed; }};
  if (GameManager* gm = Gm()) gm->StopSound("Run1");
}

// ---- status ----

void PlayerController::SetThisBomber(bool setBomber) {
  PlayersState was = playerState;
  playerState = setBomber ? PlayersState::bombed : PlayersState::safe;
  // CheckSafe calls in here every second with an unchanged state; without the comparison the
  // banner and the sting would repeat each time.
  if (!isAi && was != playerState) PlayerStatusChanged(setBomber);
  if (bombGO) bombGO->SetActive(setBomber);
  // Comes after the bomb object is switched, since PlayIdleAnimation reads that object. A running
  // fighter is left to MatchBombAnimation.
  if (animType == PlayerAnimationType::Idle || animType == PlayerAnimationType::IdleB) PlayIdleAnimation();
}

void PlayerController::PlayerStatusChanged(bool bombed) {
  // Only a change in play is news: the toss's status shows on the coin.
  GameManager* gm = Gm();
  if (!gm || !gm->gameStarted || !levelManager || levelManager->completed || levelManager->playerLost) return;
  if (gm->inGamePanel)
    if (auto* igp = gm->inGamePanel->GetInChildren<InGamePanelController>(true)) igp->SetStatusText(!bombed);
  if (bombed) gm->PlaySound(sounds::Sting);
}

// Reads the carried bomb object, not playerState, so a fighter without a bomb object is never
// shown as bombed.
bool PlayerController::IsBombed() const { return bombGO && bombGO->ActiveSelf(); }

// Copies playerState into the lists once a second. After a bomb changes hands the lists can
// therefore lag by up to a second. Setting the same state again also puts the bomb object back in
// step with it.
void PlayerController::CheckSafe() {
  if (!levelManager) return;
  LevelManager& lm = *levelManager;
  if (playerState == PlayersState::safe) {
    ListRemove(lm.bombList, GetObject());
    ListAddOnce(lm.safeList, GetObject());
    SetThisBomber(false);
  } else {
    ListAddOnce(lm.bombList, GetObject());
    ListRemove(lm.safeList, GetObject());
    SetThisBomber(true);
  }
}

// ---- bot targets ----

void PlayerController::CheckIfSafeOrBombed() {
  if (!levelManager) return;
  Random& rnd = Obj().GetEngine().Rand();
  // A bombed bot goes after safe fighters or the player. A safe one splits evenly between chasing
  // somebody and heading for a waypoint.
  if (playerState == PlayersState::bombed) {
    if (animType == PlayerAnimationType::Run) PlayRunAnimation();
    SetNewTargetEnemy();
  } else if (rnd.Range(0.0f, 1.0f) >= 0.5f) {
    SetNewTargetEnemy(true);
  } else {
    SetNewTargetWavepoint();
  }
}

// The parameter only selects the overload. About one time in ten the player becomes the target,
// otherwise a random entry of allBots.
void PlayerController::SetNewTargetEnemy(bool anyColor) {
  (void)anyColor;
  Random& rnd = Obj().GetEngine().Rand();
  if (rnd.Range(0.0f, 1.0f) > 0.9f && levelManager && levelManager->playerObj) target = levelManager->playerObj;
  else if (levelManager) GetClossestEnemy(levelManager->allBots);
}

// The bombed bot's choice: the player about one time in four, otherwise a random entry of
// safeList, which may trail the real status by a second.
void PlayerController::SetNewTargetEnemy() {
  Random& rnd = Obj().GetEngine().Rand();
  if (rnd.Range(0.0f, 1.0f) < 0.25f && levelManager && levelManager->playerObj) target = levelManager->playerObj;
  else if (levelManager) GetClossestEnemy(levelManager->safeList);
}

void PlayerController::SetNewTargetWavepoint() {
  if (levelManager) GetDistantWavepoint(levelManager->wavepointsList);
}

// Picks a live entry at random; distance plays no part. With no live entry, for example when
// nobody is safe, the bot is sent to a waypoint instead.
Object* PlayerController::GetClossestEnemy(const std::vector<ObjRef>& list) {
  // Only live entries are candidates (a list may still hold a fighter destroyed this second).
  std::vector<Object*> live;
  for (const ObjRef& r : list)
    if (r) live.push_back(r.Get());
  if (live.empty()) return levelManager ? GetDistantWavepoint(levelManager->wavepointsList) : nullptr;
  target = live[size_t(Obj().GetEngine().Rand().Range(0, int(live.size())))];
  return target.Get();
}

// Also a random pick. If no waypoint is live it returns null and leaves the current target as it
// was.
Object* PlayerController::GetDistantWavepoint(const std::vector<ObjRef>& list) {
  std::vector<Object*> live;
  for (const ObjRef& r : list)
    if (r) live.push_back(r.Get());
  if (live.empty()) return nullptr;
  target = live[size_t(Obj().GetEngine().Rand().Range(0, int(live.size())))];
  return target.Get();
}

// ---- growth ----

void PlayerController::Grow(bool speedStep) {
  // One growth step adds fixed amounts and multiplies nothing. Without a level manager, a punch
  // force of 20 becomes 21 and the scale rises by 1 on each axis.
  float size = levelManager ? levelManager->sizeFactor : 1.0f;
  float power = levelManager ? levelManager->powerFactor : 1.0f;
  float speed = levelManager ? levelManager->speedFactor : 0.5f;
  Obj().SetLocalScale(Obj().LocalScale() + Vec3{size, size, size});
  punchForce += power;
  if (speedStep) {
    // A bot is moved by its agent, so its speed step goes there; the player's goes into moveSpeed.
    if (isAi) {
      if (nav) nav->speed += speed;
    } else {
      moveSpeed += speed;
    }
  }
  GrowthEffect();
}

void PlayerController::GrowthEffect() {
  GameManager* gm = Gm();
  if (!gm || !gm->playerSizeUpEffectParticles) return;
  // Parented to the fighter so the effect travels with it.
  Object* fx = Obj().GetEngine().CloneUnder(gm->playerSizeUpEffectParticles.Get(), GetObject(), false);
  if (fx) fx->SetLocalPosition({});
}

void PlayerController::IncreaseSize() { Grow(true); }

void PlayerController::IncreaseSize(bool dontChangeSpeed) {
  (void)dontChangeSpeed;
  Grow(false);
}

void PlayerController::IncreaseSize(bool speedChange, bool vibrate, int vibAmount) {
  GameManager* gm = Gm();
  if (vibrate && gm) gm->VibrateWithAmountAs(vibAmount);
  if (!isAi && gm) gm->PlaySound("SizeUp");
  Grow(speedChange);
}

// ---- animation ----

void PlayerController::PlayState(PlayerAnimationType t) {
  // Recorded even without an animator, because SetThisBomber and MatchBombAnimation decide by
  // animType.
  animType = t;
  if (anim) anim->Play(AnimationName(t));
}

void PlayerController::PlayRunAnimation() { PlayState(IsBombed() ? PlayerAnimationType::RunB : PlayerAnimationType::Run); }

void PlayerController::PlayIdleAnimation() {
  PlayState(IsBombed() ? PlayerAnimationType::IdleB : PlayerAnimationType::Idle);
}

// Swaps run and idle for their counterparts when the bomb came or went in the meantime. Attack
// animations are left to finish; PunchResetCr then picks the right run.
void PlayerController::MatchBombAnimation() {
  bool bomb = IsBombed();
  if (bomb && animType == PlayerAnimationType::Run) PlayState(PlayerAnimationType::RunB);
  else if (bomb && animType == PlayerAnimationType::Idle) PlayState(PlayerAnimationType::IdleB);
  else if (!bomb && animType == PlayerAnimationType::RunB) PlayState(PlayerAnimationType::Run);
  else if (!bomb && animType == PlayerAnimationType::IdleB) PlayState(PlayerAnimationType::Idle);
}

// ---- steering ----

bool PlayerController::Grounded() const { return grounded_.Test(Obj()); }

void PlayerController::Update() { Steer(GameTime().deltaTime); }

void PlayerController::Steer(float dt) {
  if (!levelManager) return;
  LevelManager& lm = *levelManager;
  // Checked before gameStarted, so a finished round stops the bots' agents whatever that flag
  // says.
  if (isAi && lm.completed) {
    if (nav) nav->SetEnabled(false);
    return;
  }
  GameManager* gm = Gm();
  if (!gm || !gm->gameStarted) return;
  if (lm.blockMoves) {
    // Frozen means frozen: a bot's agent would otherwise walk on to its last destination.
    if (isAi && nav && nav->HasDestination()) nav->ResetPath();
    return;
  }
  // The second callback answers true during a high jump or a dodge even when the fighter is off
  // the ground.
  fighters::Steer(
      Obj(), {rb.Get(), moveSpeed, turnSpeed, isAi}, dt, [this] { SteerBot(); },
      [this] { return Grounded() || highJumping || dodging; },
      [gm] { return fighters::StickOf(gm->dynamicJoystick.Get()); });
}

void PlayerController::SteerBot() {
  // A bot in the air, stunned or dodging is left to its physics body.
  if (highJumping || dodging || stunned || !Grounded()) return;
  // Makes up for StunnedCr, which leaves the agent off when the stun ends in mid-air.
  if (nav) nav->SetEnabled(true);
  // A target that was destroyed is replaced at once; the next re-think could be 8.5 s away.
  if (!target) CheckIfSafeOrBombed();
  if (playerState == PlayersState::safe && target) {
    Vec3 a = Obj().Position(), b = target->Position();
    float dx = a.x - b.x, dy = a.y - b.y;
    if (std::sqrt(dx * dx + dy * dy) <= 3.0f) {
      if (Obj().GetEngine().Rand().Range(0.0f, 1.0f) >= 0.5f) SetNewTargetEnemy(true);
      else SetNewTargetWavepoint();
    }
  }
  // Sent again on each call because the target may be a moving fighter.
  if (target && nav) nav->SetDestination(target->Position());
}

void PlayerController::LateUpdate() {
  MatchBombAnimation();
  // The agent moves a grounded bot, so leftover body velocity is cleared. A bot that punches or is
  // stunned has canPunch off, which keeps its shove or bounce from being erased here.
  if (isAi && rb && canPunch && !highJumping && !dodging && Grounded()) rb->SetVelocity({});
}

// ---- eliminations ----

void PlayerController::OnTriggerEnter(Object& other) {
  if (!levelManager) return;
  bool completed = levelManager->completed;
  if (other.CompareTag("OceanBed")) {
    // While the round is open, water eliminates a bot and costs the player the round. After
    // completion it only switches the player off and leaves bots alone.
    if (!completed) {
      if (isAi) {
        Eliminate();
      } else {
        // StartGameLost has its own guard, but the splash needs one too, or a second water volume
        // would play it again.
        if (!lossStarted_)
          if (GameManager* gm = Gm()) gm->PlaySound("WaterSplash");
        StartGameLost("water");
      }
    } else if (!isAi) {
      Obj().SetActive(false);
    }
  } else if (other.CompareTag("Fountain")) {
    Dodge();
  }
}

void PlayerController::Eliminate() {
  if (eliminated_) return;  // once: two water volumes in one step still count one elimination
  eliminated_ = true;
  // Must come before the destruction, while the fighter can still be taken out of the lists.
  CreditAndLeave();
  Obj().GetEngine().Destroy(GetObject());
}

void PlayerController::CreditAndLeave() {
  // A fighter nobody punched, or whose last toucher is itself or already gone, earns no one a
  // credit.
  if (lastTouch && lastTouch.Get() != GetObject()) {
    if (auto* credit = lastTouch->Get<PlayerController>()) {
      if (credit->isAi) {
        credit->IncreaseSize();
      } else {
        GameManager* gm = Gm();
        if (gm && gm->inGamePanel)
          if (auto* igp = gm->inGamePanel->GetInChildren<InGamePanelController>(true)) igp->IncreaseKill();
        credit->IncreaseSize(true, true, 25);
      }
    }
  }
  if (levelManager) {
    // Done here because this fighter's own CheckSafe no longer runs to keep the lists right.
    ListRemove(levelManager->allBots, GetObject());
    ListRemove(levelManager->safeList, GetObject());
    ListRemove(levelManager->bombList, GetObject());
  }
}

bool PlayerController::CaughtByHazard(Component& hazard, const char* how) {
  if (!levelManager) return false;
  LevelManager& lm = *levelManager;
  // Once the round is decided (the timer's end, or the player already out) a hazard only takes
  // the fighter off the floor: no loss, no credit, no second failed panel.
  if (lm.completed || lm.playerLost) {
    Obj().SetActive(false);
    return false;
  }
  if (isAi) {
    if (eliminated_) return false;  // one elimination, one credit, however many hazards it touched
    eliminated_ = true;
    LogInfo("props", Obj().Name(), " was ", how);
    CreditAndLeave();
    // Switched off, not destroyed: the hazard keeps the fighter's figure on show.
    Obj().SetActive(false);
    return true;
  }
  if (lossStarted_) return false;
  // Takes StartGameLost's steps by hand, since that method would run GameLostCr on this fighter,
  // which is about to be switched off.
  lossStarted_ = true;
  LogInfo("props", "the player was ", how);
  lm.PlayerLost(how);
  if (GameManager* gm = Gm()) gm->PlaySound(sounds::Lose, 0.25f);
  // The fighter is switched off, so the hazard hosts the rest of the loss.
  Obj().SetActive(false);
  Obj().GetEngine().StartTask(&hazard, GameLostCr());
  return true;
}

void PlayerController::Dodge() {
  if (dodging) return;
  StartTask(DodgeCr());
}

// The fountain throws the fighter upwards, and half a second later it is out: a bot is eliminated
// and the player loses.
Task PlayerController::DodgeCr() {
  dodging = true;
  if (isAi) {
    if (nav) nav->SetEnabled(false);
    highJumping = true;
  } else {
    if (GameManager* gm = Gm()) gm->VibrateWithAmountAs(20);
    // Stops the camera controller during the player's throw.
    if (levelManager && levelManager->levelCam)
      if (auto* cc = levelManager->levelCam->Get<CameraController>()) cc->SetEnabled(false);
  }
  if (rb) rb->SetVelocity(Vec3::Up() * (levelManager ? levelManager->dodgeForce : 15.0f));
  co_await Wait{0.5f};
  // The round may have been completed during the throw; then nobody is eliminated and the player
  // is merely switched off.
  if (!levelManager || levelManager->completed) {
    if (!isAi) Obj().SetActive(false);
    co_return;
  }
  if (isAi) {
    Eliminate();
  } else {
    if (!lossStarted_)
      if (GameManager* gm = Gm()) gm->PlaySound("WaterSplash");
    StartGameLost("fountain");
  }
}

// Runs every 3 s for the player. It puts the bomb back in its pose on the avatar and catches a
// fall that touched no water: at a height of -150 or lower the round is lost, unless time is
// stopped.
void PlayerController::DistanceCheck() {
  GameManager* gm = Gm();
  if (gm && gm->gameStarted && avatarAssigned && bombGO) {
    bombGO->SetLocalPosition(gm->bombPosAvatar);
    bombGO->SetLocalEuler(gm->bombAnglesAvatar);
    bombGO->SetLocalScale(gm->bombScaleAvatar);
  }
  if (Obj().GetEngine().TimeScale() != 0.0f && Obj().Position().y <= -150.0f) StartGameLost("fell out of the world");
}

void PlayerController::StartGameLost(const char* how) {
  if (lossStarted_ || isAi) return;  // the player's loss runs once
  // A completed round can no longer turn into a loss.
  if (levelManager && levelManager->completed) return;
  lossStarted_ = true;
  // Told at once, not after GameLostCr's delay, so contacts and hazards see playerLost straight
  // away.
  if (levelManager) levelManager->PlayerLost(how);
  if (GameManager* gm = Gm()) gm->PlaySound(sounds::Lose, 0.25f);
  StartTask(GameLostCr());
}

// Leaves half a second of play visible before time stops and the failed panel replaces the others.
Task PlayerController::GameLostCr() {
  GameManager* gm = Gm();
  if (gm) gm->FirstGameCompleted();
  co_await Wait{0.5f};
  SetTimeScale(0);
  // Fetched again because the manager may have gone away during the wait.
  gm = Gm();
  if (!gm) co_return;
  gm->PanelActive(gm->levelFailedPanel.Get(), true);
  for (Object* o : {gm->levelCompletePanel.Get(), gm->levelCompletePanelRoundTwo.Get(), gm->chestPanel.Get(),
                    gm->joystickGO.Get(), gm->dynamicJoystickRoundTwo.Get(), gm->inGamePanel.Get(),
                    gm->inGamePanelRoundTwo.Get(), gm->startPanel.Get()})
    gm->PanelActive(o, false);
  gm->LevelFail();
}

// ---- name tag ----

Object* PlayerController::TagCamera() const { return levelManager ? levelManager->levelCam.Get() : nullptr; }

const std::vector<std::string>* PlayerController::TagNames() const {
  return levelManager ? &levelManager->playerNames : nullptr;
}

Object* PlayerController::IndicatorRing() const { return indicatorGO.Get(); }

Color PlayerController::IndicatorColor() const {
  GameManager* gm = Gm();
  Color bombed = gm ? gm->bombedColor : Color::Red();
  Color safe = gm ? gm->safeColor : Color::Blue();
  return IsBombed() ? bombed : safe;
}

// ---- background and return ----

void PlayerController::OnFocus(bool focused) {
  if (isAi || !levelManager) return;
  LevelManager& lm = *levelManager;
  if (lm.completed || lm.blockMoves || lm.playerLost) return;  // a lost round is never resumed
  if (GameManager* gm = Gm(); gm && gm->roundPaused) return;  // paused by the player: no absence
  if (!focused) {
    wasPaused = true;
    lastLeave = Device::MonotonicSeconds();
    absence_.Left(lastLeave);
    SetTimeScale(0);
    return;
  }
  // A return counts only if the leaving was recorded; going away while moves were blocked, for
  // instance, sets nothing.
  if (!wasPaused) return;
  wasPaused = false;
  // Normal speed comes first, and the chosen action may override it: giving up stops time again,
  // catching up raises it.
  SetTimeScale(1);
  fighters::ReturnAction r = absence_.Returned(Device::MonotonicSeconds());
  switch (r.kind) {
    case fighters::ReturnAction::Kind::giveUp: GiveUpRound(); break;
    case fighters::ReturnAction::Kind::catchUp: StartTask(CatchUpCr(r.seconds)); break;
    case fighters::ReturnAction::Kind::resume:
    case fighters::ReturnAction::Kind::none: break;
  }
}

void PlayerController::GiveUpRound() {
  // Set first so that water or a hazard cannot start a second loss. This path freezes time
  // immediately, without GameLostCr's half second.
  lossStarted_ = true;
  if (levelManager) levelManager->PlayerLost("away too long");
  SetTimeScale(0);
  GameManager* gm = Gm();
  if (!gm) return;
  gm->PanelActive(gm->levelFailedPanel.Get(), true);
  for (Object* o : {gm->levelCompletePanel.Get(), gm->matchmakingPanel.Get(), gm->chestPanel.Get(),
                    gm->inGamePanel.Get(), gm->joystickGO.Get()})
    gm->PanelActive(o, false);
}

// Replays missed time as a short burst. For 3 seconds the time scale becomes 4 and a moveSpeed of
// 5 becomes 15, then both go back after the wait. The value must not be zero, because the speeds
// are divided by it at the end.
Task PlayerController::CatchUpCr(float seconds) {
  SetTimeScale(1 + seconds);
  moveSpeed *= seconds;
  // Remembers exactly the agents that were sped up, since allBots can change during the wait;
  // those destroyed meanwhile are skipped.
  std::vector<Ref<NavAgent>> agents;
  if (levelManager)
    for (const ObjRef& b : levelManager->allBots)
      if (b)
        if (auto* pc = b->Get<PlayerController>(); pc && pc->nav) {
          pc->nav->speed *= seconds;
          agents.push_back(pc->nav);
        }
  co_await Wait{1.0f};
  SetTimeScale(1);
  moveSpeed /= seconds;
  for (const Ref<NavAgent>& a : agents)
    if (a) a->speed /= seconds;
}

}  // namespace sb::game
