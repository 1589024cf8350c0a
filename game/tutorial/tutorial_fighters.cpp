/*
 * Drives the tutorial's player fighters and bots, which poll the shared TutorialManager for the
 * current phase and report punches and falls back to it. A fighter's collision with a bot stuns
 * and launches it; a safe punch-phase bot takes the balloon and ends that phase, and a bot that
 * reaches the water is counted by the director and destroyed. Timed tasks end the punch cooldown
 * and the stun. Position clamps run in LateUpdate, after the frame's steering.
 */
#include "game/tutorial/tutorial_fighters.h"

#include <algorithm>

#include "engine/render/render.h"
#include "game/fighters/steering.h"
#include "game/minigames/common/duel_fighter.h"
#include "game/tutorial/tutorial_manager.h"

namespace sb::game {

// std::clamp needs its low bound first, so the pair is sorted. With the bots' default xClamp {18,
// -0.3}, lo is -0.3 and hi is 18, so 20 becomes 18 and -5 becomes -0.3.
float ClampBetween(float v, Vec2 bounds) {
  float lo = std::min(bounds.x, bounds.y), hi = std::max(bounds.x, bounds.y);
  return std::clamp(v, lo, hi);
}

void ColourIndicator(Object* indicator, Color c, bool bombed) {
  Object* marker = indicator ? indicator->Child(0) : nullptr;
  // Without a first child nothing changes, not even the bomb marks in the second.
  if (!marker) return;
  if (auto* ws = marker->Get<WorldSprite>()) ws->color = c;
  if (Object* marks = indicator->Child(1)) marks->SetActive(bombed);
}

namespace {

void KeepWithin(Object& o, Vec2 xClamp, Vec2 zClamp) {
  Vec3 p = o.Position();
  Vec3 kept{ClampBetween(p.x, xClamp), p.y, ClampBetween(p.z, zClamp)};
  // Height is left alone, and the position is written back only when a bound actually moved it.
  if (kept.x != p.x || kept.z != p.z) o.SetPosition(kept);
}

Color SafeColour() {
  TutorialManager* tm = TutorialManager::Instance();
  // The director's colour wins; the literal stands in while no instance exists.
  return tm ? tm->safeIndClr : Color::Hex(0x2f8cff);
}
Color UnsafeColour() {
  TutorialManager* tm = TutorialManager::Instance();
  return tm ? tm->unsafeIndClr : Color::Hex(0xff3b3b);
}

}  // namespace

// ---- TutorialCharacter ----

void TutorialCharacter::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
}

void TutorialCharacter::PlayState(const char* state) {
  if (anim && anim->HasState(state)) anim->Play(state);
}

void TutorialCharacter::Start() {
  finished = false;
  if (roundOne) {
    PlayState("IdleB");
    if (balloonGO) balloonGO->SetActive(true);
    ColourIndicator(indicatorGO.Get(), UnsafeColour(), true);
  } else {
    if (balloonGO) balloonGO->SetActive(false);
    ColourIndicator(indicatorGO.Get(), SafeColour(), false);
  }
  // Cleared so that Update calls Begin once, on the first frame it sees tutorialStarted.
  begun_ = false;
}

// Once the tutorial has started. Looked for every frame rather than waited for in a task: the
// bomb-phase fighter's stage is hidden from the start until its phase, which would end a task.
void TutorialCharacter::Begin() {
  begun_ = true;
  if (roundOne) {
    PlayState("RunB");
    if (balloonGO) balloonGO->SetActive(true);
    ColourIndicator(indicatorGO.Get(), UnsafeColour(), true);
  } else if (anim) {
    anim->SetBool("Run", true);
  }
  // Punches stay blocked until here, so contact with a bot before the first tap does nothing.
  canPunch = true;
}

bool TutorialCharacter::Moving() const {
  TutorialManager* tm = TutorialManager::Instance();
  if (!tm || !tm->tutorialStarted || finished) return false;
  // The bomb-phase fighter also waits for secondTutorialStarted, since tutorialStarted is already
  // true during the punch phase.
  return !isBombTutorial || tm->secondTutorialStarted;
}

void TutorialCharacter::Update() {
  TutorialManager* tm = TutorialManager::Instance();
  if (!begun_ && tm && tm->tutorialStarted) Begin();
  if (!Moving()) return;
  Object* stick = tm->dynamicJoystick.Get();
  fighters::Steer(
      Obj(), {rb.Get(), moveSpeed, turnSpeed, false}, GameTime().deltaTime, [] {}, [] { return true; },
      [stick] { return fighters::StickOf(stick); });
}

void TutorialCharacter::LateUpdate() { KeepWithin(Obj(), xClamp, zClamp); }

void TutorialCharacter::OnCollisionEnter(const Collision& c) {
  if (!c.other || !c.other->CompareTag("Bot") || !canPunch) return;
  Punch(*c.other);
}

void TutorialCharacter::Punch(Object& bot) {
  // Cleared before anything else so further contacts are ignored until PunchResetCr sets it again.
  canPunch = false;
  if (TutorialManager* tm = TutorialManager::Instance()) tm->PlaySound("Hit");
  if (roundOne) PlayState("AttackB");
  else if (anim) anim->SetBool("Attack", true);
  if (anim) anim->SetInt("AttackIndex", 0);
  if (auto* ai = bot.Get<TutorialAI>()) {
    // Stun runs before the launch: it switches a roaming bot's agent off before the velocity is
    // set, and on a safe punch-phase bot it triggers the hand-over.
    ai->Stun();
    if (ai->rb) ai->rb->SetVelocity(Obj().Forward() * punchForce);
  }
  if (rb) rb->SetVelocity({});
  StartTask(PunchResetCr());
}

Task TutorialCharacter::PunchResetCr() {
  co_await Wait{kPunchCoolDown};
  canPunch = true;
  if (anim) anim->SetBool("Attack", false);
  if (rb) rb->SetVelocity({});
}

// ---- TutorialAI ----

void TutorialAI::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
  if (!nav) nav = Get<NavAgent>();
}

void TutorialAI::PlayState(const char* state) {
  if (anim && anim->HasState(state)) anim->Play(state);
}

void TutorialAI::SetStatus(bool bombed) {
  bombedRuntime = bombed;
  if (balloonGO) balloonGO->SetActive(bombed);
  ColourIndicator(indicatorGO.Get(), bombed ? UnsafeColour() : SafeColour(), bombed);
}

void TutorialAI::Start() {
  SetStatus(isBombed);
  // A bomb-phase bot replaces its configured status with a draw: 0.7 makes it bombed, 0.3 safe.
  if (isRoundTwo) SetStatus(Obj().GetEngine().Rand().Range(0.0f, 1.0f) >= 0.5f);
  PlayState(bombedRuntime ? "IdleB" : "Idle");
  if (movementAllowed) PlayState(bombedRuntime ? "RunB" : "Run");
  if (nav) nav->SetEnabled(movementAllowed);
}

void TutorialAI::SetNewTargetEnemy() {
  TutorialManager* tm = TutorialManager::Instance();
  // With no wavepoints, or when the drawn entry is empty, the previous target stays.
  if (!tm || tm->wavepointsList.empty()) return;
  int i = Obj().GetEngine().Rand().Range(0, int(tm->wavepointsList.size()));
  if (Object* w = tm->wavepointsList[size_t(i)].Get()) target = w;
}

void TutorialAI::Update() {
  if (!movementAllowed || isDead) return;
  fighters::Steer(
      Obj(), {rb.Get(), moveSpeed, 0, true}, GameTime().deltaTime, [this] { minigames::SteerBotToTarget(*this); },
      [] { return false; }, [] { return Vec2{}; });
}

void TutorialAI::LateUpdate() {
  if (!isRoundTwo && clampPos) KeepWithin(Obj(), xClamp, zClamp);
}

void TutorialAI::Stun() {
  stunned = true;
  if (movementAllowed && nav) nav->SetEnabled(false);
  // Only a safe punch-phase bot takes the balloon. SetStatus(true) then makes bombedRuntime true,
  // so a second punch on it skips this block.
  if (!isRoundTwo && !bombedRuntime) {
    if (TutorialManager* tm = TutorialManager::Instance()) tm->PhaseOneCompleted();
    SetStatus(true);
    PlayState("IdleB");
  }
  StartTask(StunCr());
}

Task TutorialAI::StunCr() {
  co_await Wait{kStunSeconds};
  // The agent comes back only for a bot that is allowed to move and stands on the ground, not for
  // one still in flight.
  if (movementAllowed && nav && IsGrounded()) nav->SetEnabled(true);
  stunned = false;
  if (rb) rb->SetVelocity({});
}

void TutorialAI::OnTriggerEnter(Object& other) {
  if (isDead || !other.CompareTag("OceanBed")) return;
  // Set before reporting, so another trigger from the same bot cannot count it twice.
  isDead = true;
  if (TutorialManager* tm = TutorialManager::Instance()) {
    tm->PlaySound("WaterSplash");
    if (isRoundTwo) {
      // CheckKills plays the growth effect itself; CheckPunchDead does not, so the punch-phase
      // branch asks for it separately.
      tm->CheckKills();
    } else {
      tm->CheckPunchDead();
      tm->PlayGrowth(tm->playerOne.Get());
    }
  }
  Obj().GetEngine().Destroy(&Obj());
}

}  // namespace sb::game
