#include "game/powerups/arena_powerups.h"

#include "engine/physics/physics.h"
#include "game/arena/level_manager.h"
#include "game/fighters/arena_theme.h"
#include "game/powerups/key_controller.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "game/powerups/round_one_powerups.h"

namespace sb::game {

using fighters::ShapeBox;
using fighters::ShapeCylinder;

void DressArenaPowerups(Engine& e, LevelManager& lm) {
  PowerUpScript::SetReceiverMaker(&RoundOnePowerups::ReceiverFor);
  lm.powerupSource = [] {
    PowerupManager* pm = PowerupManager::Instance();
    return pm ? pm->GetRandomPowerup() : nullptr;
  };
  Object* arenaRoot = lm.Obj().Parent();
  if (!arenaRoot) return;
  Object* holder = e.Create("KeyHolder", arenaRoot);
  Object* key = Create("Key", holder);
  key->SetTag("Key");
  key->SetLocalPosition({0, 1.0f, 0});
  auto* box = key->Add<BoxCollider>();
  box->SetSize({0.8f, 1.2f, 0.8f});
  box->SetTrigger(true);
  auto* kc = key->Add<KeyController>();
  if (lm.wavepoints)
    for (Object* w : lm.wavepoints->Children()) kc->keyPositions.push_back(w);
  Color gold = Color::Hex(0xffc300);
  Object* model = Create("Model", key);
  ShapeCylinder(model, "Bow", {0, 0.35f, 0}, 0.22f, 0.08f, gold, false)->SetLocalEuler({90, 0, 0});
  ShapeBox(model, "Shaft", {0, -0.05f, 0}, {0.09f, 0.6f, 0.09f}, gold, false);
  ShapeBox(model, "Bit1", {0.1f, -0.25f, 0}, {0.16f, 0.07f, 0.09f}, gold, false);
  ShapeBox(model, "Bit2", {0.1f, -0.12f, 0}, {0.12f, 0.07f, 0.09f}, gold, false);
}

}  // namespace sb::game
