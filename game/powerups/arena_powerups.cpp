#include "game/powerups/arena_powerups.h"

#include "engine/physics/physics.h"
#include "game/arena/level_manager.h"
#include "game/fighters/arena_theme.h"
#include "game/powerups/key_controller.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "game/powerups/round_one_powerups.h"
#include "game/shell/game_manager.h"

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

Object* BuildFreeGift(Engine& e, GameManager& gm) {
  Object* gift = e.Create("FreeGift");
  gift->SetTraceName("freeGiftGO");
  // Beside the lobby stand, where the arenas put it (every arena's stand is at the same place).
  gift->SetPosition({1.9f, 0.9f, -0.4f});
  Object* box = Create("GiftBox", gift);
  box->Add<GiftBoxScript>()->amount = 0.18f;
  const Color pink = Color::Hex(0xff6fae), ribbon = Color::Hex(0xffe066);
  ShapeBox(box, "Box", {0, 0, 0}, {0.7f, 0.6f, 0.7f}, pink, false);
  ShapeBox(box, "RibbonA", {0, 0, 0}, {0.14f, 0.62f, 0.72f}, ribbon, false);
  ShapeBox(box, "RibbonB", {0, 0, 0}, {0.72f, 0.62f, 0.14f}, ribbon, false);
  ShapeBox(box, "Lid", {0, 0.36f, 0}, {0.8f, 0.16f, 0.8f}, pink, false);
  gm.freeGiftGO = gift;
  return gift;
}

}  // namespace sb::game
