/*
 * Keeps the one current host and the steps that depend on it; the pointer does not own the host.
 */
#include "game/ui/results_host.h"

#include <set>

#include "engine/core/core.h"

namespace sb::game {
namespace {
ResultsHost* g_current = nullptr;
}

ResultsHost::~ResultsHost() {
  // A host that was replaced earlier must not clear its successor.
  if (g_current == this) g_current = nullptr;
}

ResultsHost* ResultsHost::Current() { return g_current; }
void ResultsHost::SetCurrent(ResultsHost* host) { g_current = host; }

void ResultsHost::PayCoins(int32_t amount) {
  // The coins change first, so the refresh writes the new balance.
  GetEconomy().IncreaseTotalCoinsBy(amount);
  RefreshBalanceTexts();
}

ResultsHost* HostFor(std::string_view who) {
  if (g_current) return g_current;
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(who)).second)
    LogWarn("results", std::string(who) + ": no game director in this scene; the step is skipped");
  return nullptr;
}

}  // namespace sb::game
