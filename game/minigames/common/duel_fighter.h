// What the fighters of the rounds where every contact is a duel (punch-all's punch, bumper's ram)
// do alike, written once for any fighter type F with the fields those rounds share: isAi, rb,
// nav, target, stunned, canPunch, resetBool, lastTouch, playerName, levelManager (a director with
// `result` and BotDead(F*)), and the operations IsGrounded(), SetNewTargetEnemy(),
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
//   FallInWater     the water: a bot leaves through BotDead and its name goes on the result list
//                   (the player is credited a kill, and `announce` names it on the HUD when
//                   given, when the player hit it last); the player places with at most
//                   kWinInPlaceBots bots left, else loses; once the round is decided the player
//                   only leaves the field and a bot stays
//   CheckFallenOut  the player at height -150 or lower has fallen out of the world: lost
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/minigames/common/bot_roster.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game::minigames {

inline constexpr int kWinInPlaceBots = 4;  // the player falling in with this many bots or fewer places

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
void FallInWater(F& self, bool& eliminated, const std::function<std::string()>& announce = {}) {
  auto* lm = self.levelManager.Get();
  if (!lm || eliminated) return;
  GameManager* gm = GameManager::Instance();
  if (lm->result.Complete(*lm)) {
    // The round is already decided: the player simply leaves the field; a bot stays where it is.
    if (!self.isAi) self.Obj().SetActive(false);
    return;
  }
  eliminated = true;
  if (self.isAi) {
    if (self.lastTouch && self.lastTouch.Get() != self.GetObject())
      if (auto* by = self.lastTouch->template Get<F>(); by && !by->isAi && gm && gm->inGamePanelRoundTwo)
        if (auto* hud = gm->inGamePanelRoundTwo->template GetInChildren<InGamePanelController>(true)) {
          hud->IncreaseKill();
          if (announce) hud->BringElimination(announce());
        }
    lm->result.AddEliminated(self.playerName);
    lm->BotDead(&self);
    return;
  }
  if (int(LiveBots(*lm).size()) <= kWinInPlaceBots) {
    lm->result.WinInPlace(*lm, self.GetObject());
    return;
  }
  lm->result.AddEliminated(self.playerName);
  if (gm) {
    gm->PlaySound("WaterSplash");
    gm->StopSound("BackgroundMusic3");
  }
  lm->result.Lose(*lm, "fell in the water");
}

template <class F>
void CheckFallenOut(F& self, bool& eliminated) {
  auto* lm = self.levelManager.Get();
  if (!lm || eliminated || self.Obj().GetEngine().TimeScale() == 0) return;
  if (self.Obj().Position().y > -150.0f) return;
  eliminated = true;
  lm->result.Lose(*lm, "fell out of the world");
}

}  // namespace sb::game::minigames
