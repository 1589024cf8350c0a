/*
 * Builds a complete GLB in memory: binary arrays are appended to one buffer, a glTF JSON
 * description is written around their offsets, and both are packed into the container. The JSON
 * and the buffer stay separate until packing, so a test can edit either one and still get
 * consistent chunk lengths, or alter the packed bytes to break the container itself. Buffer
 * offsets, view lengths and accessor counts depend on each other and have to change together. The
 * remaining helpers encode a small PNG and read files from disk.
 */
#include "tests/assets/glb_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image_write.h>

namespace sb::test {
namespace {

// Pads to a multiple of 4 before writing, so that each array starts aligned for its component
// type, and returns the start offset. The indices end at byte 42, for example, so the joints begin
// at 44.
template <class T>
size_t Append(std::vector<uint8_t>& bin, const std::vector<T>& v) {
  while (bin.size() % 4) bin.push_back(0);
  size_t at = bin.size();
  const auto* p = reinterpret_cast<const uint8_t*>(v.data());
  // Copies the elements as they lie in memory, so T must be plain data.
  bin.insert(bin.end(), p, p + v.size() * sizeof(T));
  return at;
}

}  // namespace

// Overwrites four bytes in place, lowest first as GLB requires: 0x12345678 becomes 78 56 34 12.
// The vector must already reach at + 4.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> PackGlb(const std::string& json, const std::vector<uint8_t>& bin) {
  // JSON is padded with spaces because they are legal trailing whitespace there, while the binary
  // chunk takes zeros.
  std::string j = json;
  while (j.size() % 4) j += ' ';
  std::vector<uint8_t> b = bin;
  while (b.size() % 4) b.push_back(0);
  std::vector<uint8_t> out(12);
  std::memcpy(out.data(), "glTF", 4);
  PutU32(out, 4, 2);
  // Makes room for the JSON chunk's length and type, so its text starts at byte 20. The stored
  // length includes the padding.
  out.resize(20);
  PutU32(out, 12, uint32_t(j.size()));
  std::memcpy(out.data() + 16, "JSON", 4);
  out.insert(out.end(), j.begin(), j.end());
  if (!b.empty()) {
    size_t at = out.size();
    out.resize(at + 8);
    PutU32(out, at, uint32_t(b.size()));
    std::memcpy(out.data() + at + 4, "BIN\0", 4);
    out.insert(out.end(), b.begin(), b.end());
  }
  // The total length can only be filled in once both chunks are in place.
  PutU32(out, 8, uint32_t(out.size()));
  return out;
}

std::vector<uint8_t> Fixture::Pack() const { return PackGlb(json.dump(), bin); }

std::vector<uint8_t> PngBytes(int w, int h) {
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // Red rises by 40 per pixel, giving 0, 40, 80 and 120 for a 2x2 image, and wraps past 255 from
    // the seventh step on.
    pixels[i] = uint8_t(i / 4 * 40);
    pixels[i + 1] = 200;
    pixels[i + 2] = 10;
    pixels[i + 3] = 255;
  }
  std::vector<uint8_t> out;
  // The encoder hands its output to the callback, which appends it so that several calls would
  // also work.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

Fixture MakeFixture() {
  Fixture f;
  auto& bin = f.bin;
  // With padding, the arrays start at 0 (positions), 36 (indices), 44 (joints), 56 (weights), 104
  // (bind matrices), 232 (times), 240 (rotations), 272 (uvs) and 296 (PNG). Damage cases write to
  // some of these offsets directly.
  size_t pos = Append(bin, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
  size_t idx = Append(bin, std::vector<uint16_t>{0, 1, 2});
  // These number the skin's joint list, not the nodes: 0 is node 3 and 1 is node 4.
  size_t jts = Append(bin, std::vector<uint8_t>{0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});
  size_t wts = Append(bin, std::vector<float>{1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0});
  // Inverse bind matrices: Bone0 sits at (1, 0, 0), Bone1 at (1, 1, 0) in file space.
  std::vector<float> ibm{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1,
                         1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  size_t ibmAt = Append(bin, ibm);
  size_t times = Append(bin, std::vector<float>{0, 0.5f});
  // Quaternions in x, y, z, w order: no turn, then 90 degrees about y, as sin 45 and cos 45 are
  // both about 0.7071.
  size_t rots = Append(bin, std::vector<float>{0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f});
  size_t uvs = Append(bin, std::vector<float>{0, 0, 1, 0, 0, 1});
  std::vector<uint8_t> png = PngBytes(2, 2);
  size_t pngAt = Append(bin, png);
  while (bin.size() % 4) bin.push_back(0);

  using nlohmann::json;
  auto view = [](size_t off, size_t len) { return json{{"buffer", 0}, {"byteOffset", off}, {"byteLength", len}}; };
  // Accessors 0 to 7 use the view of the same number, and view 8 holds the image. There is no
  // NORMAL attribute, so the importer has to compute normals.
  f.json = {
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", json::array({{{"nodes", {0}}}})},
      {"nodes", json::array({
                    {{"name", "RootNode"}, {"children", {1}}},
                    {{"name", "AVATAR"}, {"children", {2, 3}}},
                    {{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                    {{"name", "Bone0"}, {"translation", {1, 0, 0}}, {"children", {4}}},
                    {{"name", "Bone1"}, {"translation", {0, 1, 0}}},
                })},
      {"meshes", json::array({{{"name", "Tri"},
                               {"primitives", json::array({{{"attributes",
                                                             {{"POSITION", 0}, {"JOINTS_0", 2}, {"WEIGHTS_0", 3},
                                                              {"TEXCOORD_0", 7}}},
                                                            {"indices", 1},
                                                            {"material", 0}}})}}})},
      {"materials", json::array({{{"name", "Paint"},
                                  {"pbrMetallicRoughness",
                                   {{"baseColorFactor", {1, 0.5, 0.25, 1}}, {"baseColorTexture", {{"index", 0}}}}}}})},
      {"textures", json::array({{{"source", 0}}})},
      {"images", json::array({{{"bufferView", 8}, {"mimeType", "image/png"}}})},
      {"skins", json::array({{{"joints", {3, 4}}, {"inverseBindMatrices", 4}}})},
      {"animations", json::array({{{"name", "Wave"},
                                   {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 4}, {"path", "rotation"}}}}})},
                                   {"samplers", json::array({{{"input", 5}, {"output", 6}}})}}})},
      {"buffers", json::array({{{"byteLength", bin.size()}}})},
      {"bufferViews", json::array({view(pos, 36), view(idx, 6), view(jts, 12), view(wts, 48), view(ibmAt, 128),
                                   view(times, 8), view(rots, 32), view(uvs, 24), view(pngAt, png.size())})},
      {"accessors", json::array({
                        {{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
                         {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
                        {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
                        {{"bufferView", 2}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}},
                        {{"bufferView", 3}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}},
                        {{"bufferView", 4}, {"componentType", 5126}, {"count", 2}, {"type", "MAT4"}},
                        {{"bufferView", 5}, {"componentType", 5126}, {"count", 2}, {"type", "SCALAR"}},
                        {{"bufferView", 6}, {"componentType", 5126}, {"count", 2}, {"type", "VEC4"}},
                        {{"bufferView", 7}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
                    })},
  };
  return f;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  // Binary mode prevents newline translation. A file that can't be opened yields an empty vector
  // instead of an error.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

std::string AssetDir() { return SB_TEST_ASSET_DIR; }

}  // namespace sb::test
