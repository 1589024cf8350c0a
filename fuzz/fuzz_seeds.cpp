// fuzz_seeds DIR: writes the starting corpus (the fixture as a whole file and as bare JSON).
#include <cstdio>
#include <fstream>

#include "tests/assets/glb_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  sb::test::Fixture f = sb::test::MakeFixture();
  std::vector<uint8_t> glb = f.Pack();
  std::string json = f.json.dump();
  std::ofstream(std::string(argv[1]) + "/fixture.glb", std::ios::binary)
      .write(reinterpret_cast<const char*>(glb.data()), long(glb.size()));
  std::ofstream(std::string(argv[1]) + "/fixture.json", std::ios::binary) << json;
  return 0;
}
