/*
 * Keeps one process-wide flag, off until set, behind a setter and a getter.
 */
#include "game/fighters/built_in_player.h"

namespace sb::game::fighters {

namespace {
bool& On() {
  static bool on = false;
  return on;
}
}  // namespace

void SetBuiltInPlayer(bool on) { On() = on; }
bool BuiltInPlayer() { return On(); }

}  // namespace sb::game::fighters
