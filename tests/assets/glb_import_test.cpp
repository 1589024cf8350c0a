// The importer on a small hand-built GLB: what a good file yields, and that each kind of damage a
// downloaded file may carry gives an error (never a crash, never half a model).
#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "tests/assets/glb_fixture.h"

namespace sb {
namespace {

using nlohmann::json;
using test::Fixture;
using test::MakeFixture;

// Passes a byte vector to the pointer and length interface. Tests that don't concern options leave
// them at their defaults.
ModelPtr Import(const std::vector<uint8_t>& bytes, std::string* err, const ImportOptions& opt = {}) {
  return ImportGlb(bytes.data(), bytes.size(), err, opt);
}

TEST(GlbImport, FixtureYieldsHierarchyMeshSkinMaterialAndClip) {
  std::string err;
  ModelPtr m = Import(MakeFixture().Pack(), &err);
  ASSERT_TRUE(m) << err;
  ASSERT_EQ(m->nodes.size(), 5u);
  // Only node 0 is listed by the scene, and the other four must be reached through its children.
  ASSERT_EQ(m->roots, std::vector<int>{0});
  EXPECT_EQ(m->nodes[0].name, "RootNode");
  EXPECT_EQ(m->nodes[1].children, (std::vector<int>{2, 3}));
  // The file stores child lists only, so the parent index is derived: Bone1 is node 4 and hangs
  // under Bone0, node 3.
  EXPECT_EQ(m->nodes[4].parent, 3);
  // Mirrored into the engine frame: file +x is the model's left, engine +x is its right.
  EXPECT_TRUE(Approx(m->nodes[3].position, Vec3{-1, 0, 0}));

  ASSERT_EQ(m->meshes.size(), 1u);
  const MeshData& mesh = *m->meshes[0].primitives[0].mesh;
  ASSERT_EQ(mesh.positions.size(), 3u);
  EXPECT_TRUE(Approx(mesh.positions[1], Vec3{-1, 0, 0}));
  // The mirror turns the triangle over; two corners swap so its front stays the front, the side
  // the engine's renderer draws (Cross(b - a, c - a) out of the front).
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1}));
  // Worked through with the swapped order: (0, 1, 0) cross (-1, 0, 0) is (0, 0, 1), which points
  // towards +z as the front should.
  EXPECT_GT(Dot(Cross(mesh.positions[2] - mesh.positions[0], mesh.positions[1] - mesh.positions[0]), Vec3{0, 0, 1}), 0);
  ASSERT_TRUE(mesh.IsSkinned());
  // Vertex 1 is the one shared by both bones, at 0.5 each, so it shows that the weights still add
  // up to one.
  EXPECT_FLOAT_EQ(mesh.weights[1][0] + mesh.weights[1][1], 1.0f);
  EXPECT_EQ(mesh.joints[1][1], 1);
  // Missing normals are computed: the triangle faces +z in the file and in the engine.
  EXPECT_TRUE(Approx(mesh.normals[0], Vec3{0, 0, 1}));
  ASSERT_EQ(mesh.uvs.size(), 3u);

  ASSERT_EQ(m->materials.size(), 1u);
  const MaterialData& mat = *m->materials[0];
  EXPECT_FLOAT_EQ(mat.baseColor.g, 0.5f);
  ASSERT_TRUE(mat.baseTexture);
  EXPECT_EQ(mat.baseTexture->width, 2);
  // Two by two pixels at four bytes each make 16, and byte 4 is where the second pixel begins.
  EXPECT_EQ(mat.baseTexture->rgba.size(), 16u);
  EXPECT_EQ(mat.baseTexture->rgba[4], 40);  // second pixel's red

  ASSERT_EQ(m->skins.size(), 1u);
  // Skin joints are node indices, and their order matters because the vertex joints and the
  // inverse bind matrices are both looked up by position in this list.
  EXPECT_EQ(m->skins[0].joints, (std::vector<int>{3, 4}));
  // Inverse bind of Bone1 undoes its bind position (-1, 1, 0) in engine space.
  EXPECT_TRUE(Approx(m->skins[0].inverseBind[1].TransformPoint({-1, 1, 0}), Vec3{}));

  ASSERT_EQ(m->clips.size(), 1u);
  const Clip& clip = *m->clips[0];
  EXPECT_EQ(clip.name, "Wave");
  // The length comes from the last key time, which is 0.5 in the fixture.
  EXPECT_FLOAT_EQ(clip.length, 0.5f);
  ASSERT_EQ(clip.curves.size(), 1u);
  EXPECT_EQ(clip.curves[0].path, "Bone0/Bone1");  // relative to AVATAR
  EXPECT_EQ(clip.curves[0].property, CurveProperty::LocalRotation);
  // A +90 degree turn about y in the file is a -90 degree turn in the mirrored frame.
  Vec4 q = clip.curves[0].values[1];
  EXPECT_TRUE(Approx(Quat{q.x, q.y, q.z, q.w}, Quat::Euler(0, -90, 0)));
}

// Curve paths normally start below the animated root. When no node has that name, they fall back
// to the full path from the top, so the same curve gains the RootNode/AVATAR prefix.
TEST(GlbImport, WithoutTheAnimatedRootPathsStartAtTheModelObject) {
  ImportOptions opt;
  opt.animRootName = "NoSuchNode";
  std::string err;
  ModelPtr m = Import(MakeFixture().Pack(), &err, opt);
  ASSERT_TRUE(m) << err;
  EXPECT_EQ(m->clips[0]->curves[0].path, "RootNode/AVATAR/Bone0/Bone1");
}

TEST(GlbImport, DataUriBufferIsAccepted) {
  Fixture f = MakeFixture();
  json j = f.json;
  // A second buffer carried inline; point the uv view at it.
  j["buffers"].push_back({{"byteLength", 24}, {"uri", "data:application/octet-stream;base64,"
                                                      "AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/"}});
  // The length of 24 is three uv pairs of two 4-byte floats. Accessor 7 still refers to view 7, so
  // only the view has to change.
  j["bufferViews"][7] = {{"buffer", 1}, {"byteOffset", 0}, {"byteLength", 24}};
  std::string err;
  ModelPtr m = Import(test::PackGlb(j.dump(), f.bin), &err);
  ASSERT_TRUE(m) << err;
  EXPECT_FLOAT_EQ(m->meshes[0].primitives[0].mesh->uvs[1].x, 1.0f);
}

// ---- damaged files ----------------------------------------------------------------------------

struct Damage {
  // One way to break a file. The bytes are built on demand by make, and expect is matched as a
  // substring, so a case proves that the intended check fired and not some other one.
  const char* name;
  std::function<std::vector<uint8_t>()> make;
  const char* expect;  // part of the error message
};

// Edits the description but leaves the binary data alone. Packing happens afterwards, so the chunk
// lengths match the edited JSON and the damage is confined to the content.
std::vector<uint8_t> WithJson(const std::function<void(json&)>& edit) {
  Fixture f = MakeFixture();
  edit(f.json);
  return f.Pack();
}

// Hands over the whole fixture so a case can overwrite bytes in the binary buffer. The buffer
// should keep its size, because the JSON still declares the old one.
std::vector<uint8_t> WithBin(const std::function<void(Fixture&)>& edit) {
  Fixture f = MakeFixture();
  edit(f);
  return f.Pack();
}

// Edits after packing, so the length fields are not recomputed. This is how a case makes the
// headers disagree with the actual bytes.
std::vector<uint8_t> Raw(const std::function<void(std::vector<uint8_t>&)>& edit) {
  std::vector<uint8_t> b = MakeFixture().Pack();
  edit(b);
  return b;
}

// Reads the JSON chunk length from byte 12, lowest byte first. Only three bytes are used, which is
// enough for lengths below 16 MiB. The binary chunk's header then starts at 20 plus this value.
size_t JsonLen(const std::vector<uint8_t>& b) { return size_t(b[12]) | size_t(b[13]) << 8 | size_t(b[14]) << 16; }

// Swaps in an image of the given size by appending it and pointing view 8 at it. The old image
// stays in the buffer unused, so no other offset moves.
std::vector<uint8_t> Png(int w, int h) {
  Fixture f = MakeFixture();
  std::vector<uint8_t> png = test::PngBytes(w, h);
  size_t at = f.bin.size();
  f.bin.insert(f.bin.end(), png.begin(), png.end());
  while (f.bin.size() % 4) f.bin.push_back(0);
  // The declared length has to grow with the buffer, otherwise the new view would run past its end
  // and a different check would fail first.
  f.json["buffers"][0]["byteLength"] = f.bin.size();
  f.json["bufferViews"][8] = {{"buffer", 0}, {"byteOffset", at}, {"byteLength", png.size()}};
  return f.Pack();
}

const std::vector<Damage>& Damages() {
  // Built once on first use and returned by reference. Byte offsets written into the cases follow
  // MakeFixture's layout: 36 + 2 is the low byte of the second index, so 99 there names a vertex
  // that a three-vertex mesh doesn't have. The huge count is 2^31 elements of 12 bytes, a product
  // that wraps to 0 in 32 bits, so the range check needs wider arithmetic.
  static const std::vector<Damage> cases = {
      {"empty", [] { return std::vector<uint8_t>{}; }, "too short"},
      {"truncated header", [] { return Raw([](auto& b) { b.resize(9); }); }, "too short"},
      {"bad magic", [] { return Raw([](auto& b) { b[0] = 'x'; }); }, "magic"},
      {"version 1", [] { return Raw([](auto& b) { test::PutU32(b, 4, 1); }); }, "version"},
      {"file cut short", [] { return Raw([](auto& b) { b.resize(b.size() - 16); }); }, "truncated"},
      {"bytes past the end", [] { return Raw([](auto& b) { b.push_back(0); }); }, "past its declared end"},
      {"JSON chunk too long", [] { return Raw([](auto& b) { test::PutU32(b, 12, uint32_t(b.size())); }); },
       "JSON chunk runs past"},
      {"first chunk not JSON", [] { return Raw([](auto& b) { std::memcpy(b.data() + 16, "BIN\0", 4); }); },
       "first chunk"},
      {"BIN chunk too long",
       [] { return Raw([](auto& b) { test::PutU32(b, 20 + JsonLen(b), uint32_t(b.size())); }); },
       "BIN chunk runs past"},
      {"BIN chunk 8 bytes too long",  // tinygltf's own check forgets the chunk header
       [] {
         return Raw([](auto& b) {
           // The offset of the binary chunk's length field. Counting from here to the end includes
           // the 8-byte chunk header, so the declared payload is exactly 8 bytes longer than the
           // real one.
           size_t at = 20 + JsonLen(b);
           test::PutU32(b, at, uint32_t(b.size() - at));
         });
       },
       "BIN chunk runs past"},
      {"bad JSON", [] { return test::PackGlb("{\"asset\": {\"version\": \"2.0\"", {}); }, "bad JSON"},
      {"JSON not an object", [] { return test::PackGlb("[1, 2]", {}); }, "not an object"},
      {"deep JSON",
       [] { return test::PackGlb("{\"asset\":{\"version\":\"2.0\"},\"extras\":" + std::string(500, '[') +
                                     std::string(500, ']') + "}", {}); },
       "nests too deeply"},
      {"no asset version", [] { return WithJson([](json& j) { j.erase("asset"); }); }, "asset"},
      {"index out of range",
       [] { return WithBin([](Fixture& f) { f.bin[36 + 2] = 99; }); }, "index 99 out of range"},
      {"accessor past its view", [] { return WithJson([](json& j) { j["accessors"][0]["count"] = 4; }); },
       "runs past its buffer view"},
      {"accessor offset past its view",
       [] { return WithJson([](json& j) { j["accessors"][1]["byteOffset"] = 4000000000u; }); }, "past its buffer view"},
      {"huge accessor count", [] { return WithJson([](json& j) { j["accessors"][0]["count"] = 1u << 31; }); },
       "runs past its buffer view"},
      {"view past its buffer", [] { return WithJson([](json& j) { j["bufferViews"][8]["byteLength"] = 100000; }); },
       "runs past the end of its buffer"},
      {"empty view", [] { return WithJson([](json& j) { j["bufferViews"][1]["byteLength"] = 0; }); }, "empty"},
      {"buffer longer than BIN", [] { return WithJson([](json& j) { j["buffers"][0]["byteLength"] = 1 << 20; }); },
       "longer than the BIN chunk"},
      {"empty buffer", [] { return WithJson([](json& j) { j["buffers"][0]["byteLength"] = 0; }); }, "empty"},
      {"external buffer URI",
       [] { return WithJson([](json& j) { j["buffers"][0]["uri"] = "../../etc/passwd"; }); }, "external"},
      {"external image URI",
       [] {
         return WithJson([](json& j) { j["images"][0] = {{"uri", "file:///etc/hosts"}}; });
       },
       "external"},
      {"image view out of range", [] { return WithJson([](json& j) { j["images"][0]["bufferView"] = 40; }); },
       "missing bufferView"},
      {"image not PNG or JPEG",
       [] { return WithJson([](json& j) { j["images"][0]["bufferView"] = 0; }); }, "neither PNG nor JPEG"},
      {"image too large", [] { return Png(5000, 1); }, "too large"},
      {"too many nodes",
       [] {
         return WithJson([](json& j) {
           // Empty objects are valid nodes, so the count of 3005 is what the importer has to
           // object to.
           for (int i = 0; i < 3000; ++i) j["nodes"].push_back(json::object());
         });
       },
       "too many nodes"},
      {"child out of range", [] { return WithJson([](json& j) { j["nodes"][4]["children"] = {77}; }); },
       "child out of range"},
      {"node with two parents", [] { return WithJson([](json& j) { j["nodes"][0]["children"] = {1, 4}; }); },
       "two parents"},
      {"hierarchy cycle",
       [] {
         return WithJson([](json& j) {
           // Node 3 is detached from AVATAR and then made a child of its own child, giving 3 to 4
           // to 3. Each still has a single parent, so the two-parents check can't catch it, and
           // the loop can't be reached from the root.
           j["nodes"][1]["children"] = {2};
           j["nodes"][4]["children"] = {3};
         });
       },
       "cycle"},
      {"mesh out of range", [] { return WithJson([](json& j) { j["nodes"][2]["mesh"] = 5; }); }, "mesh out of range"},
      {"accessor out of range",
       [] { return WithJson([](json& j) { j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 50; }); },
       "out of range"},
      {"joint beyond the skin", [] { return WithBin([](Fixture& f) { f.bin[44] = 9; }); }, "beyond its skin"},
      {"skin joint out of range", [] { return WithJson([](json& j) { j["skins"][0]["joints"] = {3, 40}; }); },
       "joint out of range"},
      {"too few bind matrices", [] { return WithJson([](json& j) { j["accessors"][4]["count"] = 1; }); },
       "fewer inverse bind matrices"},
      {"times not ascending",
       [] {
         return WithBin([](Fixture& f) {
           float t = -1;
           // Byte 232 is the first key time and 236 the second. The times become 0 and -1, which
           // run backwards.
           std::memcpy(f.bin.data() + 232 + 4, &t, 4);
         });
       },
       "ascending"},
      {"non-finite bind matrix",
       [] {
         return WithBin([](Fixture& f) {
           float nan = std::nanf("");
           // Byte 104 is the first element of Bone0's inverse bind matrix. The value goes in as
           // raw bytes because the matrices live in the binary buffer.
           std::memcpy(f.bin.data() + 104, &nan, 4);
         });
       },
       "non-finite"},
      {"animation target out of range",
       [] { return WithJson([](json& j) { j["animations"][0]["channels"][0]["target"]["node"] = 12; }); },
       "target node out of range"},
      {"sparse accessor",
       [] {
         return WithJson([](json& j) {
           // The block refers to views that exist, so the error must come from the accessor being
           // sparse and not from a bad reference.
           j["accessors"][0]["sparse"] = {{"count", 1},
                                          {"indices", {{"bufferView", 1}, {"componentType", 5123}}},
                                          {"values", {{"bufferView", 0}}}};
         });
       },
       "sparse"},
      {"bad stride", [] { return WithJson([](json& j) { j["bufferViews"][0]["byteStride"] = 2; }); }, "byteStride"},
      {"wrong position type", [] { return WithJson([](json& j) { j["accessors"][0]["type"] = "VEC2"; }); },
       "not float vec3"},
      {"required extension", [] { return WithJson([](json& j) { j["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }); },
       "unsupported extension"},
      {"only primitives of a skipped mode",  // would load as an invisible figure
       [] {
         return WithJson([](json& j) {
           for (auto& mesh : j["meshes"])
             for (auto& p : mesh["primitives"]) p["mode"] = 0;  // points
         });
       },
       "nothing to draw"},
      {"no mesh at all",
       [] {
         return WithJson([](json& j) {
           j.erase("meshes");
           // The node's mesh reference has to go too, or Body would point at a mesh that no longer
           // exists and fail for that reason instead.
           for (auto& n : j["nodes"]) n.erase("mesh");
         });
       },
       "nothing to draw"},
      {"negative index field", [] { return WithJson([](json& j) { j["bufferViews"][0]["byteOffset"] = -4; }); },
       "negative"},
  };
  return cases;
}

TEST(GlbImport, DamagedFilesGiveAnErrorAndNoModel) {
  // The checks in the loop are non-fatal, so one failing case doesn't hide the ones after it, and
  // the trace names the case.
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> bytes = d.make();
    // Declared inside the loop so that a message from an earlier case can't satisfy a later one.
    std::string err;
    ModelPtr m = Import(bytes, &err);
    EXPECT_FALSE(m);
    EXPECT_NE(err.find(d.expect), std::string::npos) << "error was: " << err;
  }
}

TEST(GlbImport, CapsComeFromTheLimits) {
  std::vector<uint8_t> bytes = MakeFixture().Pack();
  std::string err;
  ImportOptions small;
  // The fixture's binary data alone takes more than 296 bytes, so a 64-byte cap rejects it.
  small.limits.maxFileBytes = 64;
  EXPECT_FALSE(Import(bytes, &err, small));
  EXPECT_NE(err.find("too large"), std::string::npos) << err;

  ImportOptions fewVerts;
  // One below the triangle's three vertices, just as the pixel cap further down is one below the
  // image's four. Each limit is set in its own options object so that only one applies at a time.
  fewVerts.limits.maxVertices = 2;
  EXPECT_FALSE(Import(bytes, &err, fewVerts));
  EXPECT_NE(err.find("too many vertices"), std::string::npos) << err;

  ImportOptions fewPixels;
  fewPixels.limits.maxImagePixels = 3;
  EXPECT_FALSE(Import(bytes, &err, fewPixels));
  EXPECT_NE(err.find("too large"), std::string::npos) << err;
}

TEST(GlbImport, EveryTruncationOfAGoodFileFailsCleanly) {
  std::vector<uint8_t> good = MakeFixture().Pack();
  // Steps of 7 don't line up with the 4-byte fields, so cuts fall inside fields as well as between
  // them. They start at the empty file and always stop short of the full length, which would
  // import successfully.
  for (size_t n = 0; n < good.size(); n += 7) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
    std::string err;
    EXPECT_FALSE(Import(cut, &err)) << n;
    // Failing is not enough: each cut must also leave a message explaining why.
    EXPECT_FALSE(err.empty()) << n;
  }
}

}  // namespace
}  // namespace sb
