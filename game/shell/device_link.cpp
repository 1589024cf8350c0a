/*
 * Passes both requests straight to the platform's Device; no answer is cached here.
 */
#include "game/shell/device_link.h"

#include "engine/platform/platform.h"

namespace sb::game::device {

bool NetworkReachable() { return Device::Reachable(); }
void OpenLink(std::string_view url) { Device::OpenUrl(url); }

}  // namespace sb::game::device
