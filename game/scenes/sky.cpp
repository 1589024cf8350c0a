/*
 * Makes two objects: one with the dome, its yaw follower, the spinning controller and the ambient
 * light with fog, the other with the shadow-casting sun. The caller gets only the first back.
 */
#include "game/scenes/sky.h"

#include "engine/render/render.h"
#include "game/shell/skybox_controller.h"

namespace sb::game {
namespace {
// Keeps the dome's turn equal to its object's yaw.
class SkyFollow final : public ComponentOf<SkyFollow> {
 public:
  void LateUpdate() override {
    if (auto* dome = Get<SkyDome>()) dome->rotation = Obj().LocalEuler().y;
  }
};
}  // namespace

Object* BuildSky(Engine& e) {
  Object* sky = e.Create("Sky");
  auto* dome = sky->Add<SkyDome>();
  // The dome's own turning is off because SkyFollow sets its rotation from the object's yaw, which
  // leaves the controller as the one source of motion.
  dome->rotationSpeed = 0;
  dome->zenithColor = Color::Hex(0x2f8fe8);
  dome->horizonColor = Color::Hex(0xbff0ff);
  dome->cloudAmount = 0.5f;
  sky->Add<SkyFollow>();
  sky->Add<SkyboxController>()->speed = 0.5f;  // a degree every half second: clouds drift visibly
  auto* ambient = sky->Add<SceneAmbient>();
  ambient->skyColor = Color::Hex(0xcfeeff);
  ambient->groundColor = Color::Hex(0x6fa6c0);
  ambient->intensity = 0.7f;
  ambient->fogStart = 60;
  ambient->fogEnd = 220;

  Object* sun = e.Create("Sun");
  sun->SetEuler({52, -35, 0});
  auto* light = sun->Add<DirectionalLight>();
  light->intensity = 1.1f;
  light->shadowDistance = 20;
  return sky;
}

}  // namespace sb::game
