/*
 * Drives one bumper car, player or bot, from its start to its fall. Update steers while the round
 * is in play, a three-second repeat picks a bot's target or checks whether the player left the
 * world, and collisions go to the shared contact routine. Ramming and bouncing work by writing
 * body velocities and then restoring control from timed tasks. The flags canPunch and
 * pauseMovement tie these together: steering, LateUpdate and Punch read them, and the tasks set
 * them back. Both ways out of the round, water and falling out of the world, share eliminated_.
 */
#include "game/minigames/bumper/player_controller_round_four.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"
#include "game/fighters/fighter_anim.h"
#include "game/fighters/fighter_rules.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/steering.h"
#include "game/minigames/bumper/level_manager_round_four.h"
#include "game/minigames/common/duel_fighter.h"
#include "game/minigames/common/fighter_look.h"
#include "game/minigames/common/round_two_fighter.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {

namespace bumper {

int DrawTargetIndex(int count, Random& rnd, int skip) {
  if (count <= 0) return -1;
  // Nothing to skip: nine wavepoints give Range(0, 8), so 0 to 7 and never the last. The max keeps
  // the range non-empty for a list of one, which gives 0.
  if (skip < 0 || skip >= count) return rnd.Range(0, std::max(1, count - 1));
  std::vector<int> pool;
  for (int i = 0; i < count - 1; ++i)
    if (i != skip) pool.push_back(i);
  // Reached when the skipped entry was the only one before the last: with count 2 and skip 0 the
  // first pass finds nothing and this one adds 1. With count 1 and skip 0 the pool stays empty and
  // the result is -1.
  if (pool.empty())
    for (int i = 0; i < count; ++i)
      if (i != skip) pool.push_back(i);
  if (pool.empty()) return -1;
  return pool[size_t(rnd.Range(0, int(pool.size())))];
}

}  // namespace bumper

namespace {
constexpr const char* kSitting = "CarSitting";
}

GameManager* PlayerControllerRoundFour::Gm() const { return GameManager::Instance(); }

bool PlayerControllerRoundFour::RoundOver() const {
  // A fighter without a director counts as being in a finished round, so it picks no targets.
  return !levelManager || levelManager->result.Complete(*levelManager);
}

void PlayerControllerRoundFour::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
  if (levelManager) levelManager->result.SetTimeScale(1);
}

void PlayerControllerRoundFour::Start() {
  if (isAi) LoadRandomAvatar();
  if (auto* own = Get<Animator>(); own && own->HasState(kSitting)) own->Play(kSitting);
  lastTouch.Reset();
  resetBool = false;
  if (isAi && !nav) nav = Get<NavAgent>();
  if (isAi) {
    thinkRepeat_ = Repeat(3.0f, [this] { SetNewTargetEnemy(); });
  } else {
    thinkRepeat_ = Repeat(3.0f, [this] { DistanceCheck(); });
  }
  if (levelManager) levelManager->RebuildNavigation();
  if (!isAi) BitmojiL();
  SitInCar();
  // The name tag: the player's display name, a bot a name other than the player's.
  std::string name;
  // playerName changes only when a tag was written; otherwise the default stays, and that is the
  // name a fall reports.
  if (fighters::WriteOwnNameTag(Obj(), isAi, levelManager ? levelManager->levelCam.Get() : nullptr,
                                Obj().GetEngine().Rand(), &name))
    playerName = name;
  GameManager* gm = Gm();
  if (gm && !gm->hatShopActive && hatGO && hatGO->ActiveSelf()) hatGO->SetActive(false);
}

// Called again after each avatar change, because the newly worn avatar's animator has to be put
// into the seated pose too. An animator without that state is left alone.
void PlayerControllerRoundFour::SitInCar() {
  if (anim && anim->HasState(kSitting)) anim->Play(kSitting);
}

// ---- dressing ----

void PlayerControllerRoundFour::LoadRandomAvatar() {
  if (minigames::WearBotAvatar(*this, "bumper").index >= 0) SitInCar();
}

void PlayerControllerRoundFour::BitmojiL() {
  fighters::WornAvatar w = minigames::WearPlayerStock(*this);
  if (w.megaPunch) w.megaPunch->SetActive(false);  // no mega punch in a car
  minigames::SwapInDownloaded(*this, false, [this](const fighters::SwappedAvatar&) { SitInCar(); });
}

// ---- movement ----

bool PlayerControllerRoundFour::IsGrounded() const { return grounded_.Test(Obj()); }

void PlayerControllerRoundFour::Update() { Steer(GameTime().deltaTime); }

void PlayerControllerRoundFour::Steer(float dt) {
  if (!levelManager) return;
  if (!levelManager->startGame || levelManager->IsGameCompleted()) {
    // Stopping the steering alone would leave the agent following its old path, so a completed
    // round also clears it. Before play starts the path is left untouched.
    if (isAi && nav && nav->HasDestination() && levelManager->IsGameCompleted()) nav->ResetPath();
    return;
  }
  GameManager* gm = Gm();
  fighters::SteerStep step{rb.Get(), moveSpeed, turnSpeed, isAi};
  // While a bounce is running the car does not drive, which keeps steering from overriding the
  // recoil velocity.
  step.runs = !pauseMovement;
  fighters::Steer(
      Obj(), step, dt, [this] { SteerBot(); }, [this] { return IsGrounded(); },
      [gm] { return fighters::StickDirection(fighters::StickOf(gm ? gm->dynamicJoystickRoundTwo.Get() : nullptr)); });
}

void PlayerControllerRoundFour::SteerBot() { minigames::SteerBotToTarget(*this); }

void PlayerControllerRoundFour::LateUpdate() {
  // A grounded bot is stopped each frame so leftover physics speed does not add to its agent's
  // movement. The canPunch test exempts a bot that has just rammed, whose bounce would otherwise
  // be wiped out in the same frame.
  if (isAi && rb && canPunch && IsGrounded()) rb->SetVelocity({});
}

void PlayerControllerRoundFour::SetNewTargetEnemy() {
  if (!levelManager || RoundOver()) return;
  Random& rnd = Obj().GetEngine().Rand();
  // About half the draws roam to a wavepoint; the rest look for a car to ram.
  bool roam = rnd.Range(0.0f, 100.0f) <= 50.0f;
  std::vector<Object*> points;
  for (const ObjRef& w : levelManager->wavepoints)
    if (w) points.push_back(w.Get());
  if (!roam) {
    std::vector<Object*> bots = minigames::LiveBots(*levelManager);
    auto self = std::find(bots.begin(), bots.end(), GetObject());
    // The bot passes its own position in the list so that it cannot target itself. If it is not
    // among the live bots, -1 turns the skipping off.
    int i = bumper::DrawTargetIndex(int(bots.size()), rnd, self == bots.end() ? -1 : int(self - bots.begin()));
    if (i >= 0) {
      target = bots[size_t(i)];
      return;
    }
    // No other bot is left: the last bot goes for the player while the player is still out there.
    Object* player = levelManager->playerObj.Get();
    if (player && player->ActiveInHierarchy()) {
      target = player;
      return;
    }
  }
  // Reached by roaming bots and by hunters with neither a bot nor an active player to chase. With
  // no wavepoints the old target stays.
  int i = bumper::DrawTargetIndex(int(points.size()), rnd);
  if (i >= 0) target = points[size_t(i)];
}

// ---- falls ----

void PlayerControllerRoundFour::OnTriggerEnter(Object& other) {
  if (other.CompareTag("OceanBed")) FellInWater();
}

void PlayerControllerRoundFour::FellInWater() {
  if (!levelManager) return;
  LevelManagerRoundFour& lm = *levelManager;
  minigames::DropInWater(lm, lm.result, Obj(), isAi, playerName, eliminated_, [this, &lm] {
    // A bot the player knocked in counts as a kill and is announced on the HUD by its name tag.
    minigames::CreditPlayerKill(*this, [this] {
      auto* tag = nameTextGO ? nameTextGO->Get<WorldText>() : nullptr;
      return tag ? tag->text : playerName;
    });
    lm.BotDead(this);
  });
}

void PlayerControllerRoundFour::DistanceCheck() {
  if (levelManager) minigames::FellOutOfWorld(*levelManager, levelManager->result, Obj(), eliminated_);
}

// ---- contact ----

void PlayerControllerRoundFour::OnCollisionEnter(const Collision& c) { minigames::SettleContact(*this, c.other); }

bool PlayerControllerRoundFour::ThisShallPunch(PlayerControllerRoundFour* other) {
  fighters::DuelFighter self{Obj().Position(), Obj().Forward(), Obj().Up(), false};
  Object* o = other->GetObject();
  fighters::DuelFighter them{o->Position(), o->Forward(), o->Up(), false};
  return fighters::PunchDuel(self, them, !isAi, Obj().GetEngine().Rand());
}

void PlayerControllerRoundFour::Punch(PlayerControllerRoundFour* other) {
  if (!other || !canPunch) return;
  canPunch = false;
  // Remembers the rammer so that a later fall into the water can be credited to it.
  other->lastTouch = GetObject();
  StartTask(PunchResetCr());
  other->Stunned();
  // The shove follows the rammer's facing, not the line between the cars, and replaces the rammed
  // car's velocity rather than adding to it.
  if (other->rb) other->rb->SetVelocity(Obj().Forward() * punchForce);
  if (rb) rb->SetVelocity({});
}

Task PlayerControllerRoundFour::PunchResetCr() {
  co_await Wait{0.25f};
  canPunch = true;
  if (rb) rb->SetVelocity({});
}

void PlayerControllerRoundFour::RecoilPlayerBack(float power, Vec3 recoilVector) {
  pauseMovement = true;
  canPunch = false;
  Stunned();
  // Only the direction of recoilVector matters, as it is normalized first. A power of 5 times the
  // factor 3 gives a speed of 15, whatever the vector's length.
  if (rb) rb->SetVelocity(recoilVector.Normalized() * power * kBounceFactor);
  StartTask(BounceResetCr());
}

Task PlayerControllerRoundFour::BounceResetCr() {
  co_await Wait{0.25f};
  pauseMovement = false;
  canPunch = true;
  // Clears what is left of the bounce as driving resumes, so the car does not keep sliding
  // backwards.
  if (rb) rb->SetVelocity({});
}

void PlayerControllerRoundFour::Stunned() { minigames::Stun(*this); }

void PlayerControllerRoundFour::LockContact() { minigames::LockContact(*this); }

}  // namespace sb::game
