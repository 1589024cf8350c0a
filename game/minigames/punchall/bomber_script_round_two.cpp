/*
 * Drives a bomb or balloon from spawn to blast. A bomb pulses on a tween sequence, a balloon grows
 * and spins while a task counts down, and a fighter's touch cuts either short. All of these end in
 * GoOff, which acts once: it spawns the effect, pushes nearby fighters if asked, tells the level
 * manager and destroys the object. Enabled instances also keep themselves in a shared list.
 */
#include "game/minigames/punchall/bomber_script_round_two.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {
// Holds raw pointers, which stay valid because OnDisable takes each one out. All() hands out this
// same vector, so enabling or disabling a bomb while looping over it invalidates the iterators.
std::vector<BomberScriptRoundTwo*>& Live() {
  static std::vector<BomberScriptRoundTwo*> live;
  return live;
}

// The renderer the pulse colours: the first child's first child, else any below the bomb.
MeshRenderer* PulseRenderer(Object& bomb) {
  Object* c = bomb.Child(0) ? bomb.Child(0)->Child(0) : nullptr;
  if (c)
    if (auto* r = c->Get<MeshRenderer>()) return r;
  return bomb.GetInChildren<MeshRenderer>(true);
}
}  // namespace

const std::vector<BomberScriptRoundTwo*>& BomberScriptRoundTwo::All() { return Live(); }

void BomberScriptRoundTwo::OnEnable() { Live().push_back(this); }

void BomberScriptRoundTwo::OnDisable() {
  auto& l = Live();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void BomberScriptRoundTwo::Start() {
  Random& rnd = Obj().GetEngine().Rand();
  areaDir_ = rnd.Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
  if (isBalloon) {
    spinDir_ = rnd.Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
    StartTask(BalloonCr());
    return;
  }
  // Six pulses of red and back to white, then the bomb goes off.
  Object* self = GetObject();
  MeshRenderer* r = PulseRenderer(*self);
  Ref<MeshRenderer> rr = r;
  auto color = [rr] { return rr ? rr->GetColor() : Color::White(); };
  auto setColor = [rr](Color c) {
    if (rr) rr->SetColor(c);
  };
  Sequence seq = Tweens::NewSequence(self);
  // Join runs the scaling alongside the colour change, so one loop takes 0.25 + 0.25 s and the six
  // loops give a 3 s fuse.
  seq.Append(Tweens::ColorTo(self, color, setColor, Color::Red(), 0.25f))
      .Join(Tweens::Scale(self, 1.5f, 0.25f))
      .Append(Tweens::ColorTo(self, color, setColor, Color::White(), 0.25f))
      .Join(Tweens::Scale(self, 1.0f, 0.25f))
      .SetLoops(6)
      .OnComplete([this] { GoOff(true, false, false); });
}

// Left untouched for 4 s, a balloon bursts with the water effect but pushes nobody.
Task BomberScriptRoundTwo::BalloonCr() {
  for (int i = 0; i < 4; ++i) co_await Wait{1.0f};
  GoOff(false, true, true);
}

void BomberScriptRoundTwo::Update() {
  float dt = GameTime().deltaTime;
  if (areaSprite) areaSprite->Rotate({0, 50.0f * areaDir_ * dt, 0}, true);
  if (isBalloon && !goneOff_) {
    // Growth is linear: over the full 4 s each axis gains about four times scaleFactorBalloon.
    float g = scaleFactorBalloon * dt;
    Obj().SetLocalScale(Obj().LocalScale() + Vec3{g, g, g});
    Obj().Rotate({0, 350.0f * spinDir_ * dt, 0}, true);
  }
}

void BomberScriptRoundTwo::OnTriggerEnter(Object& other) {
  if (goneOff_ || !other.Get<PlayerControllerRoundTwo>()) return;
  GoOff(true, isBalloon, false);
}

void BomberScriptRoundTwo::GoOff(bool push, bool balloonEffect, bool fxLeftAlone) {
  if (goneOff_) return;
  // Set before the effects and the push, so a touch and the timer cannot both set the bomb off or
  // call BringBomb twice.
  goneOff_ = true;
  Engine& e = Obj().GetEngine();
  Object* fx = balloonEffect ? waterExplosionFx.Get() : explosionFx.Get();
  if (fx) {
    Object* copy = e.CloneAt(fx, Obj().Position() + Vec3{0, 1, 0}, Quat::Identity());
    if (copy && !fxLeftAlone) e.Destroy(copy, 3.0f);
    else if (copy) e.Destroy(copy, 6.0f);  // a splash ends by itself; the copy goes later
  }
  if (push) Push();
  if (levelManager) levelManager->BringBomb();
  // A touch can come in mid-pulse; killing the tweens keeps the sequence from running on against
  // an object that is being destroyed.
  Tweens::KillAll(GetObject());
  e.Destroy(GetObject());
}

std::vector<PlayerControllerRoundTwo*> BomberScriptRoundTwo::FightersInBlast() const {
  std::vector<PlayerControllerRoundTwo*> out;
  PhysicsWorld* world = PhysicsWorld::Of(Obj().GetEngine());
  if (!world) return out;
  for (Object* o : world->OverlapSphere(Obj().Position(), radius)) {
    auto* pc = o->Get<PlayerControllerRoundTwo>();
    // The overlap may report a fighter more than once, for instance through several colliders; the
    // search keeps one entry, so each fighter recoils once per blast.
    if (pc && std::find(out.begin(), out.end(), pc) == out.end()) out.push_back(pc);
  }
  return out;
}

void BomberScriptRoundTwo::Push() {
  // The hits are gathered before anyone recoils, so the push cannot change who counts as in range.
  // The sound plays even when the list is empty.
  std::vector<PlayerControllerRoundTwo*> hit = FightersInBlast();
  if (GameManager* gm = GameManager::Instance()) gm->PlaySound("Explosion");
  for (PlayerControllerRoundTwo* pc : hit) pc->Recoil(pc);
}

}  // namespace sb::game
