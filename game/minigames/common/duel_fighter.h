// What the fighters of the rounds where every contact is a duel (punch-all's punch, bumper's ram)
// do alike, written once for any fighter type F with the fields those rounds share: isAi, rb,
// nav, target, stunned, canPunch, resetBool, lastTouch, levelManager (a director with `result`),
// and the operations IsGrounded(), SetNewTargetEnemy(),
// ThisShallPunch(F*), Punch(F*), RecoilPlayerBack(power, direction), LockContact() and the
// constant kBounce.
//
//   SettleContact   one exchange per contact: the player's handler settles a player-and-bot pair
//                   (the player feels 30 when it hits, 15 when it is hit, and hears "Hit"); for two
//                   bots, whichever handler runs first settles it and the other finds the contact
//                   cool-down set. The hitter bounces back. Nothing once the round is decided.
//   SteerBotToTarget a bot on the ground and not stunned walks its agent to its target, choosing
//                   a new one when it has none or comes within 3 of it (on x and y, as bots have
//                   always measured it)
//   Stun            0.25 s without steering (a bot also cannot hit and its agent stops); at the
//                   end the velocity is zeroed and a bot on the ground gets both back
//   LockContact     the 0.35 s contact cool-down (resetBool)
//   CreditPlayerKill a bot that drops out after the player hit it last counts as the player's kill
//                   on the round-two HUD, which also names it when `announce` is given
// (The water and the world's floor are round_two_fighter.h's, shared by every mini-game.)
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game::minigames {

template <class F>
void SettleContact(F& self, Object* otherObj) {
  if (!otherObj || !(otherObj->CompareTag("Player") || otherObj->CompareTag("Bot"))) return;
  auto* lm = self.levelManager.Get();
  if (!lm || lm->completed || lm->result.Decided() || self.resetBool) return;
  auto* other = otherObj->template Get<F>();
  if (!other) return;
  GameManager* gm = GameManager::Instance();
  if (!self.isAi) {
    if (self.ThisShallPunch(other)) {
      self.Punch(other);
      if (gm) gm->VibrateWithAmountAs(30);
      self.RecoilPlayerBack(F::kBounce, -self.Obj().Forward());
    } else {
      other->Punch(&self);
      if (gm) gm->VibrateWithAmountAs(15);
      other->RecoilPlayerBack(F::kBounce, -otherObj->Forward());
    }
    if (gm) gm->PlaySound("Hit");
  }
  if (other->resetBool) return;
  self.LockContact();
  if (self.isAi && otherObj->CompareTag("Bot")) {
    if (self.ThisShallPunch(other)) {
      self.Punch(other);
      self.RecoilPlayerBack(F::kBounce, -self.Obj().Forward());
    } else {
      other->Punch(&self);
      other->RecoilPlayerBack(F::kBounce, -otherObj->Forward());
    }
  }
}

template <class F>
void SteerBotToTarget(F& self) {
  if (!self.IsGrounded() || self.stunned) return;
  if (self.nav) self.nav->SetEnabled(true);
  if (!self.target) self.SetNewTargetEnemy();
  if (self.target) {
    Vec3 a = self.Obj().Position(), b = self.target->Position();
    float dx = a.x - b.x, dy = a.y - b.y;
    if (std::sqrt(dx * dx + dy * dy) <= 3.0f) self.SetNewTargetEnemy();
  }
  if (self.target && self.nav && self.nav->Enabled()) self.nav->SetDestination(self.target->Position());
}

template <class F>
Task StunCr(F& self) {
  co_await Wait{0.25f};
  if (self.rb) self.rb->SetVelocity({});
  self.stunned = false;
  if (self.isAi && self.IsGrounded()) {
    self.canPunch = true;
    if (self.nav) self.nav->SetEnabled(true);
  }
}

template <class F>
void Stun(F& self) {
  self.stunned = true;
  if (self.isAi) {
    self.canPunch = false;
    if (self.nav) self.nav->SetEnabled(false);
  }
  self.StartTask(StunCr(self));
}

template <class F>
Task ContactLockCr(F& self) {
  self.resetBool = true;
  co_await Wait{0.35f};
  self.resetBool = false;
}

template <class F>
void LockContact(F& self) {
  self.StartTask(ContactLockCr(self));
}

template <class F>
void CreditPlayerKill(F& self, const std::function<std::string()>& announce = {}) {
  if (!self.lastTouch || self.lastTouch.Get() == self.GetObject()) return;
  auto* by = self.lastTouch->template Get<F>();
  GameManager* gm = GameManager::Instance();
  if (!by || by->isAi || !gm || !gm->inGamePanelRoundTwo) return;
  auto* hud = gm->inGamePanelRoundTwo->template GetInChildren<InGamePanelController>(true);
  if (!hud) return;
  hud->IncreaseKill();
  if (announce) hud->BringElimination(announce());
}

}  // namespace sb::game::minigames
