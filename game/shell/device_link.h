// The device services the director asks for: network reachability and opening a link. They
// forward to the platform layer, so `--offline` and the script's offline/online steps reach the
// director's connectivity check.
#pragma once

#include <string_view>

namespace sb::game::device {

bool NetworkReachable();
void OpenLink(std::string_view url);

}  // namespace sb::game::device
