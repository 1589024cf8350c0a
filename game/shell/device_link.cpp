#include "game/shell/device_link.h"

#include "engine/core/core.h"

namespace sb::game::device {

bool NetworkReachable() { return true; }
void OpenLink(std::string_view url) { TraceEvent("url").Str("url", url).Emit(); }

}  // namespace sb::game::device
