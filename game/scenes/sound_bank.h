// The audio manager's players on the audio layer: one row of a sound table per sound, its clip
// from the generated sound set (<assets>/sounds/<name>.wav). The table writes the trace lines.
#pragma once

#include <memory>

#include "game/shell/audio_manager.h"

namespace sb::game {

std::shared_ptr<SoundBank> MakeGameSoundBank();

}  // namespace sb::game
