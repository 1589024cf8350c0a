/*
 * Counts each event, traces it and, when a state folder is set, appends it to a file as JSON. The
 * pointer held by Installed decides which manager Instance returns. SetInstance takes no
 * ownership, so an installed manager must outlive its use; its destructor clears the pointer only
 * if it still refers to that manager.
 */
#include "game/services/tracking_manager.h"

#include <cstdio>

#include "engine/core/core.h"

namespace sb::game {
namespace {
TrackingManager*& Installed() {
  static TrackingManager* t = nullptr;
  return t;
}
}  // namespace

namespace events {
std::string LevelAttempts(int32_t n) { return "level_attempts_" + std::to_string(n); }
std::string CompletedLevel(int32_t n) { return "completed_level_" + std::to_string(n); }
std::string LevelValue(int32_t n) { return "Level_" + std::to_string(n); }
}  // namespace events

TrackingManager::~TrackingManager() {
  if (Installed() == this) Installed() = nullptr;
}

// With nothing installed, events go to a manager without a folder, so they are traced and counted
// but not written.
TrackingManager& TrackingManager::Instance() {
  if (TrackingManager* t = Installed()) return *t;
  static TrackingManager fallback;
  return fallback;
}
void TrackingManager::SetInstance(TrackingManager* tracking) { Installed() = tracking; }

std::string TrackingManager::EventLine(double runSeconds, std::string_view name, std::string_view value) {
  char t[32];
  std::snprintf(t, sizeof t, "%.4f", runSeconds);
  return std::string("{\"t\":") + t + ",\"name\":" + JsonQuote(name) + ",\"value\":" + JsonQuote(value) + "}";
}

void TrackingManager::SendEvent(std::string_view eventName, std::string_view eventValue, std::optional<int32_t> level) {
  (void)level;
  ++sent_;
  TraceEvent("analytics").Str("name", eventName).Str("value", eventValue).Emit();
  if (!folder_) return;
  // Time is 0 without a current engine. After a failure warned_ silences the log, but later events
  // still try to append.
  if (!folder_->AppendLine(kFile, EventLine(Engine::HasCurrent() ? Trace::Of(Engine::Current()).RunSeconds() : 0.0, eventName, eventValue)) && !warned_) {
    warned_ = true;
    LogWarn("services", "cannot append to analytics.jsonl; events are traced only");
  }
}

}  // namespace sb::game
