/*
 * Timed tasks, physics callbacks and per-frame steering cooperate through a few flags on the
 * fighter. canPunch marks the short spell in which a punch or recoil owns the body's velocity,
 * megaPunch holds the charge until a contact clears it, and eliminated_ goes into both ways of
 * falling out. Movement waits for the director's startGame and stops once the round is complete.
 * The time scale belongs to the director's result, so pausing and catching up go through it and
 * affect the whole arena.
 */
#include "game/minigames/punchall/player_controller_round_two.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/fighters/steering.h"
#include "game/minigames/common/duel_fighter.h"
#include "game/minigames/common/fighter_look.h"
#include "game/minigames/common/round_two_fighter.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

GameManager* PlayerControllerRoundTwo::Gm() const { return GameManager::Instance(); }

bool PlayerControllerRoundTwo::RoundOver() const {
  // A fighter without a director counts as being in a finished round, so targeting and focus
  // handling leave it alone.
  return !levelManager || levelManager->result.Complete(*levelManager);
}

void PlayerControllerRoundTwo::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
  if (levelManager) levelManager->result.SetTimeScale(1);
}

void PlayerControllerRoundTwo::Start() {
  if (isAi) LoadRandomAvatar();
  lastTouch.Reset();
  megaPunch = false;
  resetBool = false;
  if (levelManager) levelManager->result.SetTimeScale(1);
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  if (isAi && !nav) nav = Get<NavAgent>();
  StartTask(RunningSoundCr());
  StartTask(RunWaitCr());
  if (isAi) {
    // One repeat handle serves both kinds of fighter: a bot picks a new target every 3 s, while
    // the player is checked for having dropped out of the world.
    thinkRepeat_ = Repeat(3.0f, [this] { SetNewTargetEnemy(); });
  } else {
    thinkRepeat_ = Repeat(3.0f, [this] { DistanceCheck(); });
    BitmojiL();
  }
  // The name tag: the player's display name, a bot a name other than the player's.
  std::string name;
  if (fighters::WriteOwnNameTag(Obj(), isAi, levelManager ? levelManager->levelCam.Get() : nullptr,
                                Obj().GetEngine().Rand(), &name))
    playerName = name;
  GameManager* gm = Gm();
  if (gm && !gm->hatShopActive && hatGO && hatGO->ActiveSelf()) hatGO->SetActive(false);
}

std::string PlayerControllerRoundTwo::DisplayName() const { return playerName; }

void PlayerControllerRoundTwo::PlayState(const char* state) {
  if (anim && anim->HasState(state)) anim->Play(state);
}

Task PlayerControllerRoundTwo::RunWaitCr() {
  return minigames::RunOnStart(*this, [this] { return levelManager && levelManager->startGame; });
}

Task PlayerControllerRoundTwo::RunningSoundCr() {
  return minigames::RunningSound(*this, [this] { return !levelManager || levelManager->completed; });
}

// ---- dressing ----

void PlayerControllerRoundTwo::LoadRandomAvatar() {
  // A negative index means that no avatar was put on, and the effect already held is then kept.
  if (fighters::WornAvatar w = minigames::WearBotAvatar(*this, "punchall"); w.index >= 0) megaPunchParticles = w.megaPunch;
}

void PlayerControllerRoundTwo::BitmojiL() {
  // The punch effect rides on the worn model's hand, hidden until a mega punch is charged.
  fighters::WornAvatar w = minigames::WearPlayerStock(*this);
  // An effect set beforehand wins over the stock model's, but a downloaded avatar's own effect
  // replaces either one below.
  if (!megaPunchParticles) megaPunchParticles = w.megaPunch;
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  minigames::SwapInDownloaded(*this, true, [this](const fighters::SwappedAvatar& s) {
    if (s.punchFx) megaPunchParticles = s.punchFx;
    // The download may finish while a mega punch is charged, so the new effect takes its
    // visibility from megaPunch instead of starting hidden.
    if (megaPunchParticles) megaPunchParticles->SetActive(megaPunch);
  });
}

// ---- movement ----

bool PlayerControllerRoundTwo::IsGrounded() const { return grounded_.Test(Obj()); }

void PlayerControllerRoundTwo::Update() { Steer(GameTime().deltaTime); }

void PlayerControllerRoundTwo::Steer(float dt) {
  if (!levelManager) return;
  if (!levelManager->startGame || levelManager->IsGameCompleted()) {
    // HasDestination limits the reset to a bot that still has a path, so the call is not repeated
    // on every frame after the round ends.
    if (isAi && nav && nav->HasDestination() && levelManager->IsGameCompleted()) nav->ResetPath();
    return;
  }
  GameManager* gm = Gm();
  fighters::Steer(
      Obj(), {rb.Get(), moveSpeed, turnSpeed, isAi}, dt, [this] { SteerBot(); }, [this] { return IsGrounded(); },
      [gm] { return fighters::StickDirection(fighters::StickOf(gm ? gm->dynamicJoystickRoundTwo.Get() : nullptr)); });
}

void PlayerControllerRoundTwo::SteerBot() { minigames::SteerBotToTarget(*this); }

void PlayerControllerRoundTwo::LateUpdate() {
  // Leftover physics velocity would add to the agent's steering, so it is cleared on each frame a
  // bot is grounded and free to punch. While canPunch is false, as in the 0.25 s after a punch or
  // recoil, the velocity stays, and a bot in the air keeps its fall.
  if (isAi && rb && canPunch && IsGrounded()) rb->SetVelocity({});
}

void PlayerControllerRoundTwo::SetNewTargetEnemy() {
  if (!levelManager || RoundOver()) return;
  // When no target can be drawn, the bot keeps the one it has.
  if (Object* t = minigames::DrawBotTarget(*levelManager, Obj().GetEngine().Rand())) target = t;
}

// ---- falls ----

void PlayerControllerRoundTwo::OnTriggerEnter(Object& other) {
  if (other.CompareTag("OceanBed")) FellInWater();
}

void PlayerControllerRoundTwo::FellInWater() {
  if (!levelManager) return;
  LevelManagerRoundTwo& lm = *levelManager;
  minigames::DropInWater(lm, lm.result, Obj(), isAi, playerName, eliminated_, [this, &lm] {
    // The kill is credited first, while the bot is still in the roster and the scene; BotDead then
    // removes it.
    minigames::CreditPlayerKill(*this);
    lm.BotDead(this);
  });
}

void PlayerControllerRoundTwo::DistanceCheck() {
  if (levelManager) minigames::FellOutOfWorld(*levelManager, levelManager->result, Obj(), eliminated_);
}

// ---- pickups ----

void PlayerControllerRoundTwo::TakePowerup(PowerUpScript& pickup) {
  if (pickup.powerupType == Powerups::megaPunch) MegaPunchPowerup();
}

void PlayerControllerRoundTwo::MegaPunchPowerup() { StartTask(MegaPunchCr()); }

Task PlayerControllerRoundTwo::MegaPunchCr() {
  megaPunch = true;
  // The force is scaled in place and scaled back once a contact clears megaPunch: 18 becomes 63,
  // then 18 again. A second pickup taken while charged starts another task and stacks to 220.5;
  // both tasks wait on the same flag, so both divisions follow and the force still returns to 18.
  punchForce *= kMegaPunchFactor;
  if (megaPunchParticles) megaPunchParticles->SetActive(true);
  co_await WaitUntil{[this] { return !megaPunch; }};
  punchForce /= kMegaPunchFactor;
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
}

// ---- the background ----

void PlayerControllerRoundTwo::OnFocus(bool focused) {
  if (isAi || !levelManager || RoundOver()) return;
  if (GameManager* gm = GameManager::Instance(); gm && gm->roundPaused) return;  // paused by the player: no absence
  minigames::RoundTwoResult& result = levelManager->result;
  if (!focused) {
    wasPaused = true;
    // The absence is measured on the device's monotonic clock because game time stands still at
    // time scale 0.
    lastLeave = Device::MonotonicSeconds();
    absence_.Left(lastLeave);
    result.SetTimeScale(0);
    return;
  }
  // Gaining focus without a recorded loss changes nothing. The time scale is therefore put back to
  // 1 only when this handler had stopped it.
  if (!wasPaused) return;
  wasPaused = false;
  result.SetTimeScale(1);
  fighters::ReturnAction r = absence_.Returned(Device::MonotonicSeconds());
  switch (r.kind) {
    case fighters::ReturnAction::Kind::giveUp: result.GiveUp("away too long"); break;
    case fighters::ReturnAction::Kind::catchUp: StartTask(CatchUpCr(r.seconds)); break;
    case fighters::ReturnAction::Kind::resume:
    case fighters::ReturnAction::Kind::none: break;
  }
}

Task PlayerControllerRoundTwo::CatchUpCr(float seconds) {
  minigames::RoundTwoResult& result = levelManager->result;
  // For an absence of 4 s the time scale becomes 5 and the player's moveSpeed goes from 5 to 20,
  // so the one game second waited below passes in about 0.2 real seconds. The speeds are later
  // divided by the same number, so seconds must not be zero.
  result.SetTimeScale(1 + seconds);
  moveSpeed *= seconds;
  std::vector<Ref<NavAgent>> agents;
  for (Object* b : minigames::LiveBots(*levelManager))
    if (auto* pc = b->Get<PlayerControllerRoundTwo>(); pc && pc->nav) {
      pc->nav->speed *= seconds;
      // The agents sped up are remembered because the roster can change during the wait. Exactly
      // these are slowed down again, and the Ref test skips one whose bot has gone.
      agents.push_back(pc->nav);
    }
  co_await Wait{1.0f};
  // The director may have been destroyed during the wait, so its reference is tested again before
  // use.
  if (levelManager) levelManager->result.SetTimeScale(1);
  moveSpeed /= seconds;
  for (const Ref<NavAgent>& a : agents)
    if (a) a->speed /= seconds;
}

}  // namespace sb::game
