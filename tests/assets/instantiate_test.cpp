// Instantiating a model as scene objects, and the cache that parses each file content once.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/render/render.h"
#include "tests/assets/glb_fixture.h"

namespace sb {
namespace {

TEST(InstantiateModel, BuildsNamedHierarchyWithRenderersAndClips) {
  std::vector<uint8_t> bytes = test::MakeFixture().Pack();
  std::string err;
  ModelPtr m = ImportGlb(bytes.data(), bytes.size(), &err);
  ASSERT_TRUE(m) << err;
  Engine engine;
  Object* parent = engine.Create("Holder");
  Object* root = InstantiateModel(engine, *m, parent, &err);
  ASSERT_TRUE(root) << err;
  EXPECT_EQ(root->Parent(), parent);
  Object* avatar = root->Find("RootNode/AVATAR");
  ASSERT_TRUE(avatar);
  ASSERT_EQ(avatar->ChildCount(), 2u);
  EXPECT_EQ(avatar->Child(0)->Name(), "Body");
  EXPECT_EQ(avatar->Child(1)->Name(), "Bone0");
  Object* bone1 = avatar->Find("Bone0/Bone1");
  ASSERT_TRUE(bone1);
  EXPECT_TRUE(Approx(bone1->Position(), Vec3{-1, 1, 0}));

  auto* skin = avatar->Child(0)->Get<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin);
  ASSERT_EQ(skin->bones.size(), 2u);
  EXPECT_EQ(skin->bones[1].Get(), bone1);
  EXPECT_TRUE(skin->material && skin->material->baseTexture);

  auto* clips = root->Get<ModelClips>();
  ASSERT_TRUE(clips);
  ASSERT_TRUE(clips->Find("Wave"));
  EXPECT_FALSE(clips->Find("Nope"));
  // The path a clip names resolves from the animated node.
  EXPECT_EQ(avatar->Find(clips->Find("Wave")->curves[0].path), bone1);

  // Clones of the model keep their skin pointing at their own bones.
  Object* copy = engine.Clone(root);
  auto* copySkin = copy->Find("RootNode/AVATAR/Body")->Get<SkinnedMeshRenderer>();
  ASSERT_TRUE(copySkin);
  EXPECT_EQ(copySkin->bones[1].Get(), copy->Find("RootNode/AVATAR/Bone0/Bone1"));
}

TEST(InstantiateModel, RefusesAnInconsistentModel) {
  ModelData m;
  m.nodes.resize(2);
  m.nodes[0].children = {1};  // child whose parent field disagrees
  m.roots = {0};
  Engine engine;
  std::string err;
  EXPECT_FALSE(InstantiateModel(engine, m, nullptr, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(ModelCache, ParsesEachContentOnceAndNoticesReplacedFiles) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("sb_model_cache_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "ghost.glb").string();
  auto write = [&](const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
  };
  int reads = 0;
  ModelCache cache([&](const std::string& p, size_t maxBytes, std::vector<uint8_t>* out, std::string* err) {
    ++reads;
    if (!fs::exists(p)) {
      *err = "no such file";
      return false;
    }
    *out = test::ReadFile(p);
    return out->size() <= maxBytes;
  });

  test::Fixture f = test::MakeFixture();
  write(f.Pack());
  std::string err;
  ModelPtr a = cache.Load(path, &err);
  ASSERT_TRUE(a) << err;
  EXPECT_EQ(a->name, "ghost");
  ModelPtr b = cache.Load(path, &err);
  EXPECT_EQ(a, b);
  EXPECT_EQ(cache.ParseCount(), 1u);

  // A download replaced the file: the new content is parsed.
  f.json["nodes"][0]["name"] = "Replaced";
  write(f.Pack());
  ModelPtr c = cache.Load(path, &err);
  ASSERT_TRUE(c) << err;
  EXPECT_EQ(c->nodes[0].name, "Replaced");
  EXPECT_EQ(cache.ParseCount(), 2u);

  // A bad file is an error, and is not cached as a model.
  write({1, 2, 3});
  EXPECT_FALSE(cache.Load(path, &err));
  EXPECT_NE(err.find("too short"), std::string::npos) << err;
  fs::remove(path);
  EXPECT_FALSE(cache.Load(path, &err));
  EXPECT_NE(err.find("no such file"), std::string::npos) << err;
  EXPECT_EQ(reads, 5);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sb
