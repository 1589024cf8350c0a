// Every sound of the game, once: its name (as the game asks for it and as its clip is named,
// <assets>/sounds/<name>.wav), the volume of its row and whether it loops (the looping ones are
// the music). The audio manager's default table is made from this list, and the build reads the
// names from it to have the sound generator (tools/sounds) synthesize one clip each, so keep one
// entry a line in this form.
#pragma once

#include <string_view>

namespace sb::game {

struct SoundListing {
  std::string_view name;
  float volume;
  bool loop;
};

inline constexpr SoundListing kSoundList[] = {
    {"BackgroundMusic1", 0.5f, true},
    {"BackgroundMusic2", 0.5f, true},
    {"BackgroundMusic3", 0.5f, true},
    {"Countdown", 0.9f, false},
    {"Run1", 0.6f, false},
    {"WaterSplash", 1.0f, false},
    {"Hit", 1.0f, false},
    {"Cash", 0.9f, false},
    {"Explosion", 1.0f, false},
    {"Explode", 1.0f, false},
    {"Bounce", 0.9f, false},
    {"SizeUp", 0.9f, false},
    {"Buy", 0.9f, false},
    {"win", 1.0f, false},
    {"Lose", 1.0f, false},
    {"Click", 0.6f, false},
    {"Tick", 0.6f, false},
    {"Fuse", 0.9f, false},
    {"Sting", 1.0f, false},
};

}  // namespace sb::game
