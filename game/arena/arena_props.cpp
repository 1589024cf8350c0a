#include "game/arena/arena_props.h"

#include <cmath>

#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

PlayerController* FighterOf(Object* o) {
  if (!o || !(o->CompareTag("Player") || o->CompareTag("Bot"))) return nullptr;
  return o->Get<PlayerController>();
}

// Grows the prop to `bulge` and shrinks it back to `rest`, `duration` seconds each. A bulge
// still running when the next contact comes is cut short at the rest scale first, so the prop
// never drifts away from its own size.
void Bulge(Object& prop, float bulge, float rest, float duration) {
  Tweens::KillAll(&prop);
  prop.SetLocalScale({rest, rest, rest});
  Tweens::NewSequence(&prop)
      .Append(Tweens::Scale(&prop, bulge, duration).SetEase(Ease::OutQuad))
      .Append(Tweens::Scale(&prop, rest, duration).SetEase(Ease::InOutQuad));
}

}  // namespace

PlayerController* BounceFighter(Object& prop, const Collision& c, LevelManager* lm, float bulge, float rest,
                                float duration) {
  PlayerController* pc = FighterOf(c.other);
  if (!pc) return nullptr;
  Bulge(prop, bulge, rest, duration);
  GameManager* gm = GameManager::Instance();
  if (!pc->isAi && gm) {
    gm->PlaySound("Bounce");
    gm->VibrateWithAmountAs(kBounceVibration);
  }
  // The contact's normal points from the fighter into the prop: reversed, it leads away from
  // the prop. Kept level, so a bump on a sloping cone throws along the floor, not into the sky.
  Vec3 away = -c.normal;
  away.y = 0;
  if (away.Length() < 1e-3f) {
    away = c.other->Position() - prop.Position();
    away.y = 0;
  }
  if (away.Length() < 1e-3f) away = -c.other->Forward();
  float power = lm ? lm->railRecoilForce : 30.0f;
  pc->RecoilPlayerBack(power, away.Normalized(), true);
  return pc;
}

void BounceConeScript::OnCollisionEnter(const Collision& c) {
  BounceFighter(Obj(), c, levelManager.Get(), bulgeScale, defaultScale, duration);
}

void RailBulgeScript::OnCollisionEnter(const Collision& c) {
  BounceFighter(Obj(), c, levelManager.Get(), bulgeScale, 1.0f, duration);
}

// ---- hazards ----

void SpikesCubeScript::OnTriggerEnter(Object& other) {
  if (PlayerController* pc = FighterOf(&other)) pc->CaughtByHazard(*this, "spiked");
}

void PunchingPrefabScript::OnCreate() {
  if (!gameManager) gameManager = Obj().GetEngine().FindWithTag("GameController");
}

void PunchingPrefabScript::Start() {
  for (auto* list : {&redCrushed, &blueCrushed})
    for (const ObjRef& f : *list)
      if (f) f->SetActive(false);
}

namespace {
void BringNext(std::vector<ObjRef>& list, int& count) {
  // The last figure of the list is the last one shown: later victims add none.
  if (count < 0 || size_t(count) >= list.size()) return;
  if (Object* f = list[size_t(count)].Get()) f->SetActive(true);
  ++count;
}
}  // namespace

void PunchingPrefabScript::BringRedCrushed() { BringNext(redCrushed, redCount); }
void PunchingPrefabScript::BringBlueCrushed() { BringNext(blueCrushed, blueCount); }

void PunchbagScript::Start() {
  if (!pps && Obj().Parent()) pps = Obj().Parent()->Get<PunchingPrefabScript>();
}

void PunchbagScript::OnTriggerEnter(Object& other) {
  PlayerController* pc = FighterOf(&other);
  if (!pc) return;
  bool bombed = pc->IsBombed();
  bool player = !pc->isAi;
  if (!pc->CaughtByHazard(*this, "crushed by a punching machine")) return;
  if (!pps) pps = Obj().GetInParent<PunchingPrefabScript>();
  if (PunchingPrefabScript* m = pps.Get()) {
    if (bombed) m->BringRedCrushed();
    else m->BringBlueCrushed();
  }
  if (player)
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound("Explosion");
}

// ---- scenery ----

void TubesController::Start() {
  float to = Obj().LocalPosition().y + amount;
  Tweens::MoveLocalY(GetObject(), to, speed).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void Rotator::Update() { Obj().Rotate({0, speed * GameTime().deltaTime, 0}); }

void BalloonAnimation::Start() {
  Vec3 s = Obj().LocalScale();
  prevScale = {s.x, s.y};
}

void BalloonAnimation::Update() {
  float w = std::sin(2 * angle) * scaleMultiplier;
  Obj().SetLocalScale({prevScale.x - w, prevScale.y + w, Obj().LocalScale().z});
  angle += wiggleSpeed * GameTime().deltaTime;
}

void UnparentGroundObjects::Start() {
  Object* up = Obj().Parent();
  for (int i = 0; i < 2 && up; ++i) up = up->Parent();
  if (up) Obj().SetParent(up, true);
}

}  // namespace sb::game
