// PlayerController's contact handling: the punch duel, the exchange modes, the punch, the
// throw-backs, the stun and the contact lock.
#include <algorithm>

#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

// Sorts out one touch between two fighters. Between two bots, whichever handler runs first takes
// its lock, and the second then sees that lock on the other and leaves, so the pair trades once.
// In oppositesExchange mode the duel is skipped and this side counts as the winner.
void PlayerController::OnCollisionEnter(const Collision& c) {
  Object* o = c.other;
  if (!o || !levelManager) return;
  PlayerController* other = o->GetInParent<PlayerController>();
  if (!other || other == this) return;
  Object* otherObj = other->GetObject();
  if (!otherObj->CompareTag("Player") && !otherObj->CompareTag("Bot")) return;
  GameManager* gm = Gm();
  Exchanges mode = gm ? gm->exchange : Exchanges::none;
  if (mode == Exchanges::none) return;
  if (levelManager->completed || levelManager->playerLost || resetBool) return;
  // The player's exchange runs before the other fighter's lock is looked at. If the bot's handler
  // ran first and locked the bot, the player's part would otherwise be lost.
  if (!isAi) {
    bool wins = mode == Exchanges::oppositesExchange || ThisShallPunch(otherObj);
    ApplyExchange(other, arena::PlayerExchange(mode, wins, playerState, other->playerState), true);
  }
  if (other->resetBool) return;
  resetBool = true;
  StartTask(ContactLockCr());
  if (mode == Exchanges::oppositesExchange) SwitchBombs(other);
  if (isAi && otherObj->CompareTag("Bot")) {
    bool wins = mode == Exchanges::oppositesExchange || ThisShallPunch(otherObj);
    ApplyExchange(other, arena::BotExchange(mode, wins, playerState, other->playerState), false);
  }
}

// The caller sets resetBool; this only clears it. The lock outlasts the 0.25 s punch and stun, so
// bumping again during the shove starts no second exchange.
Task PlayerController::ContactLockCr() {
  co_await Wait{0.35f};
  resetBool = false;
}

void PlayerController::ApplyExchange(PlayerController* other, const arena::ExchangeResult& r, bool playerPart) {
  PlayerController* puncher = r.puncher == arena::Side::self ? this : other;
  PlayerController* punched = r.puncher == arena::Side::self ? other : this;
  // Whether this runs before or after the punch matters, because Punch picks its animation from
  // the bomb the puncher carries at that moment.
  auto applyStates = [&] {
    if (r.selfState) SetThisBomber(*r.selfState == PlayersState::bombed);
    if (r.otherState) other->SetThisBomber(*r.otherState == PlayersState::bombed);
  };
  GameManager* gm = Gm();
  if (r.statesBeforePunch) applyStates();
  // The player's status banner follows from its status change (SetThisBomber).
  if (r.switchedPunch) puncher->Punch(punched, true);
  else puncher->Punch(punched);
  if (!r.statesBeforePunch) applyStates();
  if (playerPart && gm && r.vibration > 0) gm->VibrateWithAmountAs(r.vibration);
  // Has to follow Punch, which zeroes the puncher's velocity and would wipe out the bounce.
  puncher->ThrowBack();
  if (playerPart && gm) gm->PlaySound("Hit");
}

bool PlayerController::ThisShallPunch(Object* otherObj) {
  PlayerController* other = otherObj ? otherObj->Get<PlayerController>() : nullptr;
  fighters::DuelFighter self{Obj().Position(), Obj().Forward(), Obj().Up(), megaPunch};
  fighters::DuelFighter them{otherObj ? otherObj->Position() : Vec3{}, otherObj ? otherObj->Forward() : Vec3::Forward(),
                          otherObj ? otherObj->Up() : Vec3::Up(), other && other->megaPunch};
  return fighters::PunchDuel(self, them, !isAi, Obj().GetEngine().Rand());
}

// Uses up the mega punch and weapon attack, then pushes the fighter backwards at 5 units a second.
// RecoilPlayerBack also stuns it.
void PlayerController::ThrowBack() {
  megaPunch = false;
  weaponAttack = false;
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  RecoilPlayerBack(5.0f, -Obj().Forward(), false);
}

void PlayerController::Punch(PlayerController* other) { Punch(other, false); }

void PlayerController::Punch(PlayerController* other, bool switched) {
  // A puncher still recovering or a dodging target drops the whole punch: no shove, no stun and no
  // change of lastTouch.
  if (!other || !canPunch || other->dodging) return;
  canPunch = false;
  if (anim) anim->SetBool("Attack", true);
  PlayState(switched || IsBombed() ? PlayerAnimationType::AttackB : PlayerAnimationType::Attack);
  // Remembered for the credit if this fighter is eliminated later; a newer punch replaces it.
  other->lastTouch = GetObject();
  StartTask(PunchResetCr());
  other->StartStun();
  // StunnedCr stops this after 0.25 s, so at the default force of 20 the shove covers about 5
  // units if nothing slows it.
  if (other->rb) other->rb->SetVelocity(Obj().Forward() * punchForce);
  if (rb) rb->SetVelocity({});
  if (PhysicsWorld* world = PhysicsWorld::Of(Obj().GetEngine())) {
    // The layer pair is a setting of the whole world, so it is switched off once and later punches
    // find it done.
    if (world->LayersCollide(kPunchingLayer, kPunchedLayer)) world->SetLayerCollision(kPunchingLayer, kPunchedLayer, false);
    PassThroughFor(kPunchingLayer, 0.25f);
    other->PassThroughFor(kPunchedLayer, 0.25f);
  }
}

void PlayerController::PassThroughFor(int layer, float seconds) {
  // Saved only on the way in. A second punch during the first would otherwise store a punch layer
  // as home and leave the fighter on it.
  if (!passingThrough_) homeLayer_ = Obj().Layer();
  passingThrough_ = true;
  Obj().SetLayer(layer);
  StartTask(PassThroughCr(++passToken_, seconds));
}

// Only the newest token restores the layer. With punches at 0 s and 0.1 s, the first task wakes at
// 0.25 s holding token 1, finds 2 and leaves; the second restores the layer at 0.35 s.
Task PlayerController::PassThroughCr(int token, float seconds) {
  co_await Wait{seconds};
  if (token != passToken_) co_return;  // a later punch holds the layer now
  passingThrough_ = false;
  Obj().SetLayer(homeLayer_);
}

Task PlayerController::PunchResetCr() {
  if (punchFx) punchFx->SetActive(true);
  co_await Wait{0.25f};
  if (punchFx) punchFx->SetActive(false);
  canPunch = true;
  if (anim) anim->SetBool("Attack", false);
  // Chosen from the bomb carried now, so a bomb that changed hands during the punch shows in the
  // run.
  PlayRunAnimation();
  if (rb) rb->SetVelocity({});
}

void PlayerController::StartStun() { StartTask(StunnedCr()); }

Task PlayerController::StunnedCr() {
  stunned = true;
  if (isAi) {
    canPunch = false;
    // The agent is off during the shove so that it does not steer against it.
    if (nav) nav->SetEnabled(false);
  }
  co_await Wait{0.25f};
  if (rb) rb->SetVelocity({});
  stunned = false;
  // A bot still in the air keeps its agent off; SteerBot switches it on again after landing.
  if (isAi && Grounded()) {
    canPunch = true;
    if (nav) nav->SetEnabled(true);
  }
}

void PlayerController::Recoil(PlayerController* other) {
  if (!other) return;
  canPunch = false;
  StartTask(PunchResetCr());
  other->StartStun();
  if (other->rb) other->rb->SetVelocity(-Obj().Forward() * punchForce);
}

void PlayerController::BlastBack() {
  canPunch = false;
  StartTask(PunchResetCr());
  StartStun();
  // Takes the armed multipliers back out: a force of 60 with a factor of 3 gives 20. The floor of
  // 1 rules out a division by zero and a throw stronger than punchForce.
  float strength = punchForce / std::max(armedPunchFactor, 1.0f);
  if (rb) rb->SetVelocity(-Obj().Forward() * strength);
}

void PlayerController::RecoilPlayerBack(float power, Vec3 recoilVector, bool changeDirection) {
  canPunch = false;
  StartTask(RecoilResetCr());
  StartStun();
  if (rb) rb->SetVelocity(recoilVector * power);
  if (changeDirection) Obj().Rotate({0, 180, 0}, true);
}

Task PlayerController::RecoilResetCr() {
  co_await Wait{0.25f};
  canPunch = true;
  if (rb) rb->SetVelocity({});
}

void PlayerController::SwitchBombs(PlayerController* other) {
  if (!other) return;
  // Both new states are worked out before either is set, so the first change cannot affect the
  // second.
  arena::Swap s = arena::SwitchBombs(playerState, other->playerState);
  if (!s.happens) return;
  SetThisBomber(s.self == PlayersState::bombed);
  other->SetThisBomber(s.other == PlayersState::bombed);
  PlayerStateChangeFx();
}

void PlayerController::PlayerStateChangeFx() {
  GameManager* gm = Gm();
  if (!gm || !gm->playerStateChengeFx) return;
  Object* tmpl = gm->playerStateChengeFx.Get();
  Object* fx = Obj().GetEngine().CloneAt(tmpl, Obj().Position(), tmpl->Rotation());
  if (fx) Obj().GetEngine().Destroy(fx, 1.0f);
}

}  // namespace sb::game
