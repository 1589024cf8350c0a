// PlayerControllerRoundFive's bumps: who punches whom, the punch, the recoil, the stun and their
// timers. A bump between the player and a bot is settled by the player's side; a pair of bots by
// whichever handles the contact first (the other finds its contact cool-down running).
#include "game/fighters/fighter_rules.h"
#include "game/minigames/circle/level_manager_round_five.h"
#include "game/minigames/circle/player_controller_round_five.h"
#include "game/shell/game_manager.h"

namespace sb::game {

// Settles the bump, then starts this fighter's own contact cool-down. Nothing happens once the
// round is completed, while this fighter is still cooling down, or when the other object lacks
// this component.
void PlayerControllerRoundFive::OnCollisionEnter(const Collision& c) {
  Object* otherObj = c.other;
  if (!otherObj || !(otherObj->CompareTag("Player") || otherObj->CompareTag("Bot"))) return;
  if (!levelManager || levelManager->completed || resetBool) return;
  auto* other = otherObj->Get<PlayerControllerRoundFive>();
  if (!other) return;
  GameManager* gm = GameManager::Instance();
  if (!isAi) {
    if (ThisShallPunch(other)) {
      Punch(other);
      if (gm) gm->VibrateWithAmountAs(30);
      // Has to follow Punch, which zeroes the puncher's velocity: in the other order the recoil
      // would be wiped out.
      RecoilBack(kRecoilSpeed, -Obj().Forward());
    } else {
      other->Punch(this);
      if (gm) gm->VibrateWithAmountAs(15);
      other->RecoilBack(kRecoilSpeed, -otherObj->Forward());
    }
    if (gm) gm->PlaySound("Hit");
  }
  // Tested only after the player's exchange, so the player can still trade punches with a bot that
  // is cooling down; between two bots it ends the second handler here.
  if (other->resetBool) return;
  StartTask(ContactCoolDownCr());
  if (isAi && otherObj->CompareTag("Bot")) {
    if (ThisShallPunch(other)) {
      Punch(other);
      RecoilBack(kRecoilSpeed, -Obj().Forward());
    } else {
      other->Punch(this);
      other->RecoilBack(kRecoilSpeed, -otherObj->Forward());
    }
  }
}

bool PlayerControllerRoundFive::ThisShallPunch(PlayerControllerRoundFive* other) {
  fighters::DuelFighter self{Obj().Position(), Obj().Forward(), Obj().Up(), false};
  Object* o = other->GetObject();
  fighters::DuelFighter them{o->Position(), o->Forward(), o->Up(), false};
  return fighters::PunchDuel(self, them, !isAi, Obj().GetEngine().Rand());
}

void PlayerControllerRoundFive::Punch(PlayerControllerRoundFive* other) {
  // With canPunch off the punch is dropped, but the callers still apply the recoil.
  if (!other || !canPunch) return;
  canPunch = false;
  if (anim) {
    anim->SetBool("Attack", true);
    anim->SetInt("AttackIndex", 0);
  }
  PlayState("Attack");
  StartTask(PunchResetCr());
  other->Stun();
  // Stun goes first: it turns a bot's canPunch off, and with canPunch on LateUpdate would zero
  // this velocity for a bot on the ground.
  if (other->rb) other->rb->SetVelocity(Obj().Forward() * punchForce);
  if (rb) rb->SetVelocity({});
}

// Gives the punch back after 0.05 s; the effect and the attack pose last until 0.25 s.
Task PlayerControllerRoundFive::PunchResetCr() {
  if (!isAi && punchFx) punchFx->SetActive(true);
  co_await Wait{0.05f};
  canPunch = true;
  co_await Wait{0.2f};
  if (!isAi && punchFx) punchFx->SetActive(false);
  if (anim) anim->SetBool("Attack", false);
  if (Playing()) PlayState("Run");
  if (rb) rb->SetVelocity({});
}

void PlayerControllerRoundFive::RecoilBack(float speed, Vec3 direction) {
  canPunch = false;
  StartTask(RecoilResetCr());
  Stun();
  if (rb) rb->SetVelocity(direction.Normalized() * speed);
}

Task PlayerControllerRoundFive::RecoilResetCr() {
  co_await Wait{0.05f};
  canPunch = true;
  co_await Wait{0.2f};
  if (rb) rb->SetVelocity({});
}

void PlayerControllerRoundFive::Stun() {
  stunned = true;
  if (isAi) {
    canPunch = false;
    if (nav) nav->SetEnabled(false);
  }
  StartTask(StunCr());
}

Task PlayerControllerRoundFive::StunCr() {
  co_await Wait{0.05f};
  co_await Wait{0.2f};
  stunned = false;
  if (rb) rb->SetVelocity({});
  // A bot in the air gets nothing back here: BotStep switches its agent on once it is grounded. A
  // drowned bot's agent stays off until DrownedCr has moved it.
  if (isAi && IsGrounded()) {
    canPunch = true;
    if (nav && !isDrowned) nav->SetEnabled(true);
  }
}

// At 0.35 s this outlasts the 0.25 s stun by a tenth of a second.
Task PlayerControllerRoundFive::ContactCoolDownCr() {
  resetBool = true;
  co_await Wait{0.35f};
  resetBool = false;
}

}  // namespace sb::game
