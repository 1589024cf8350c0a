// Low-detail copies: within the budget and not far under it, the same size and facing, skinned
// parts kept apart by bone, and a stock avatar brought down to a far fighter's budget.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/render/render.h"
#include "tests/assets/glb_fixture.h"

namespace sb {
namespace {

// Three indices make one triangle, so shared vertices don't affect the count and a trailing
// partial triple is dropped.
size_t Tris(const MeshData& m) { return m.indices.size() / 3; }

// Seeds both corners from the first indexed vertex, so the mesh needs at least one index. Callers
// check for triangles first.
void Bounds(const MeshData& m, Vec3* lo, Vec3* hi) {
  *lo = *hi = m.positions[m.indices[0]];
  // Walking the indices instead of the position array keeps vertices that no triangle uses from
  // widening the box.
  for (uint32_t i : m.indices) {
    Vec3 p = m.positions[i];
    *lo = {std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z)};
    *hi = {std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z)};
  }
}

// Share of triangles whose winding agrees with their corners' normals (front faces out).
double FacingOut(const MeshData& m) {
  size_t agree = 0;
  // Writing the test as t + 2 < size keeps it false for an empty index list, where size - 2 would
  // wrap around.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // The sum is left unnormalized because only the sign of its dot product with the face normal
    // matters.
    Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    // The comparison adds 1 or 0. A collapsed triangle has a zero cross product and so counts as
    // agreeing.
    agree += Dot(Cross(b - a, c - a), n) >= 0;
  }
  return double(agree) / double(Tris(m));
}

TEST(Decimate, ASphereComesDownToItsBudgetAndKeepsItsShape) {
  std::shared_ptr<const MeshData> sphere = MakeSphere(0.5f, 64, 40);
  ASSERT_GT(Tris(*sphere), 4000u);
  // The three budgets run from mild to severe reduction. With the lower bound of a third, the
  // accepted counts are 501 to 1500, 134 to 400 and 41 to 120.
  for (size_t budget : {1500u, 400u, 120u}) {
    SCOPED_TRACE(budget);
    auto low = DecimateMesh(sphere, budget);
    ASSERT_TRUE(low);
    EXPECT_LE(Tris(*low), budget);
    EXPECT_GT(Tris(*low), budget / 3) << "not far under the budget";
    // This has to be a fatal check, since Bounds and FacingOut below index the positions without
    // checking.
    for (uint32_t i : low->indices) ASSERT_LT(i, low->positions.size());
    EXPECT_EQ(low->normals.size(), low->positions.size());
    Vec3 lo, hi;
    Bounds(*low, &lo, &hi);
    // A radius of 0.5 gives a width of 1.0. Merging vertices may move the silhouette, so 0.88 to
    // 1.12 is accepted.
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 0.12f);
    EXPECT_NEAR(hi.y - lo.y, 1.0f, 0.12f);
    EXPECT_GT(FacingOut(*low), 0.97);
  }
  // Comparing the shared pointers tests identity: a mesh already within its budget must come back
  // as the same object, not as an equal copy.
  EXPECT_EQ(DecimateMesh(sphere, 100000), sphere) << "within the budget: the mesh itself";
  EXPECT_EQ(DecimateMesh(nullptr, 10), nullptr);
}

// Two overlapping spheres led by different bones (an arm against the body): however coarse the
// copy, no triangle joins the two.
TEST(Decimate, SkinnedPartsMergeOnlyWithinTheirBone) {
  auto a = MakeSphere(0.3f, 32, 20), b = MakeSphere(0.3f, 32, 20);
  // Starts as a deep copy of the first sphere, so the second can be appended without touching it.
  auto both = std::make_shared<MeshData>(*a);
  // Taken before the second sphere is appended. It is both the shift for that sphere's indices
  // and, further down, the boundary between the two bones.
  size_t offset = both->positions.size();
  for (const Vec3& p : b->positions) both->positions.push_back(p + Vec3{0.2f, 0, 0});
  both->normals.insert(both->normals.end(), b->normals.begin(), b->normals.end());
  for (uint32_t i : b->indices) both->indices.push_back(uint32_t(i + offset));
  // The second sphere's uvs are not appended, so keeping the first one's would leave fewer uvs
  // than positions.
  both->uvs.clear();
  for (size_t v = 0; v < both->positions.size(); ++v) {
    // Each vertex hangs with full weight on one bone, 2 for the first sphere and 5 for the second,
    // so the leading bone is never in doubt.
    both->joints.push_back({uint16_t(v < offset ? 2 : 5), 0, 0, 0});
    both->weights.push_back({1, 0, 0, 0});
  }
  auto low = DecimateMesh(both, 200);
  ASSERT_TRUE(low->IsSkinned());
  EXPECT_LE(Tris(*low), 200u);
  for (size_t t = 0; t + 2 < low->indices.size(); t += 3) {
    // Slot 0 is the leading bone here. All three corners must share it, otherwise a triangle would
    // stretch between the parts when the bones move apart.
    int j = low->joints[low->indices[t]][0];
    EXPECT_EQ(low->joints[low->indices[t + 1]][0], j);
    EXPECT_EQ(low->joints[low->indices[t + 2]][0], j);
  }
}

TEST(Decimate, AStockAvatarFitsAFarFightersBudget) {
  std::vector<uint8_t> bytes = test::ReadFile(test::AssetDir() + "/Models/Avatars/Avatar3.glb");
  std::string err;
  ModelPtr full = ImportGlb(bytes.data(), bytes.size(), &err);
  ASSERT_TRUE(full) << err;
  ModelPtr low = DecimateModel(full, 1500);
  ASSERT_TRUE(low);
  // The budget covers the whole model, so triangles are summed over every primitive of every mesh
  // before comparing.
  size_t tris = 0;
  for (const ModelMesh& m : low->meshes)
    for (const ModelPrimitive& p : m.primitives) tris += Tris(*p.mesh);
  EXPECT_LE(tris, 1500u);
  EXPECT_GT(tris, 700u);
  // Clips and skins must survive the reduction, since the low copy is animated like the full one.
  EXPECT_EQ(low->clips.size(), full->clips.size());
  EXPECT_EQ(low->skins.size(), full->skins.size());
  Engine engine;
  Object* o = InstantiateModel(engine, *low, nullptr, &err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->Find("RootNode/AVATAR/Body")) << "the same nodes, so the same animator drives it";
}

size_t ModelTris(const ModelData& m) {
  size_t tris = 0;
  for (const ModelMesh& mesh : m.meshes)
    for (const ModelPrimitive& p : mesh.primitives)
      if (p.mesh) tris += Tris(*p.mesh);
  return tris;
}

ModelCache FileCache() {
  // The loader ignores its size argument. ReadFile reports no failure of its own, so an empty
  // result is what counts as a missing file here.
  return ModelCache([](const std::string& path, size_t, std::vector<uint8_t>* bytes, std::string* err) {
    *bytes = test::ReadFile(path);
    if (bytes->empty()) *err = "missing";
    return !bytes->empty();
  });
}

// A model comes with its far-away twin: the shipped one beside it when it fits node for node,
// otherwise (a downloaded avatar, a twin that does not fit) a decimated copy; once per model.
TEST(LowDetailTwin, TheShippedOneOrADecimatedCopy) {
  const std::string stem = test::AssetDir() + "/Models/Avatars/Avatar0";
  ModelCache cache = FileCache();
  std::string err;
  ModelPtr shipped = cache.LoadWithLowDetail(stem + ".glb", stem + "_low.glb", 1500, &err);
  ASSERT_TRUE(shipped && shipped->lowDetail) << err;
  ModelPtr lowFile = cache.Load(stem + "_low.glb", &err);
  // Pointer equality shows that the twin goes through the same cache: loading its path separately
  // returns the object already attached.
  EXPECT_EQ(shipped->lowDetail, lowFile) << "the generated twin itself";
  EXPECT_EQ(cache.LoadWithLowDetail(stem + ".glb", stem + "_low.glb", 1500, &err), shipped) << "paired once";

  // An empty twin path means that none is shipped, so the low copy has to come from decimation.
  ModelPtr decimated = cache.LoadWithLowDetail(stem + ".glb", "", 1500, &err);
  ASSERT_TRUE(decimated && decimated->lowDetail);
  EXPECT_LE(ModelTris(*decimated->lowDetail), 1500u);
  EXPECT_GT(ModelTris(*decimated), 3 * ModelTris(*decimated->lowDetail));
  EXPECT_TRUE(FitsAsLowDetail(*decimated, *decimated->lowDetail));
  EXPECT_EQ(cache.LoadWithLowDetail(stem + ".glb", "", 1500, &err), decimated) << "decimated once";

  const std::string hat = test::AssetDir() + "/Models/Hats/Cap.glb";
  // The hat loads without trouble but its nodes don't match the avatar's, so it must be passed
  // over in favour of decimation.
  ModelPtr misfit = cache.LoadWithLowDetail(stem + ".glb", hat, 1500, &err);
  ASSERT_TRUE(misfit && misfit->lowDetail);
  EXPECT_FALSE(FitsAsLowDetail(*misfit, *cache.Load(hat, &err)));
  EXPECT_EQ(misfit->lowDetail->skins.size(), misfit->skins.size()) << "a decimated copy, not the hat";
  // The hat is already below 100000 triangles, so no twin is made and lowDetail stays null.
  EXPECT_FALSE(cache.LoadWithLowDetail(hat, "", 100000, &err)->lowDetail) << "small enough already";
  EXPECT_FALSE(cache.LoadWithLowDetail(stem + "_missing.glb", "", 1500, &err));
}

// Instantiated, every mesh renderer carries its twin's mesh; a twin that does not fit gives none.
TEST(LowDetailTwin, RenderersCarryTheTwinsMesh) {
  const std::string stem = test::AssetDir() + "/Models/NpcBitmoji";
  ModelCache cache = FileCache();
  std::string err;
  ModelPtr model = cache.LoadWithLowDetail(stem + ".glb", stem + "_low.glb", 1500, &err);
  ASSERT_TRUE(model && model->lowDetail) << err;
  Engine engine;
  Object* o = InstantiateModel(engine, *model, nullptr, &err);
  ASSERT_TRUE(o) << err;
  auto all = [](Object* root) {
    std::vector<SkinnedMeshRenderer*> out;
    root->GetAllInChildren(out, true);
    return out;
  };
  auto skinned = all(o);
  // Without this check, a model that produced no skinned renderers would pass the loop below
  // untested.
  ASSERT_FALSE(skinned.empty());
  for (SkinnedMeshRenderer* r : skinned) {
    ASSERT_TRUE(r->lowMesh);
    EXPECT_TRUE(r->lowMesh->IsSkinned());
    EXPECT_LT(r->lowMesh->indices.size(), r->mesh->indices.size());
  }
  Object* clone = engine.Clone(o);
  for (SkinnedMeshRenderer* r : all(clone))
    EXPECT_TRUE(r->lowMesh) << "clones (the fighters' copies) keep it";

  // Both models are copied before being changed, because the originals are shared through the
  // cache and other holders would see the edit.
  auto odd = std::make_shared<ModelData>(*model);
  auto renamed = std::make_shared<ModelData>(*model->lowDetail);
  // One changed node name is enough to break the node for node match. The model itself must still
  // instantiate, just without low meshes.
  renamed->nodes[0].name += "_other";
  odd->lowDetail = renamed;
  Object* plain = InstantiateModel(engine, *odd, nullptr, &err);
  ASSERT_TRUE(plain) << err;
  for (SkinnedMeshRenderer* r : all(plain)) EXPECT_FALSE(r->lowMesh);
}

}  // namespace
}  // namespace sb
