#include "game/minigames/common/round_two_scene.h"

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/primitives.h"
#include "engine/render/renderers.h"
#include "game/fighters/arena_camera.h"

namespace sb::game::minigames {

WaterSurface* BuildArenaWater(Object* root, Color deep, Color shallow) {
  Object* water = Create("Water", root);
  water->SetLocalPosition({0, -0.85f, 0});
  auto* ws = water->Add<WaterSurface>();
  ws->deepColor = deep;
  ws->shallowColor = shallow;
  Object* ocean = Create("OceanBed", root);
  ocean->SetTag("OceanBed");
  ocean->SetLocalPosition({0, -2.6f, 0});
  auto* oceanBox = ocean->Add<BoxCollider>();
  oceanBox->SetSize({240, 2, 240});
  oceanBox->SetTrigger(true);
  return ws;
}

Object* BuildRoundIsland(Object* root, float radius, Color top, Color rim) {
  Object* ground = Create("Ground0", root);
  ground->SetLayer(kWalkableLayer);
  ground->SetLocalPosition({0, -0.3f, 0});
  ground->SetLocalScale({radius, 1, radius});
  static std::shared_ptr<MeshData> disc = MakeCylinder(1.0f, 0.6f, 48);
  auto* r = ground->Add<MeshRenderer>();
  r->mesh = disc;
  r->material = MakeMaterial(top);
  auto* mc = ground->Add<MeshCollider>();
  mc->SetMesh(disc);
  mc->SetConvex(true);
  Object* rimObj = Create("Rim", ground);
  rimObj->SetLocalPosition({0, -0.55f, 0});
  rimObj->SetLocalScale({1.02f, 0.5f, 1.02f});
  auto* rr = rimObj->Add<MeshRenderer>();
  rr->mesh = disc;
  rr->material = MakeMaterial(rim);
  return ground;
}

Object* BuildArenaCamera(Object* root, Object* player, Vec3 offset) {
  Object* cam = Create("LevelCam", root);
  cam->SetLocalPosition(player->LocalPosition() + offset);
  cam->SetLocalEuler({50, 0, 0});
  auto* camera = cam->Add<Camera>();
  camera->fieldOfView = 60;
  auto* cc = cam->Add<CameraController>();
  cc->target = player;
  return cam;
}

}  // namespace sb::game::minigames
