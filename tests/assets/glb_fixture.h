// A small valid GLB built in the test (a skinned, textured triangle under RootNode/AVATAR with
// one animation) that cases mutate into malformed files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sb::test {

struct Fixture {
  nlohmann::json json;
  std::vector<uint8_t> bin;
  std::vector<uint8_t> Pack() const;
};

Fixture MakeFixture();
// GLB bytes from JSON text and a BIN payload (omitted when empty), padded as the format asks.
std::vector<uint8_t> PackGlb(const std::string& json, const std::vector<uint8_t>& bin);
std::vector<uint8_t> PngBytes(int w, int h);
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v);
std::vector<uint8_t> ReadFile(const std::string& path);
// Folder the build generated the built-in models into.
std::string AssetDir();

}  // namespace sb::test
