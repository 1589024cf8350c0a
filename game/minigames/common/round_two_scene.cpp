#include "game/minigames/common/round_two_scene.h"

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/dressing.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

Object* BuildRoundTwoWater(Object* root) {
  Object* water = Create("Water", root);
  water->SetLocalPosition({0, -0.85f, 0});
  auto* ws = water->Add<WaterSurface>();
  ws->deepColor = Color::Hex(0x1d6fb8);
  ws->shallowColor = Color::Hex(0x4fc3e8);
  Object* ocean = Create("OceanBed", root);
  ocean->SetTag("OceanBed");
  ocean->SetLocalPosition({0, -2.6f, 0});
  auto* oceanBox = ocean->Add<BoxCollider>();
  oceanBox->SetSize({240, 2, 240});
  oceanBox->SetTrigger(true);
  return water;
}

Object* StockAvatarOf(const GameManager& gm) {
  AvatarHolder* holder = gm.avatarHolder ? gm.avatarHolder->Get<AvatarHolder>() : nullptr;
  return holder && !holder->avatarPrefabs.empty() ? holder->avatarPrefabs[0].Get() : nullptr;
}

Object* BuildArenaCamera(Object* root, Object* player, Vec3 playerStart, Vec3 offset, float pitch) {
  Object* cam = Create("LevelCam", root);
  cam->SetLocalPosition(playerStart + offset);
  cam->SetLocalEuler({pitch, 0, 0});
  auto* camera = cam->Add<Camera>();
  camera->fieldOfView = 60;
  auto* cc = cam->Add<CameraController>();
  cc->target = player;
  return cam;
}

}  // namespace sb::game::minigames
