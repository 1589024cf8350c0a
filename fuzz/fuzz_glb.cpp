// libFuzzer target over the GLB importer and instantiation. An input that starts with "glTF" is
// a whole file; anything else is taken as the JSON chunk of a file whose BIN chunk is the test
// fixture's, so the fuzzer can explore the JSON's structure behind a valid container.
#include <cstdint>
#include <cstring>

#include "engine/assets/assets.h"
#include "tests/assets/glb_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> bin = sb::test::MakeFixture().bin;
  std::vector<uint8_t> file;
  if (size >= 4 && std::memcmp(data, "glTF", 4) == 0) {
    file.assign(data, data + size);
  } else {
    file = sb::test::PackGlb(std::string(reinterpret_cast<const char*>(data), size), bin);
  }
  std::string err;
  sb::ModelPtr model = sb::ImportGlb(file.data(), file.size(), &err);
  if (model) {
    sb::Engine engine;
    sb::InstantiateModel(engine, *model, nullptr, &err);
  } else if (err.empty()) {
    __builtin_trap();  // a failure must always say why
  }
  return 0;
}
