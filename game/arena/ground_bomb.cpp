/*
 * Runs a ground bomb from its appearance to its end. Start chooses between a looping colour and
 * scale tween and a timed balloon task; both finish in GoOff, as does a fighter entering the
 * trigger. GoOff plays the effect, asks the level manager for the next bomb, destroys this one
 * and, only when a fighter set it off, throws back the fighters in range. Enabled bombs are also
 * kept in a shared list that All exposes.
 */
#include "game/arena/ground_bomb.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {
// The model that flashes: the first child of the bomb's first child.
MeshRenderer* FlashRenderer(Object& bomb) {
  Object* holder = bomb.Child(0);
  Object* model = holder ? holder->Child(0) : nullptr;
  return model ? model->GetInChildren<MeshRenderer>(true) : nullptr;
}
}  // namespace

namespace {
// A function-local static is built on first use, so a bomb can register whatever the order of
// static initialisation.
std::vector<BomberScript*>& Live() {
  static std::vector<BomberScript*> live;
  return live;
}
}  // namespace

const std::vector<BomberScript*>& BomberScript::All() { return Live(); }
void BomberScript::OnEnable() { Live().push_back(this); }
// The list holds raw pointers, so a bomb must leave it here, or All would hand out a dead one.
void BomberScript::OnDisable() { std::erase(Live(), this); }

void BomberScript::SetFlash(Color c) {
  if (MeshRenderer* r = FlashRenderer(Obj())) r->SetColor(c);
}

Color BomberScript::FlashColor() const {
  MeshRenderer* r = FlashRenderer(Obj());
  return r ? r->GetColor() : Color::White();
}

void BomberScript::Start() {
  Random& rnd = Obj().GetEngine().Rand();
  areaDirection_ = rnd.Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
  if (isBalloon) {
    swellDirection_ = rnd.Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
    // The balloon has no tween; Update does its swelling, and this task only times the burst.
    StartTask(BalloonCr());
    return;
  }
  Object* self = GetObject();
  // Join runs the scaling alongside the colour change before it, so one loop takes 0.25 + 0.25 =
  // 0.5 s and six take 3 s.
  Sequence seq = Tweens::NewSequence(self);
  auto get = [this] { return FlashColor(); };
  auto set = [this](Color c) { SetFlash(c); };
  seq.Append(Tweens::ColorTo(self, get, set, Color::Red(), 0.25f))
      .Join(Tweens::Scale(self, 1.5f, 0.25f))
      .Append(Tweens::ColorTo(self, get, set, Color::White(), 0.25f))
      .Join(Tweens::Scale(self, 1.0f, 0.25f))
      .SetLoops(6)
      .OnComplete([this] { GoOff(false); });
}

void BomberScript::Update() {
  float dt = GameTime().deltaTime;
  if (areaSprite) areaSprite->Rotate({0, 50.0f * areaDirection_ * dt, 0});
  if (isBalloon && !goneOff_) {
    // Linear growth: at the default factor 5 and dt 0.02, each axis gains 0.1 a frame, about 10
    // over the two seconds.
    float g = scaleFactorBalloon * dt;
    Obj().SetLocalScale(Obj().LocalScale() + Vec3{g, g, g});
    Obj().Rotate({0, 350.0f * swellDirection_ * dt, 0});
  }
}

Task BomberScript::BalloonCr() {
  co_await Wait{1.0f};
  co_await Wait{1.0f};
  GoOff(false);
}

Object* BomberScript::BlastEffect() {
  Object* tmpl = isBalloon ? waterExplosionFx.Get() : explosionFx.Get();
  if (!tmpl) return nullptr;
  Object* fx = Obj().GetEngine().CloneAt(tmpl, Obj().Position() + Vec3{0, 1, 0}, Quat::Identity());
  if (fx) fx->SetLocalScale(fx->LocalScale() * 2.0f);
  return fx;
}

// `blast` is true only when a fighter ran into the bomb; a fuse that simply runs out passes false
// and pushes nobody.
void BomberScript::GoOff(bool blast) {
  if (goneOff_) return;  // once, whatever set it off
  goneOff_ = true;
  Engine& e = Obj().GetEngine();
  // The tween's callbacks capture this component, so they are stopped before the object is
  // destroyed.
  Tweens::KillAll(GetObject());
  Object* fx = BlastEffect();
  if (levelManager) levelManager->BringBomb();
  // The balloon's own burst leaves its splash to end by itself; every other effect goes in 3 s.
  if (fx && !(isBalloon && !blast)) e.Destroy(fx, 3.0f);
  e.Destroy(GetObject());  // at the end of the frame: the blast below still uses the position
  if (blast) AddExplosionForce();
}

void BomberScript::OnTriggerEnter(Object& other) {
  if (goneOff_) return;
  // The search goes up through the parents, so a collider on a fighter's child object sets the
  // bomb off too.
  if (!other.GetInParent<PlayerController>()) return;
  GoOff(true);
}

std::vector<PlayerController*> BomberScript::PlayersUnderArea() const {
  std::vector<PlayerController*> out;
  PhysicsWorld* world = PhysicsWorld::Of(Obj().GetEngine());
  if (!world) return out;
  for (Object* o : world->OverlapSphere(Obj().Position(), radius)) {
    PlayerController* pc = o->GetInParent<PlayerController>();
    if (!pc) continue;
    bool seen = false;
    // A fighter can be reached through several overlapping objects; listing it once keeps it from
    // being thrown back more than once by the same blast.
    for (PlayerController* p : out) seen = seen || p == pc;
    if (!seen) out.push_back(pc);
  }
  return out;
}

void BomberScript::AddExplosionForce() {
  std::vector<PlayerController*> caught = PlayersUnderArea();
  GameManager* gm = GameManager::Instance();
  Object* player = gm ? gm->GetCurrentPlayerController() : nullptr;
  bool playerCaught = false;
  // The player is recognised either as the game manager's current player object or as a fighter
  // not run by AI. The sound plays once, however many are caught.
  for (PlayerController* pc : caught) playerCaught = playerCaught || pc->GetObject() == player || !pc->isAi;
  if (playerCaught && gm) gm->PlaySound("Explosion");
  for (PlayerController* pc : caught) pc->BlastBack();
}

}  // namespace sb::game
