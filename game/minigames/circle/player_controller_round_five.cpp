/*
 * Runs a fighter from dressing to the end of the round. Start dresses it and sets a repeating
 * timer, which draws targets for a bot and checks the fall depth for the player. Update then hands
 * each frame to the shared steering, which is given BotStep for the bots, and LateUpdate reports a
 * new leader to the director. Trigger callbacks feed the score meter and the water handling. The
 * flags canPunch, stunned and resetBool are shared with the bump timers, so steering, respawning
 * and velocity changes here have to respect them.
 */
#include "game/minigames/circle/player_controller_round_five.h"

#include <cmath>

#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_rules.h"
#include "game/minigames/circle/level_manager_round_five.h"
#include "game/minigames/common/fighter_look.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {

GameManager* PlayerControllerRoundFive::Gm() const { return GameManager::Instance(); }

// Play runs from startGame until the clock is out.
bool PlayerControllerRoundFive::Playing() const {
  return levelManager && levelManager->startGame && !levelManager->levelCompleted;
}

void PlayerControllerRoundFive::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
  if (levelManager) levelManager->result.SetTimeScale(1);
}

void PlayerControllerRoundFive::Start() {
  points = 0;
  // WearBotAvatar dresses a bot only once, so one that the director has already dressed keeps its
  // avatar.
  if (isAi) LoadRandomAvatar();
  runningSound_ = StartTask(RunningSoundCr());
  resetBool = false;
  if (levelManager) levelManager->result.SetTimeScale(1);
  // DrownedCr and Respawn both bring the fighter back to this point.
  startPosition = Obj().Position();
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  if (isAi && !nav) nav = Get<NavAgent>();
  StartTask(RunWaitCr());
  Random& rnd = Obj().GetEngine().Rand();
  if (isAi) {
    // Each bot keeps its own rhythm: a new target every 4, 5 or 6 seconds.
    float every = float(rnd.Range(4, 7));
    thinkRepeat_ = Repeat(every, [this] { SetNewTarget(); });
  } else {
    thinkRepeat_ = Repeat(kDeepFallCheckSeconds, [this] { DistanceCheck(); });
    BitmojiL();
  }
  std::string name;
  if (fighters::WriteOwnNameTag(Obj(), isAi, levelManager ? levelManager->levelCam.Get() : nullptr, rnd, &name))
    playerName = name;
  GameManager* gm = Gm();
  // Comes after the dressing, which may be what fills hatGO.
  if (gm && !gm->hatShopActive && hatGO && hatGO->ActiveSelf()) hatGO->SetActive(false);
}

std::string PlayerControllerRoundFive::GetPlayerName() const { return Profile().DisplayName(); }

void PlayerControllerRoundFive::PlayState(const char* state) {
  if (anim && anim->HasState(state)) anim->Play(state);
}

Task PlayerControllerRoundFive::RunWaitCr() {
  return minigames::RunOnStart(*this, [this] { return levelManager && levelManager->startGame; });
}

Task PlayerControllerRoundFive::RunningSoundCr() {
  return minigames::RunningSound(*this, [this] {
    return !levelManager || levelManager->completed || levelManager->result.Decided();
  });
}

// ---- dressing ----

void PlayerControllerRoundFive::LoadRandomAvatar() {
  if (!isAi) return;
  // An index of -1 means nothing was put on now, so the effect taken at an earlier dressing is
  // kept.
  if (fighters::WornAvatar w = minigames::WearBotAvatar(*this, "circle"); w.index >= 0) megaPunchParticles = w.megaPunch;
}

void PlayerControllerRoundFive::BitmojiL() {
  fighters::WornAvatar w = minigames::WearPlayerStock(*this);
  // An effect that is already set wins over the stock avatar's; a downloaded model's punch effect,
  // when there is one, replaces either.
  if (!megaPunchParticles) megaPunchParticles = w.megaPunch;
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  minigames::SwapInDownloaded(*this, true, [this](const fighters::SwappedAvatar& s) {
    if (s.punchFx) megaPunchParticles = s.punchFx;
  });
}

// ---- movement ----

void PlayerControllerRoundFive::Update() {
  if (!levelManager || !levelManager->startGame) return;
  if (isAi && isDrowned) return;
  if (levelManager->levelCompleted) {
    // Returning before Steer matters too: BotStep would switch the agent on again.
    if (isAi && nav && nav->Enabled()) nav->SetEnabled(false);
    return;
  }
  GameManager* gm = Gm();
  fighters::Steer(
      Obj(), {rb.Get(), moveSpeed, turnSpeed, isAi}, GameTime().deltaTime, [this] { BotStep(); },
      [this] { return IsGrounded(); },
      [gm] { return fighters::StickOf(gm ? gm->dynamicJoystickRoundTwo.Get() : nullptr); });
}

void PlayerControllerRoundFive::BotStep() {
  // Leaves the agent alone in the air and during a stun, so that a knock-back is not cut short by
  // switching it on.
  if (!IsGrounded() || stunned) return;
  if (nav) nav->SetEnabled(true);
  if (!target) SetNewTarget();
  if (target) {
    Vec3 a = Obj().Position(), b = target->Position();
    float dx = a.x - b.x, dy = a.y - b.y;  // x and y, as the bots have always measured it
    // A bot at x 4 and a target at x 1 on the same height are exactly 3 apart, which counts as
    // arrived; z plays no part. The new target is used for the destination in this same call.
    if (std::sqrt(dx * dx + dy * dy) <= kArrivedDistance) SetNewTarget();
  }
  if (target && nav && nav->Enabled()) nav->SetDestination(target->Position());
}

void PlayerControllerRoundFive::LateUpdate() {
  // Stops leftover physics motion on a bot that its agent is walking. The canPunch test lets a
  // bump's velocity live for as long as the punch is locked.
  if (isAi && rb && IsGrounded() && canPunch) rb->SetVelocity({});
  LevelManagerRoundFive* lm = levelManager.Get();
  // The comparison is strict, so a tie keeps the current leader: with winnerPoints at 4, a fighter
  // on 4 changes nothing and one on 5 is passed to SetWinner.
  if (lm && (!lm->winnerGO || points > lm->winnerPoints)) lm->SetWinner(this);
}

void PlayerControllerRoundFive::SetNewTarget() {
  LevelManagerRoundFive* lm = levelManager.Get();
  if (!lm || lm->levelCompleted || !isAi) return;
  Random& rnd = Obj().GetEngine().Rand();
  // Dead handles are dropped before the draw, so every index drawn below gives a live object.
  auto live = [](const std::vector<ObjRef>& list, auto keep) {
    std::vector<Object*> out;
    for (const ObjRef& r : list)
      if (r && keep(r.Get())) out.push_back(r.Get());
    return out;
  };
  std::vector<Object*> points_ = live(lm->wavepoints, [](Object*) { return true; });
  auto roamingPoint = [&]() -> Object* {
    return points_.empty() ? nullptr : points_[size_t(rnd.Range(0, int(points_.size())))];
  };
  Object* chosen = nullptr;
  // Two separate draws: 90% go to a roaming point, and 15% of the remaining 10%, about 1.5% in
  // all, to the player if it is there and not respawning. The other 8.5% or so go to a dry bot.
  if (rnd.Range(0.0f, 1.0f) > 0.1f) {
    chosen = roamingPoint();
  } else if (rnd.Range(0.0f, 1.0f) > 0.85f && lm->playerObj && !lm->PlayerRespawning()) {
    chosen = lm->playerObj.Get();
  } else {
    // A bot that is not in the water (it may be this one). With every bot in the water there is
    // nobody to draw, and drawing again would never end: a roaming point instead.
    std::vector<Object*> dry = live(lm->allBots, [](Object* b) {
      auto* pc = b->Get<PlayerControllerRoundFive>();
      return pc && !pc->isDrowned;
    });
    chosen = dry.empty() ? roamingPoint() : dry[size_t(rnd.Range(0, int(dry.size())))];
  }
  // When nothing could be drawn the old target stays.
  if (chosen) target = chosen;
}

// ---- scoring ----

void PlayerControllerRoundFive::OnTriggerStay(Object& other) {
  if (other.CompareTag("Finish")) ScoreStep(GameTime().fixedDeltaTime);
}

void PlayerControllerRoundFive::ScoreStep(float dt) {
  if (!Playing()) return;
  // With the default factor and target of 3, a step of 0.02 s adds 0.06, so a point takes about
  // one second inside the circle.
  incremental += dt * incrementalFactor;
  if (incremental < resetTarget) return;
  ++points;
  // Any overshoot is dropped, so one step never gives more than one point.
  incremental = 0;
  if (isAi || !levelManager->scoreIncreaseTextGO) return;
  Object* popUp = Obj().GetEngine().CloneUnder(levelManager->scoreIncreaseTextGO.Get(), GetObject(), true);
  if (popUp) popUp->SetActive(true);
}

// ---- the water and the world's floor ----

void PlayerControllerRoundFive::OnTriggerEnter(Object& other) {
  if (other.CompareTag("OceanBed")) FellInWater();
}

void PlayerControllerRoundFive::FellInWater() {
  LevelManagerRoundFive* lm = levelManager.Get();
  if (!lm) return;
  if (!isAi) {
    if (GameManager* gm = Gm()) gm->PlaySound("WaterSplash");
    lm->RespawnPlayer();
    return;
  }
  // A second water contact during the wait must not start another timer.
  if (isDrowned) return;
  StartTask(DrownedCr());
}

// Parks the bot for the wait. While isDrowned is set, Update skips it, StunCr leaves its agent off
// and other bots do not draw it as a target.
Task PlayerControllerRoundFive::DrownedCr() {
  isDrowned = true;
  if (nav) nav->SetEnabled(false);
  target.Reset();
  co_await Wait{kDrownedSeconds};
  isDrowned = false;
  Obj().SetPosition(startPosition);
  if (rb) rb->SetVelocity({});
  if (nav && !levelManager->levelCompleted) {
    nav->SetEnabled(true);
    // The agent is moved as well as the object, and only after it has been switched on.
    nav->Warp(startPosition);
  }
}

void PlayerControllerRoundFive::DistanceCheck() {
  // At time scale 0 the check is skipped, so the round cannot be lost here while time stands
  // still.
  if (isAi || !levelManager || Obj().GetEngine().TimeScale() == 0) return;
  if (Obj().Position().y > -150.0f) return;
  levelManager->LoseRound("fell out of the world");
}

void PlayerControllerRoundFive::Respawn() {
  // The fighter was switched off while it waited, and its punch, recoil, stun and cool-down
  // timers stopped with it: without this it would come back unable to punch or be bumped.
  canPunch = true;
  stunned = false;
  resetBool = false;
  Obj().SetPosition(startPosition);
  if (rb) {
    // Clears both velocities so that the speed of the fall is not carried into the new start.
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
  }
  // PunchResetCr may have been stopped before it could hide the effect and lower the Attack flag.
  if (punchFx) punchFx->SetActive(false);
  PlayState("Run");
  if (anim) {
    anim->SetBool("Attack", false);
    anim->SetBool("Run", true);
  }
  // The running sound's wait stopped with the fighter too.
  if (!runningSound_.Running()) runningSound_ = StartTask(RunningSoundCr());
}

// ---- the end of the round ----

void PlayerControllerRoundFive::RoundTwoLevelCompleted() {
  GameManager* gm = Gm();
  if (gm) {
    gm->StopSound("BackgroundMusic3");
    for (Object* o : {gm->inGamePanel.Get(), gm->inGamePanelRoundTwo.Get(), gm->levelCompletePanel.Get(),
                      gm->joystickGO.Get(), gm->dynamicJoystickRoundTwo.Get(), gm->levelCompletePanelRoundTwo.Get()})
      gm->PanelActive(o, false);
    gm->PanelActive(gm->levelCompletePanelCircleOfImmunity.Get(), true);
  }
  // From here on OnCollisionEnter ignores bumps.
  if (levelManager) levelManager->completed = true;
  if (gm) {
    gm->WinLevel(false);
    gm->toAnimate = true;
  }
  // Kept for last, because switching the fighter off also stops its timers.
  Obj().SetActive(false);
}

}  // namespace sb::game
