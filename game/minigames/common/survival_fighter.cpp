/*
 * Carries a fighter, player or bot, from dressing through running to leaving the round. Start
 * dresses it and launches its tasks and its repeating check; Update then steers it only between
 * the director's startGame and the game's completion, a bot through BotStep and the player through
 * the stick. Derived classes supply the director, the result and the camera, and the code here
 * looks up the first two afresh and checks them for null before use.
 */
#include "game/minigames/common/survival_fighter.h"

#include <cmath>

#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/fighters/fighter_rules.h"
#include "game/minigames/common/bot_roster.h"
#include "game/minigames/common/fighter_look.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

GameManager* SurvivalFighter::Gm() const { return GameManager::Instance(); }

// A missing director or result counts as a finished round.
bool SurvivalFighter::RoundComplete() const {
  MiniGameDirector* d = Director();
  RoundTwoResult* r = Result();
  return !d || !r || r->Complete(*d);
}

void SurvivalFighter::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
  if (RoundTwoResult* r = Result()) r->SetTimeScale(1);
}

void SurvivalFighter::Start() {
  if (isAi) LoadRandomAvatar();
  if (RoundTwoResult* r = Result()) r->SetTimeScale(1);
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  if (isAi && !nav) nav = Get<NavAgent>();
  StartTask(RunWaitCr());
  StartTask(RunningSoundCr());
  // One timer slot serves both kinds: a bot redraws its target on it, while the player gets the
  // deep-fall check, which is not scheduled for bots.
  if (isAi) {
    thinkRepeat_ = Repeat(kThinkSeconds, [this] { SetNewTarget(); });
  } else {
    thinkRepeat_ = Repeat(kThinkSeconds, [this] { DistanceCheck(); });
  }
  GameManager* gm = Gm();
  if (gm && gm->navMeshSurface)
    if (auto* surface = gm->navMeshSurface->GetInChildren<NavSurface>(true)) surface->Rebuild();
  if (!isAi) BitmojiL();
  // The name tag: the player's display name, a bot a name other than the player's.
  std::string name;
  // The name is taken over only when the tag was written; otherwise playerName keeps its value.
  if (fighters::WriteOwnNameTag(Obj(), isAi, LevelCam(), Obj().GetEngine().Rand(), &name)) playerName = name;
  if (gm && !gm->hatShopActive && hatGO && hatGO->ActiveSelf()) hatGO->SetActive(false);
}

// A missing director reads as not started here, but as completed in the sound's stop test below.
Task SurvivalFighter::RunWaitCr() {
  return RunOnStart(*this, [this] { return Director() && Director()->startGame; });
}

Task SurvivalFighter::RunningSoundCr() {
  return RunningSound(*this, [this] { return !Director() || Director()->completed; });
}

// ---- dressing ----

void SurvivalFighter::LoadRandomAvatar() {
  // With a negative index the punch effect already set is kept.
  if (fighters::WornAvatar w = WearBotAvatar(*this, "minigame"); w.index >= 0) megaPunchParticles = w.megaPunch;
}

// An effect that is already set wins over the stock avatar's, but one that comes with a downloaded
// avatar replaces either.
void SurvivalFighter::BitmojiL() {
  fighters::WornAvatar w = WearPlayerStock(*this);
  if (!megaPunchParticles) megaPunchParticles = w.megaPunch;
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  SwapInDownloaded(*this, true, [this](const fighters::SwappedAvatar& s) {
    if (s.punchFx) megaPunchParticles = s.punchFx;
  });
}

// ---- movement ----

void SurvivalFighter::Update() {
  MiniGameDirector* d = Director();
  if (!d) return;
  if (!d->startGame || d->IsGameCompleted()) {
    // Only completion drops the agent's path; before play begins it is left alone.
    if (isAi && nav && nav->HasDestination() && d->IsGameCompleted()) nav->ResetPath();
    return;
  }
  fighters::SteerStep step{rb.Get(), moveSpeed, turnSpeed, isAi};
  GameManager* gm = Gm();
  fighters::Steer(
      Obj(), step, GameTime().deltaTime, [this] { BotStep(); }, [this] { return PlayerMayTurn(); },
      [gm] { return fighters::StickOf(gm ? gm->dynamicJoystickRoundTwo.Get() : nullptr); });
}

// Makes sure there is a target before measuring the distance to it, and sends the agent there
// last, so a target redrawn on arrival is followed in the same frame. SetNewTarget may leave the
// target empty, hence the repeated tests.
void SurvivalFighter::BotStep() {
  if (!BotMayAct()) return;
  if (nav) nav->SetEnabled(true);
  if (!target) SetNewTarget();
  if (target) {
    Vec3 a = Obj().Position(), b = target->Position();
    // Depth plays no part: from (0, 0, 0) a target at (2, 2, 50) is about 2.83 away and counts as
    // reached.
    float dx = a.x - b.x, dy = a.y - b.y;
    if (std::sqrt(dx * dx + dy * dy) <= kArrivedDistance) SetNewTarget();
  }
  if (target && nav && nav->Enabled()) nav->SetDestination(target->Position());
}

void SurvivalFighter::LateUpdate() {
  if (isAi && rb && BotAtRest()) rb->SetVelocity({});
}

// ---- leaving the round ----

void SurvivalFighter::OnTriggerEnter(Object& other) {
  if (!other.CompareTag("OceanBed")) {
    OnOtherTrigger(other);
    return;
  }
  MiniGameDirector* d = Director();
  RoundTwoResult* r = Result();
  if (!d || !r) return;
  // Roster removal goes along as a callback because each game's director keeps its own roster.
  DropInWater(*d, *r, Obj(), isAi, playerName, out_, [this] { LeaveRoster(); });
}

void SurvivalFighter::DistanceCheck() {
  MiniGameDirector* d = Director();
  RoundTwoResult* r = Result();
  // Gets the same out_ flag as the water does, the one Eliminated() reports.
  if (d && r) FellOutOfWorld(*d, *r, Obj(), out_);
}

void SurvivalFighter::OnFocus(bool focused) {
  MiniGameDirector* d = Director();
  RoundTwoResult* r = Result();
  if (isAi || !d || !r) return;
  FocusChanged(focused, focus, *d, *r, moveSpeed);
}

}  // namespace sb::game::minigames
