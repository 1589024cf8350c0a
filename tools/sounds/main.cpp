// The sound generator, run by the build: synthesizes the sounds named on its command line (the
// build passes every name of game/shell/sound_list.h) and writes them as 16-bit mono WAV files
// named after the sounds ("Hit.wav", ...) into the folder given. A name it has no recipe for
// fails the build, so a sound added to the list cannot ship without its clip.
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "tools/sounds/sounds.h"

namespace sb::synth {

std::string Wav16(const Buffer& b) {
  auto put32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff); };
  auto put16 = [](std::string& s, uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
  uint32_t bytes = uint32_t(b.Size() * 2);
  std::string s = "RIFF";
  put32(s, 36 + bytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, 1);
  put32(s, kRate);
  put32(s, kRate * 2);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, bytes);
  for (float v : b.s) {
    double x = std::clamp(double(v), -1.0, 1.0) * 32767.0;
    put16(s, uint16_t(int16_t(std::lround(x))));
  }
  return s;
}

}  // namespace sb::synth

int main(int argc, char** argv) {
  using namespace sb::synth;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER NAME...\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  ::mkdir(dir.c_str(), 0755);
  // The recipe of each sound, by the name the game gives it.
  const std::map<std::string, std::function<Buffer()>> recipes = {
      {"BackgroundMusic1", [] { return BackgroundMusic(1); }},
      {"BackgroundMusic2", [] { return BackgroundMusic(2); }},
      {"BackgroundMusic3", [] { return BackgroundMusic(3); }},
      {"Countdown", Countdown},
      {"Run1", Run},
      {"WaterSplash", WaterSplash},
      {"Hit", Hit},
      {"Cash", Cash},
      {"Explosion", Explosion},
      {"Explode", Explode},
      {"Bounce", Bounce},
      {"SizeUp", SizeUp},
      {"Buy", Buy},
      {"win", Win},
      {"Lose", Lose},
      {"Click", Click},
      {"Tick", Tick},
      {"Fuse", Fuse},
      {"Sting", Sting},
  };
  for (int i = 2; i < argc; ++i) {
    std::string name = argv[i];
    auto recipe = recipes.find(name);
    if (recipe == recipes.end()) {
      std::fprintf(stderr, "sounds: no recipe for the sound '%s'\n", name.c_str());
      return 1;
    }
    std::string path = dir + "/" + name + ".wav";
    std::string tmp = path + ".tmp";
    std::string bytes = Wav16(recipe->second());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
      std::fprintf(stderr, "sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
