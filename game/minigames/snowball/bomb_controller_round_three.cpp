/*
 * Carries a snowball from the hand to its removal. Update grows it and, once Shoot has stored a
 * direction, moves it along. Trigger and collision callbacks both feed Contact, which sorts by tag
 * into water, snowball or fighter. Burst is an explosion followed by Vanish, the common removal.
 * The flag gone_ is tested on the way into throws, contacts and removal, so a snowball ends once,
 * while growth, speed and the end of the round are read from the director.
 */
#include "game/minigames/snowball/bomb_controller_round_three.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/minigames/snowball/player_controller_round_three.h"
#include "game/shell/game_manager.h"

namespace sb::game {

LevelManagerRoundThree* BombControllerRoundThree::Director() const { return LevelManagerRoundThree::Instance(); }

void BombControllerRoundThree::Start() { sizeIncrease = true; }

Object* BombControllerRoundThree::Visual() const {
  Object* holder = Obj().Child(0);
  return holder ? holder->Child(1) : nullptr;
}

void BombControllerRoundThree::Grow(float amount, float spinDegrees) {
  LevelManagerRoundThree* lm = Director();
  float cap = lm ? lm->maxBombScale : 0;
  Vec3 s = Obj().LocalScale();
  if (cap <= 0 || s.x < cap) {
    float grown = s.x + amount;
    if (cap > 0) grown = std::min(grown, cap);
    // The step is worked out on x and reused for y and z. With a cap of 3, x at 2.9 and an amount
    // of 0.5, grown is cut from 3.4 to 3 and each axis gains 0.1.
    float step = grown - s.x;
    Obj().SetLocalScale({s.x + step, s.y + step, s.z + step});
  }
  if (Object* v = Visual()) v->SetLocalRotation(v->LocalRotation() * Quat::Euler(0, 0, spinDegrees));
}

void BombControllerRoundThree::Update() {
  if (gone_) return;
  LevelManagerRoundThree* lm = Director();
  if (!lm) {
    LogWarn("snowball", "a snowball without a snowball director; removed");
    Vanish();
    return;
  }
  if (lm->completed) {
    Vanish();
    return;
  }
  float dt = GameTime().deltaTime;
  // Shoot does not switch this off, so a thrown snowball goes on growing in flight up to the cap.
  if (sizeIncrease) Grow(lm->scaleFactor * dt, lm->rotationFactor * dt);
  if (thrown_) Obj().SetPosition(Obj().Position() + direction_ * (lm->speedFactor * dt));
}

void BombControllerRoundThree::Shoot(Vec3 shootDirection) {
  if (gone_ || thrown_) return;
  thrown_ = true;
  direction_ = shootDirection;
  if (ThrownByPlayer())
    if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  if (auto* rb = Get<RigidBody>()) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
  }
  // From here on, meetings with other solid colliders arrive through OnCollisionEnter instead of
  // OnTriggerEnter; both lead to Contact.
  if (auto* sc = Get<SphereCollider>()) sc->SetTrigger(false);
  if (auto* mc = Get<MeshCollider>()) mc->SetTrigger(false);
}

bool BombControllerRoundThree::ThrownByPlayer() const { return playerObj && playerObj->CompareTag("Player"); }

void BombControllerRoundThree::OnTriggerEnter(Object& other) { Contact(other); }

void BombControllerRoundThree::OnCollisionEnter(const Collision& c) {
  if (c.other) Contact(*c.other);
}

void BombControllerRoundThree::Contact(Object& other) {
  if (gone_) return;
  if (other.CompareTag("OceanBed")) {
    Vanish();
    return;
  }
  if (other.CompareTag("Bomb")) {
    if (auto* ball = other.Get<BombControllerRoundThree>(); ball && ball != this) HitSnowball(*ball);
    return;
  }
  if (other.CompareTag("Player") || other.CompareTag("Bot")) {
    if (playerObj && playerObj.Get() == &other) return;  // its own thrower
    if (auto* fighter = other.Get<PlayerControllerRoundThree>()) HitFighter(*fighter);
  }
}

void BombControllerRoundThree::HitSnowball(BombControllerRoundThree& other) {
  if (other.gone_) return;
  // Both snowballs report the meeting; whichever reports first settles it for the pair.
  if (ThrownByPlayer() || other.ThrownByPlayer())
    if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(10);
  // Sizes 1.2 and 0.8 burst the 0.8 one, and the other carries on unchanged.
  float mine = Size(), theirs = other.Size();
  if (mine > theirs) {
    other.Burst();
  } else if (mine < theirs) {
    Burst();
  } else {
    other.Burst();
    Burst();
  }
}

void BombControllerRoundThree::HitFighter(PlayerControllerRoundThree& fighter) {
  LevelManagerRoundThree* lm = Director();
  if (!lm) return;
  // A fighter already out of the round (in the water, or the round decided) is left alone.
  if (!fighter.InPlay()) return;
  if (fighter.BombExists()) fighter.DestroyBomb();
  // Read back in the fighter's FellInWater, where a later fall pays the thrower.
  fighter.lastTouch = playerObj;
  Vec3 push = fighter.Obj().Position() - Obj().Position();
  // RecoilPlayerBack multiplies the two: at size 2, recoilPower 1 and centres 1.5 apart, the
  // fighter leaves at speed 3.
  fighter.RecoilPlayerBack(Size() * lm->recoilPower, push, false);
  Burst();
}

bool BombControllerRoundThree::Burst() {
  if (gone_) return false;
  if (GameManager* gm = GameManager::Instance()) gm->BringExplosion(Obj().Position(), Obj().LossyScale());
  Vanish();
  return true;
}

void BombControllerRoundThree::Vanish() {
  if (gone_) return;
  // Set before the rest, so a callback raised by detaching, hiding or destroying finds the
  // snowball already gone and returns.
  gone_ = true;
  sizeIncrease = false;
  // Out of its fighter's hands at once, so BombExists reads false from now on.
  if (Obj().Parent()) Obj().SetParent(nullptr, true);
  Obj().SetActive(false);
  Obj().GetEngine().Destroy(GetObject());
}

}  // namespace sb::game
