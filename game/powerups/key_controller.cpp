#include "game/powerups/key_controller.h"

#include <cmath>

#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void KeyController::Start() {
  std::vector<Object*> spots;
  for (const ObjRef& p : keyPositions)
    if (p) spots.push_back(p.Get());
  if (spots.empty()) return;
  Object* spot = spots[size_t(Obj().GetEngine().Rand().Range(0, int(spots.size())))];
  Vec3 at = spot->Position();
  Obj().SetPosition({at.x, Obj().Position().y, at.z});
}

void KeyController::Update() {
  if (rotate) Obj().Rotate({0, rotationSpeed * GameTime().deltaTime, 0}, true);
}

void KeyController::OnTriggerEnter(Object& other) {
  if (collected_ || !other.CompareTag("Player")) return;
  auto* pc = other.Get<PlayerController>();
  if (!pc || pc->isAi) return;
  if (KeyCollected(*pc, Obj())) collected_ = true;
}

bool KeyController::KeyCollected(PlayerController& player, Object& key) {
  RoundOneDirector* lm = player.levelManager.Get();
  if (!lm || lm->hasKey) return false;
  lm->hasKey = true;
  GameManager* gm = GameManager::Instance();
  if (gm) {
    gm->VibrateWithAmountAs(20);
    if (gm->keyParticlesPrefab) {
      Object* tmpl = gm->keyParticlesPrefab.Get();
      if (Object* fx = key.GetEngine().CloneAt(tmpl, key.Position(), tmpl->Rotation())) key.GetEngine().Destroy(fx, 3.0f);
    }
  }
  LogInfo("powerups", "the player picked up the key");
  key.GetEngine().Destroy(key.Parent() ? key.Parent() : &key);
  return true;
}

void GiftBoxScript::Start() { baseY_ = Obj().Position().y; }

void GiftBoxScript::Update() {
  if (Obj().Parent() && !Obj().Parent()->ActiveInHierarchy()) return;
  Vec3 p = Obj().Position();
  Obj().SetPosition({p.x, baseY_ + std::sin(angle) * amount, p.z});
  angle += speed * GameTime().deltaTime;
}

}  // namespace sb::game
