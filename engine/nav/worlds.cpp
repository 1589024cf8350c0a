// The navigation world of each engine: installed once, found again by engine, and owned by the
// engine's hook that updates it (the same for the desktop's Detour world and the web's).
#include <unordered_map>

#include "engine/nav/internal.h"

namespace sb {

namespace {
std::unordered_map<const Engine*, NavWorld*>& Worlds() {
  static std::unordered_map<const Engine*, NavWorld*> worlds;
  return worlds;
}
}  // namespace

void detail::ForgetWorld(NavWorld* world) {
  auto& w = Worlds();
  for (auto it = w.begin(); it != w.end(); ++it)
    if (it->second == world) { w.erase(it); break; }
}

NavWorld& NavWorld::Install(Engine& engine) {
  if (NavWorld* w = Of(engine)) return *w;
  std::shared_ptr<NavWorld> world(new NavWorld(engine));
  Worlds()[&engine] = world.get();
  // The hook owns the world: it dies with the engine's hook list, after every object is gone.
  engine.AddHook(Phase::Animation, [world](float dt) { world->Update(dt); });
  return *world;
}

NavWorld* NavWorld::Of(const Engine& engine) {
  auto it = Worlds().find(&engine);
  return it == Worlds().end() ? nullptr : it->second;
}

NavWorld* NavWorld::Current() { return Engine::HasCurrent() ? Of(Engine::Current()) : nullptr; }

NavWorld::NavWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

}  // namespace sb
