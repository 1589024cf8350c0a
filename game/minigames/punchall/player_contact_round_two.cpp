// PlayerControllerRoundTwo's contacts: who punches whom, the punch, the bounce, the stun and the
// blast recoil. One exchange per contact: a pair of bots is settled by whichever handler runs
// first (the other finds its contact lock set); a player and a bot by the player's side.
#include "game/minigames/common/duel_fighter.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void PlayerControllerRoundTwo::OnCollisionEnter(const Collision& c) { minigames::SettleContact(*this, c.other); }

bool PlayerControllerRoundTwo::ThisShallPunch(PlayerControllerRoundTwo* other) {
  fighters::DuelFighter self{Obj().Position(), Obj().Forward(), Obj().Up(), megaPunch};
  Object* o = other->GetObject();
  fighters::DuelFighter them{o->Position(), o->Forward(), o->Up(), other->megaPunch};
  return fighters::PunchDuel(self, them, !isAi, Obj().GetEngine().Rand());
}

void PlayerControllerRoundTwo::Punch(PlayerControllerRoundTwo* other) {
  if (!other || !canPunch) return;
  canPunch = false;
  if (anim) {
    anim->SetBool("Attack", true);
    anim->SetInt("AttackIndex", megaPunch ? 1 : 0);
  }
  PlayState("Attack");
  other->lastTouch = GetObject();
  StartTask(PunchResetCr());
  other->Stunned();
  if (other->rb) other->rb->SetVelocity(Obj().Forward() * punchForce);
  if (rb) rb->SetVelocity({});
}

Task PlayerControllerRoundTwo::PunchResetCr() {
  if (!isAi && punchFx) punchFx->SetActive(true);
  co_await Wait{0.25f};
  if (punchFx) punchFx->SetActive(false);
  canPunch = true;
  if (anim) anim->SetBool("Attack", false);
  if (levelManager && levelManager->startGame && !levelManager->completed) PlayState("Run");
  if (rb) rb->SetVelocity({});
}

void PlayerControllerRoundTwo::RecoilPlayerBack(float power, Vec3 recoilVector) {
  megaPunch = false;
  canPunch = false;
  StartTask(BounceResetCr());
  Stunned();
  if (rb) rb->SetVelocity(recoilVector.Normalized() * power);
}

Task PlayerControllerRoundTwo::BounceResetCr() {
  co_await Wait{0.25f};
  canPunch = true;
  if (rb) rb->SetVelocity({});
}

void PlayerControllerRoundTwo::Recoil(PlayerControllerRoundTwo* other) {
  PlayerControllerRoundTwo* f = other ? other : this;
  f->canPunch = false;
  f->StartTask(f->PunchResetCr());
  f->Stunned();
  if (f->rb) f->rb->SetVelocity(-f->Obj().Forward() * f->punchForce);
}

void PlayerControllerRoundTwo::Stunned() { minigames::Stun(*this); }

void PlayerControllerRoundTwo::LockContact() { minigames::LockContact(*this); }

}  // namespace sb::game
