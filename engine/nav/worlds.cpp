// The navigation world of each engine: installed once, found again by engine, and kept in the
// engine's module state, so it goes with the engine after every object of it is gone (the same
// for the desktop's Detour world and the web's).
#include "engine/nav/internal.h"

namespace sb {

namespace {
struct WorldState {
  std::unique_ptr<NavWorld> world;
};
}  // namespace

NavWorld& NavWorld::Install(Engine& engine) {
  if (NavWorld* w = Of(engine)) return *w;
  std::unique_ptr<NavWorld>& slot = engine.ModuleState<WorldState>().world;
  slot.reset(new NavWorld(engine));
  NavWorld* world = slot.get();
  // Hooks only run inside a frame, never once the engine's teardown began.
  engine.AddHook(Phase::Animation, [world](float dt) { world->Update(dt); });
  return *world;
}

NavWorld* NavWorld::Of(const Engine& engine) {
  const WorldState* s = engine.FindModuleState<WorldState>();
  return s ? s->world.get() : nullptr;
}

NavWorld* NavWorld::Current() { return Engine::HasCurrent() ? Of(Engine::Current()) : nullptr; }

NavWorld::NavWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

}  // namespace sb
