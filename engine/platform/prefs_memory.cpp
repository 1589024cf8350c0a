// Prefs::Of(engine): the store an engine's game reads and writes. Until one is installed (the
// runner's profile store, a test's own) it is a profile store in memory made for that engine,
// with the same kind rules and `pref` trace lines as the one on disk, and gone with the engine:
// what one engine wrote there is never seen by the next.
#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb {
namespace {
struct PrefsState {
  Prefs* installed = nullptr;
  std::unique_ptr<ProfileStore> fallback;
};
}  // namespace

Prefs& Prefs::Of(Engine& engine) {
  PrefsState& s = engine.ModuleState<PrefsState>();
  if (s.installed) return *s.installed;
  if (!s.fallback) s.fallback = ProfileStore::InMemory();
  return *s.fallback;
}

Prefs& Prefs::Get() { return Of(Engine::Current()); }

void Prefs::Set(Engine& engine, Prefs* prefs) { engine.ModuleState<PrefsState>().installed = prefs; }

}  // namespace sb
