// libFuzzer target over the runner's script parser. Whatever the bytes, parsing must not crash,
// an accepted script must hold only steps the player can carry out (known verbs, the right
// arguments, times in order), and a refusal must name its line without a raw control character.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/script.h"

namespace {
bool HasControlByte(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::vector<sb::app::ScriptStep> steps;
  std::string error;
  if (!sb::app::ParseScript(source, &steps, &error)) {
    if (error.rfind("line ", 0) != 0 || HasControlByte(error)) __builtin_trap();
    return 0;
  }
  double last = 0;
  for (const sb::app::ScriptStep& s : steps) {
    if (!std::isfinite(s.at) || s.at < last) __builtin_trap();
    last = s.at;
    const size_t n = s.args.size();
    if (s.verb == "tap" || s.verb == "focus") {
      if (n != 1) __builtin_trap();
    } else if (s.verb == "type") {
      if (n != 2 || s.args[0].empty()) __builtin_trap();
    } else if (s.verb == "joystick") {
      if (n != 2 || std::fabs(std::strtod(s.args[0].c_str(), nullptr)) > 1 ||
          std::fabs(std::strtod(s.args[1].c_str(), nullptr)) > 1)
        __builtin_trap();
    } else if (s.verb == "key") {
      if (n != 1 || (s.args[0] != "escape" && s.args[0] != "enter" && s.args[0] != "space")) __builtin_trap();
    } else if (s.verb == "button") {
      if (n != 1 || (s.args[0] != "a" && s.args[0] != "b" && s.args[0] != "start")) __builtin_trap();
    } else if (s.verb == "release" || s.verb == "offline" || s.verb == "online" || s.verb == "quit") {
      if (n != 0) __builtin_trap();
    } else {
      __builtin_trap();
    }
  }
  if (HasControlByte(sb::app::EscapeForMessage(source))) __builtin_trap();
  return 0;
}
