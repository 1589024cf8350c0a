// The snowball stage on a headless engine (the common round-two fixture), with handles on its
// snowballs, and ways to inject what physics would report.
#pragma once

#include <cmath>
#include <vector>

#include "engine/render/renderers.h"
#include "game/minigames/snowball/bomb_controller_round_three.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/minigames/snowball/player_controller_round_three.h"
#include "game/minigames/snowball/snowball_stage.h"
#include "game/shell/game_manager.h"
#include "tests/game/minigames/round_two_fixture.h"

namespace sb::game::test {

class SnowballTest : public RoundTwoFixture<LevelManagerRoundThree, PlayerControllerRoundThree> {
 protected:
  void Load(SnowballStageOptions options = {}, uint64_t seed = 7) {
    trace.Clear();  // a table of cases loads one stage after another
    LoadStage([options](Engine& e) { BuildSnowballStage(e, options); }, seed);
  }
  LevelManagerRoundThree* lm() const override { return StageSnowball(); }

  // Shows the arena, lets the bots arrive and starts play. With `hold` the player stands still
  // and the bots stand where they are, facing out over the water, so the snowballs they keep
  // making and throwing fly off the platform instead of into the case.
  void Start(bool hold = true) {
    StartStageSnowball(*engine, kDt);
    if (!hold) return;
    if (player()) player()->moveSpeed = 0;
    for (auto* b : bots()) {
      b->moveSpeed = 0;
      if (b->nav) {
        b->nav->SetEnabled(false);
        b->nav = nullptr;
      }
      Vec3 p = b->Obj().Position();
      b->Obj().SetEuler({0, std::atan2(p.x, p.z) * kRad2Deg, 0});
    }
  }

  // Game seconds pass (frames until the scaled clock has moved on by `seconds`).
  void RunGameFor(double seconds) {
    double until = engine->GetTime().time + seconds - 1e-9;
    while (engine->GetTime().time < until) Frame();
  }

  // A free snowball of `scale` thrown by `thrower` (none: nobody's), parked well away from
  // everything at `pos`, so only injected contacts reach it.
  BombControllerRoundThree* Ball(float scale, PlayerControllerRoundThree* thrower = nullptr, Vec3 pos = {40, 6, 40}) {
    Object* b = engine->CloneAt(lm()->bombGO.Get(), pos, Quat::Identity());
    b->SetLocalScale(Vec3::One() * scale);
    auto* bc = b->Get<BombControllerRoundThree>();
    if (thrower) bc->playerObj = thrower->GetObject();
    return bc;
  }
  // Both sides of a contact, the way the physics layer reports a pair.
  void Meet(BombControllerRoundThree* a, Object* b) {
    Engine::DispatchTriggerEnter(a->GetObject(), b);
    Engine::DispatchTriggerEnter(b, a->GetObject());
  }

  // Effects brought by snowballs bursting (copies of the game director's water explosion).
  size_t Bursts() const {
    size_t n = 0;
    for (Object* o : engine->Roots())
      if (o->Name() == "WaterExplosionFx" && !o->IsTemplate() && !o->IsDestroying()) ++n;
    return n;
  }
  static bool Alerting(Object* piece, const LevelManagerRoundThree& lm) {
    auto* r = piece ? piece->Get<MeshRenderer>() : nullptr;
    return r && r->material == lm.groundAlertMat;
  }
  static bool Dropped(Object* piece) { return !piece || piece->Layer() != kWalkableLayer; }
};

}  // namespace sb::game::test
