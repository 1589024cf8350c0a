// Prefs::Get() and the store it answers with until the runner installs the real one: a profile
// store in memory, with the same kind rules and `pref` trace lines as the one on disk.
#include "engine/platform/platform.h"

namespace sb {
namespace {
Prefs& Fallback() {
  static std::unique_ptr<ProfileStore> prefs = ProfileStore::InMemory();
  return *prefs;
}
Prefs* g_prefs = nullptr;
}  // namespace

Prefs& Prefs::Get() { return g_prefs ? *g_prefs : Fallback(); }
void Prefs::Set(Prefs* prefs) { g_prefs = prefs; }

}  // namespace sb
