/*
 * Assembles the common parts of an arena from code: water, island, camera and the ring of bots.
 * The heights are chosen together, with the floor at 0 and the water and its trigger below it, so
 * moving one means checking the others. The builders place things relative to the parent they are
 * given, and the bot ring also fills the director's roster.
 */
#include "game/minigames/common/round_two_scene.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/dressing.h"
#include "game/shell/game_manager.h"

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
  // Centred on its object, the box spans heights -3.6 to -1.6, so a fighter sinks 0.75 below the
  // surface before touching it.
  oceanBox->SetSize({240, 2, 240});
  oceanBox->SetTrigger(true);
  return ws;
}

Object* BuildRoundIsland(Object* root, float radius, Color top, Color rim) {
  Object* ground = Create("Ground0", root);
  ground->SetLayer(kWalkableLayer);
  // Half the disc's 0.6 thickness, which brings its top to height 0.
  ground->SetLocalPosition({0, -0.3f, 0});
  ground->SetLocalScale({radius, 1, radius});
  // One disc of radius 1 serves every island and rim; the object's scale gives the size.
  static std::shared_ptr<MeshData> disc = MakeCylinder(1.0f, 0.6f, 48);
  auto* r = ground->Add<MeshRenderer>();
  r->mesh = disc;
  r->material = MakeMaterial(top);
  auto* mc = ground->Add<MeshCollider>();
  mc->SetMesh(disc);
  mc->SetConvex(true);
  Object* rimObj = Create("Rim", ground);
  // As a child the rim follows the ground's scale: on an island of radius 10 it reaches 10.2, and
  // it shrinks along.
  rimObj->SetLocalPosition({0, -0.55f, 0});
  rimObj->SetLocalScale({1.02f, 0.5f, 1.02f});
  auto* rr = rimObj->Add<MeshRenderer>();
  rr->mesh = disc;
  rr->material = MakeMaterial(rim);
  return ground;
}

Object* BuildArenaCamera(Object* root, Object* player, Vec3 offset) {
  Object* cam = Create("LevelCam", root);
  // Both positions are local, so the player's parent has to share the root's origin for the offset
  // to hold.
  cam->SetLocalPosition(player->LocalPosition() + offset);
  cam->SetLocalEuler({50, 0, 0});
  auto* camera = cam->Add<Camera>();
  camera->fieldOfView = 60;
  auto* cc = cam->Add<CameraController>();
  cc->target = player;
  return cam;
}

Object* PlayerStockAvatar(const GameManager& gm) {
  AvatarHolder* holder = gm.avatarHolder ? gm.avatarHolder->Get<AvatarHolder>() : nullptr;
  return holder && !holder->avatarPrefabs.empty() ? holder->avatarPrefabs[0].Get() : nullptr;
}

void BuildBotRing(Object* root, MiniGameDirector& director, int count, float radius, const RingFighterBuilder& build) {
  Object* bots = Create("AIBots", root);
  for (int i = 0; i < count; ++i) {
    // Dividing by count + 1 keeps angle 0, the front at -z, free for the player: three bots stand
    // at 90, 180 and 270 degrees.
    float a = (float(i) + 1) / float(count + 1) * 2 * kPi;
    Vec3 p{std::sin(a) * radius, 0.05f, -std::cos(a) * radius};
    // Yaw is measured from +z towards +x, so the bot at 90 degrees, on the +x side, gets -90.
    float yaw = std::atan2(-p.x, -p.z) * kRad2Deg;
    Object* bot = build(bots, "Bot" + std::to_string(i + 1), p, yaw);
    bot->SetActive(false);
    director.allBots.push_back(bot);
  }
}

}  // namespace sb::game::minigames
