// fuzz_seeds DIR: writes the starting corpus: the test fixture as a whole file and as bare JSON,
// and the smaller built-in hats as real generated files.
#include <cstdio>
#include <fstream>

#include "tests/assets/glb_fixture.h"
#include "tools/avatars/avatar_gen.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  sb::test::Fixture f = sb::test::MakeFixture();
  std::vector<uint8_t> glb = f.Pack();
  std::string json = f.json.dump();
  std::ofstream(std::string(argv[1]) + "/fixture.glb", std::ios::binary)
      .write(reinterpret_cast<const char*>(glb.data()), long(glb.size()));
  std::ofstream(std::string(argv[1]) + "/fixture.json", std::ios::binary) << json;
  for (const sb::avatars::HatDef& h : sb::avatars::Hats()) {
    sb::avatars::Mesh m;
    sb::avatars::MeshBuilder b(&m);
    h.build(b);
    std::string err;
    if (!sb::avatars::WriteStaticGlb(std::string(argv[1]) + "/" + h.name + ".glb", h.name, m, &err)) {
      std::fprintf(stderr, "fuzz_seeds: %s\n", err.c_str());
      return 1;
    }
  }
  return 0;
}
