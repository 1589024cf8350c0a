// Brings the platform services up for one run and takes them down again in the right order.
#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb {

PlatformSession::PlatformSession(Engine& engine, const PlatformOptions& options) : engine_(engine) {
  Paths::Configure(options.profileDir);
  Device::SetHeadless(options.headless);
  Device::SetOffline(options.offline);
  store_ = ProfileStore::Open(Paths::ProfileDb());
  Prefs::Set(engine_, store_.get());
  httpHook_ = Http::InstallHook(engine_);
  LogDebug("platform", "profile at ", Paths::ProfileDb(), store_->Persistent() ? "" : " (in memory only)");
}

PlatformSession::~PlatformSession() {
  engine_.RemoveHook(httpHook_);
  Http::Shutdown();
  Http::Poll();  // cancelled transfers settle now, not into a later run
  Prefs::Set(engine_, nullptr);
}

}  // namespace sb
