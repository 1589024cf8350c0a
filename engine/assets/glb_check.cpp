// Container and JSON checks for untrusted GLB files (see gltf_internal.h). All sizes and offsets
// are checked in 64-bit arithmetic; the JSON is first walked with a streaming parser so a hostile
// file cannot make us build a huge or deeply nested document.
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/gltf_internal.h"

namespace sb::gltf {
namespace {

// The three constants are the file's four ASCII bytes as ReadU32 sees them, lowest byte first: 'g'
// 0x67, 'l' 0x6C, 'T' 0x54, 'F' 0x46 gives 0x46546C67.
constexpr uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr uint32_t kChunkJson = 0x4E4F534A;  // "JSON"
constexpr uint32_t kChunkBin = 0x004E4942;   // "BIN\0"

// Builds the little-endian value byte by byte, so it works at any alignment and on any host byte
// order. It does no bounds check: the caller must know that four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The constant false lets a check report and leave in one statement, return Fail(...). A null err
// drops the message but still fails.
bool Fail(std::string* err, std::string msg) {
  if (err) *err = std::move(msg);
  return false;
}

// Streaming pass: counts values and nesting depth.
class ShapeScan : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Holds the limits by reference, so they must outlive the scan. A callback that returns false
  // makes sax_parse stop at once, which is how a cap ends the walk early; error then holds the
  // reason.
  explicit ShapeScan(const ImportLimits& l) : limits_(l) {}
  std::string error;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool key(string_t&) override { return true; }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) override {
    error = "bad JSON at byte " + std::to_string(pos) + ": " + e.what();
    return false;
  }

 private:
  // Counts scalars and, through Open, containers; keys are not counted. {"a":[1,2]} counts four:
  // the object, the array and two numbers. Exactly maxJsonValues values pass, and the next one
  // stops the scan.
  bool Value() {
    if (++values_ > limits_.maxJsonValues) return Stop("JSON has too many values");
    return true;
  }
  // A container counts as a value first and then as a level, so a flood of empty arrays hits the
  // value cap even though its depth stays low. With maxJsonDepth at 64, level 64 passes and level
  // 65 stops.
  bool Open(bool array) {
    if (!Value()) return false;
    if (++depth_ > limits_.maxJsonDepth) return Stop("JSON nests too deeply");
    // Only an array root is caught here. A bare scalar root goes through Value and is refused
    // later, by the is_object test in CheckJson.
    if (depth_ == 1 && array) return Stop("JSON root is not an object");
    return true;
  }
  // The parser reports an end only after its matching start, so the depth cannot drop below zero.
  bool Close() {
    --depth_;
    return true;
  }
  bool Stop(std::string msg) {
    error = std::move(msg);
    return false;
  }
  const ImportLimits& limits_;
  size_t values_ = 0;
  int depth_ = 0;
};

// An optional non-negative integer member that fits exactly in a double (2^53).
bool GetUInt(const nlohmann::json& o, const char* key, bool required, uint64_t* out, std::string* err,
             const std::string& where) {
  // An absent optional member leaves out untouched, so the caller's initial value acts as the
  // default. A required one fails.
  auto it = o.find(key);
  if (it == o.end()) {
    if (required) return Fail(err, where + " has no " + key);
    return true;
  }
  // The unsigned test has to come first, because is_number_integer is true for unsigned numbers
  // too. The second branch then sees values stored as signed, and 12.0 counts as a float and is
  // refused.
  if (it->is_number_unsigned()) {
    *out = it->get<uint64_t>();
  } else if (it->is_number_integer()) {
    int64_t v = it->get<int64_t>();
    if (v < 0) return Fail(err, where + "." + key + " is negative");
    *out = uint64_t(v);
  } else {
    return Fail(err, where + "." + key + " is not an integer");
  }
  // The cap also protects later sums: two accepted values add up to at most 2^54, so offset plus
  // length cannot wrap in 64 bits.
  if (*out > (uint64_t(1) << 53)) return Fail(err, where + "." + key + " is out of range");
  return true;
}

// rfind with start position 0 can match only at the beginning, so this is a prefix test that does
// not search the rest of a long URI. It is case-sensitive.
bool IsDataUri(const std::string& s) { return s.rfind("data:", 0) == 0; }

// An absent list is fine and counts as empty. After success a present one is an array of objects
// within its cap, so CheckJson can loop over it and look up members without testing the type
// again.
bool CheckCount(const nlohmann::json& doc, const char* key, size_t cap, std::string* err) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_array()) return Fail(err, std::string(key) + " is not an array");
  if (it->size() > cap) {
    return Fail(err, "too many " + std::string(key) + " (" + std::to_string(it->size()) + ", at most " +
                         std::to_string(cap) + ")");
  }
  for (auto& e : *it)
    if (!e.is_object()) return Fail(err, std::string(key) + " holds a non-object");
  return true;
}

}  // namespace

// Checks the container from front to back and fills out with pointers into data. Nothing is
// copied, so data must outlive the chunks. After a failure out may be partly filled and must not
// be used.
bool SplitGlb(const uint8_t* data, size_t size, const ImportLimits& limits, GlbChunks* out,
              std::string* err) {
  if (!data || size < 12) return Fail(err, "file too short for a GLB header");
  if (size > limits.maxFileBytes)
    return Fail(err, "file too large (" + std::to_string(size) + " bytes, at most " +
                         std::to_string(limits.maxFileBytes) + ")");
  if (ReadU32(data) != kMagic) return Fail(err, "not a binary glTF file (bad magic)");
  uint32_t version = ReadU32(data + 4);
  if (version != 2) return Fail(err, "unsupported glTF version " + std::to_string(version));
  // Widened to 64 bits, as are the chunk lengths below, so that sums such as 20 + jsonLen cannot
  // wrap even when the file gives 0xFFFFFFFF.
  uint64_t length = ReadU32(data + 8);
  if (length > size)
    return Fail(err, "file truncated: header declares " + std::to_string(length) + " bytes, got " +
                         std::to_string(size));
  // With this test and the one above, the declared length equals size exactly, so the bounds below
  // can be tested against length alone.
  if (length < size) return Fail(err, "file has " + std::to_string(size - length) + " bytes past its declared end");
  // 20 is the 12-byte file header plus the 8-byte header of the first chunk. Without this test the
  // two reads at offsets 12 and 16 could pass the end.
  if (length < 20) return Fail(err, "file too short for a JSON chunk");

  uint64_t jsonLen = ReadU32(data + 12);
  if (ReadU32(data + 16) != kChunkJson) return Fail(err, "first chunk is not JSON");
  if (jsonLen == 0) return Fail(err, "empty JSON chunk");
  if (20 + jsonLen > length) return Fail(err, "JSON chunk runs past the end of the file");
  if (jsonLen > limits.maxJsonBytes) return Fail(err, "JSON chunk too large");
  out->json = data + 20;
  out->jsonSize = size_t(jsonLen);
  // Null bin means that there is no BIN chunk. CheckJson relies on this to refuse a buffer without
  // a uri.
  out->bin = nullptr;
  out->binSize = 0;
  out->totalSize = size_t(length);

  uint64_t pos = 20 + jsonLen;
  // A file may end right after its JSON: with length 100 and jsonLen 80, pos is 100 and no BIN
  // chunk is looked for.
  if (pos == length) return true;
  if (pos + 8 > length) return Fail(err, "truncated chunk header after the JSON chunk");
  uint64_t binLen = ReadU32(data + pos);
  uint32_t type = ReadU32(data + pos + 4);
  if (type != kChunkBin) return Fail(err, "second chunk is not BIN");
  if (pos + 8 + binLen > length) return Fail(err, "BIN chunk runs past the end of the file");
  if (binLen == 0 || binLen % 4 != 0) return Fail(err, "BIN chunk length is not a positive multiple of 4");
  out->bin = data + pos + 8;
  out->binSize = size_t(binLen);
  pos += 8 + binLen;
  // Later chunks are allowed by the format and ignored, but each must fit.
  while (pos < length) {
    // One to seven leftover bytes cannot hold a chunk header and fail here. A chunk of length zero
    // still moves pos on by 8, so the loop ends.
    if (pos + 8 > length) return Fail(err, "truncated chunk header at the end of the file");
    uint64_t len = ReadU32(data + pos);
    if (pos + 8 + len > length) return Fail(err, "chunk runs past the end of the file");
    pos += 8 + len;
  }
  return true;
}

// Scans the text for size and depth first, and only then builds a document to check versions,
// extensions, counts and the ranges that buffers, views and images refer to. Accessors are only
// counted here; Importer::GetView checks their ranges.
bool CheckJson(const GlbChunks& chunks, const ImportLimits& limits, std::string* err) {
  const char* begin = reinterpret_cast<const char*>(chunks.json);
  const char* end = begin + chunks.jsonSize;
  // Trailing spaces and NULs pad the chunk to four bytes.
  while (end > begin && (end[-1] == ' ' || end[-1] == '\0')) --end;

  ShapeScan scan(limits);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(begin, end, &scan);
  } catch (const std::exception& e) {
    return Fail(err, std::string("bad JSON: ") + e.what());
  }
  // The scan's own message tells which cap was hit or where the syntax broke.
  if (!ok) return Fail(err, scan.error.empty() ? "bad JSON" : scan.error);

  // The second parse builds the whole tree, which the scan has just shown to be within the caps.
  // With exceptions off, a failure gives a discarded value, and is_object is false for that too.
  nlohmann::json doc = nlohmann::json::parse(begin, end, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return Fail(err, "bad JSON");

  auto asset = doc.find("asset");
  if (asset == doc.end() || !asset->is_object()) return Fail(err, "no asset description");
  auto ver = asset->find("version");
  // The version must be a string that starts with "2.", such as "2.0". The number 2.0 and the
  // string "2" are refused.
  if (ver == asset->end() || !ver->is_string() || ver->get<std::string>().rfind("2.", 0) != 0)
    return Fail(err, "asset version is not 2.x");

  if (auto req = doc.find("extensionsRequired"); req != doc.end()) {
    if (!req->is_array()) return Fail(err, "extensionsRequired is not an array");
    for (auto& e : *req) {
      // An entry that is not a string becomes "?", which matches none of the accepted names and so
      // is refused.
      std::string name = e.is_string() ? e.get<std::string>() : "?";
      if (name != "KHR_materials_unlit" && name != "KHR_texture_transform" &&
          name != "KHR_materials_emissive_strength")
        return Fail(err, "model needs unsupported extension " + name);
    }
  }

  // Samplers and scenes have no limit of their own and borrow those of textures and nodes. The
  // chain stops at the first failure, so err holds that one message.
  if (!CheckCount(doc, "nodes", size_t(limits.maxNodes), err) ||
      !CheckCount(doc, "meshes", size_t(limits.maxMeshes), err) ||
      !CheckCount(doc, "materials", size_t(limits.maxMaterials), err) ||
      !CheckCount(doc, "accessors", size_t(limits.maxAccessors), err) ||
      !CheckCount(doc, "bufferViews", size_t(limits.maxBufferViews), err) ||
      !CheckCount(doc, "buffers", size_t(limits.maxBuffers), err) ||
      !CheckCount(doc, "skins", size_t(limits.maxSkins), err) ||
      !CheckCount(doc, "textures", size_t(limits.maxTextures), err) ||
      !CheckCount(doc, "images", size_t(limits.maxImages), err) ||
      !CheckCount(doc, "animations", size_t(limits.maxAnimations), err) ||
      !CheckCount(doc, "samplers", size_t(limits.maxTextures), err) ||
      !CheckCount(doc, "scenes", size_t(limits.maxNodes), err))
    return false;

  size_t primitives = 0;
  if (auto meshes = doc.find("meshes"); meshes != doc.end()) {
    for (auto& m : *meshes) {
      auto p = m.find("primitives");
      if (p == m.end() || !p->is_array()) return Fail(err, "mesh without primitives");
      // Summed over all meshes, since many small meshes could each look harmless. An empty
      // primitives array passes here.
      primitives += p->size();
      for (auto& prim : *p)
        if (!prim.is_object()) return Fail(err, "mesh primitive is not an object");
    }
  }
  if (primitives > size_t(limits.maxPrimitives)) return Fail(err, "too many mesh primitives");

  // Buffers: the first may live in the BIN chunk; others only as data: URIs.
  std::vector<uint64_t> bufferLen;
  if (auto buffers = doc.find("buffers"); buffers != doc.end()) {
    for (size_t i = 0; i < buffers->size(); ++i) {
      const auto& b = (*buffers)[i];
      std::string where = "buffer " + std::to_string(i);
      uint64_t len = 0;
      if (!GetUInt(b, "byteLength", true, &len, err, where)) return false;
      if (len == 0) return Fail(err, where + " is empty");
      auto uri = b.find("uri");
      if (uri == b.end()) {
        // Only buffer 0 may leave out its uri, and then the BIN chunk supplies its bytes. The
        // chunk may be longer than byteLength but not shorter.
        if (i != 0 || !chunks.bin) return Fail(err, where + " has no data (no uri and no BIN chunk)");
        if (len > chunks.binSize) return Fail(err, where + " is longer than the BIN chunk");
      } else {
        if (!uri->is_string()) return Fail(err, where + " uri is not a string");
        if (!IsDataUri(uri->get<std::string>())) return Fail(err, where + " refers to an external file (refused)");
        if (len > limits.maxFileBytes) return Fail(err, where + " is too large");
      }
      // One entry per buffer, in order, so bufferLen can be indexed with a view's buffer number
      // below.
      bufferLen.push_back(len);
    }
  }

  size_t viewCount = 0;
  if (auto views = doc.find("bufferViews"); views != doc.end()) {
    viewCount = views->size();
    for (size_t i = 0; i < views->size(); ++i) {
      const auto& v = (*views)[i];
      std::string where = "bufferView " + std::to_string(i);
      // off and stride start at 0 because their members are optional. A stride of 0 means that the
      // elements are tightly packed.
      uint64_t buf = 0, off = 0, len = 0, stride = 0;
      if (!GetUInt(v, "buffer", true, &buf, err, where) || !GetUInt(v, "byteOffset", false, &off, err, where) ||
          !GetUInt(v, "byteLength", true, &len, err, where) || !GetUInt(v, "byteStride", false, &stride, err, where))
        return false;
      // Must come before the range test, which indexes bufferLen with buf.
      if (buf >= bufferLen.size()) return Fail(err, where + " names a missing buffer");
      if (len == 0) return Fail(err, where + " is empty");
      if (off + len > bufferLen[buf]) return Fail(err, where + " runs past the end of its buffer");
      if (stride != 0 && (stride < 4 || stride > 252 || stride % 4 != 0))
        return Fail(err, where + " has an invalid byteStride");
    }
  }

  if (auto images = doc.find("images"); images != doc.end()) {
    for (size_t i = 0; i < images->size(); ++i) {
      const auto& im = (*images)[i];
      std::string where = "image " + std::to_string(i);
      auto uri = im.find("uri");
      if (uri != im.end()) {
        if (!uri->is_string()) return Fail(err, where + " uri is not a string");
        if (!IsDataUri(uri->get<std::string>())) return Fail(err, where + " refers to an external file (refused)");
      }
      uint64_t view = 0;
      if (im.contains("bufferView")) {
        // The member is known to exist here; passing required as true changes nothing but states
        // that. An image needs a bufferView or a data URI, and one that has both passes.
        if (!GetUInt(im, "bufferView", true, &view, err, where)) return false;
        if (view >= viewCount) return Fail(err, where + " names a missing bufferView");
      } else if (uri == im.end()) {
        return Fail(err, where + " has no data");
      }
    }
  }
  return true;
}

}  // namespace sb::gltf
