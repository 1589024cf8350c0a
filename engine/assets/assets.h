// Binary glTF (GLB) models: import, a cache, and instantiation as scene objects.
//
// What this folder promises:
// - `ImportGlb` turns a GLB held in memory into a `ModelData`: named nodes with their parent,
//   ordered children and local pose; meshes (static and skinned, four weights a vertex);
//   materials with base colour, emissive and a decoded base-colour texture; skins; and every
//   animation as a `Clip` whose curve paths are relative to a chosen animated root node.
// - The file is untrusted. The importer caps the file size, checks the GLB header and chunks
//   itself, refuses external URIs (it never touches the file system), bounds-checks every
//   accessor, buffer view and index in 64-bit arithmetic, caps the counts of nodes, meshes,
//   primitives, vertices, textures, keyframes and the sizes of images, and reports any failure as
//   an error string. It never crashes on bad input and never returns half a model.
// - Space: glTF is right-handed with +x on the model's left; the engine is left-handed with +x
//   on the right (engine/core/math.h). The importer mirrors x on positions, normals,
//   translations, rotations and bind matrices, so a model that faces +z in its file faces +z in
//   the scene. The mirror turns every triangle over, so the importer swaps two corners of each:
//   imported triangles follow the engine's winding (mesh_data.h: Cross(b - a, c - a) points out
//   of the front) and draw right side out. Texture coordinate (0, 0) is the image's first row,
//   as in glTF.
// - `InstantiateModel` builds the node hierarchy as objects under one model object and gives
//   mesh nodes a MeshRenderer or SkinnedMeshRenderer per primitive; the model object carries a
//   `ModelClips` with the imported clips.
// - `ModelCache` parses each distinct file content once; it reads files through a reader the
//   platform layer supplies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/render/render.h"

namespace sb {

// Hard caps for one file. Defaults fit a detailed phone avatar with room to spare.
struct ImportLimits {
  size_t maxFileBytes = 32u << 20;
  size_t maxJsonBytes = 4u << 20;
  size_t maxJsonValues = 400000;  // every number, string, array and object in the JSON
  int maxJsonDepth = 64;
  int maxNodes = 2048;
  int maxMeshes = 512;
  int maxPrimitives = 1024;       // over all meshes
  int maxMaterials = 256;
  int maxAccessors = 8192;
  int maxBufferViews = 8192;
  int maxBuffers = 16;
  int maxSkins = 64;
  int maxJointsPerSkin = 512;
  int maxTextures = 32;
  int maxImages = 32;
  int maxImageSide = 4096;
  size_t maxImagePixels = 16u << 20;  // over all images
  int maxAnimations = 128;
  size_t maxVertices = 1u << 20;      // over all primitives
  size_t maxIndices = 3u << 20;       // over all primitives
  size_t maxKeyframes = 2u << 20;     // over all animation channels
};

struct ImportOptions {
  // Clips are bound relative to the first node with this name (the animated skeleton root).
  // When the model has no such node, paths are relative to the model object, so they start
  // with a root node's name.
  std::string animRootName = "AVATAR";
  ImportLimits limits;
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;  // in file order (bone searches rely on it)
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
  int mesh = -1;  // index into ModelData::meshes
  int skin = -1;  // index into ModelData::skins
};

struct ModelPrimitive {
  std::shared_ptr<const MeshData> mesh;
  int material = -1;  // index into ModelData::materials, -1 for the default material
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelSkin {
  std::string name;
  std::vector<int> joints;       // node indices; vertex joint i is joints[i]
  std::vector<Mat4> inverseBind; // one per joint
};

struct ModelData {
  std::string name = "Model";
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // root nodes of the scene, in order
  std::vector<ModelMesh> meshes;
  std::vector<std::shared_ptr<const MaterialData>> materials;
  std::vector<ModelSkin> skins;
  std::vector<ClipPtr> clips;
  int animRoot = -1;  // node the clip paths are relative to; -1: the model object
  std::vector<std::string> warnings;  // things skipped (unsupported primitive modes, ...)
  // The same model at low detail, node for node and primitive for primitive (FitsAsLowDetail),
  // or null. InstantiateModel gives each mesh renderer its twin's mesh as the stand-in the
  // renderer draws far away (MeshLook::lowMesh).
  std::shared_ptr<const ModelData> lowDetail;

  // First node with that name, or -1.
  int FindNode(std::string_view name) const;
  // Names from `from` (exclusive; -1 = the model object) down to `node`, joined by '/'.
  // Empty when node == from; empty with *ok = false when node is not below `from`.
  std::string NodePath(int node, int from, bool* ok = nullptr) const;
  ClipPtr FindClip(std::string_view name) const;
};

using ModelPtr = std::shared_ptr<const ModelData>;

// Parses a GLB held in memory. Returns null and sets *err (when given) on any failure.
ModelPtr ImportGlb(const void* data, size_t size, std::string* err,
                   const ImportOptions& options = {});

// The clips of an instantiated model, on its model object, for the animator to use.
class ModelClips : public ComponentOf<ModelClips> {
 public:
  std::vector<ClipPtr> clips;
  ClipPtr Find(std::string_view name) const;
};

// Builds the model under `parent` (or as a root when null): one model object named after the
// model, whose children are the model's root nodes ("RootNode" for an avatar, so the animated
// node is model->Find("RootNode/AVATAR")). Returns the model object, or null with *err set.
Object* InstantiateModel(Engine& engine, const ModelData& model, Object* parent, std::string* err);

// True when `low` can stand in for `full` far away: the same nodes (names and parents), the same
// meshes on them with as many primitives, each skinned where the full one is, and the same
// joints in each skin.
bool FitsAsLowDetail(const ModelData& full, const ModelData& low);

// Low-detail copies for far-away drawing (a downloaded avatar gets one at import; the stock
// avatars ship theirs). Vertices close together merge on a grid refined until the count fits;
// a skinned vertex merges only with vertices led by the same bone, so posed limbs keep apart;
// each merged group keeps one of its own vertices (position, normal, colour, uv, weights) and
// the surviving triangles keep their winding. A mesh or model already within the budget is
// returned as it is.
std::shared_ptr<const MeshData> DecimateMesh(const std::shared_ptr<const MeshData>& mesh, size_t maxTriangles);
// The model with its primitives decimated to share `maxTriangles` by their size; the nodes,
// skins, materials and clips are the model's own.
ModelPtr DecimateModel(const ModelPtr& model, size_t maxTriangles);

// Parses each distinct file content once. The reader fills `bytes` from a path (at most
// `maxBytes`) or returns false with an error; the platform layer supplies it.
class ModelCache {
 public:
  using Reader = std::function<bool(const std::string& path, size_t maxBytes,
                                    std::vector<uint8_t>* bytes, std::string* err)>;
  explicit ModelCache(Reader reader, ImportOptions options = {});
  // The model in the file at `path`. The file is read on every call (a download may have
  // replaced it) but parsed only when its content has not been seen before.
  ModelPtr Load(const std::string& path, std::string* err);
  // Parses a model from memory through the same cache (downloads held in memory).
  ModelPtr LoadMemory(const void* data, size_t size, const std::string& name, std::string* err);
  // The model at `path` with its low-detail twin attached (ModelData::lowDetail): the model in
  // `lowPath` when that file can be read and fits (FitsAsLowDetail), otherwise the model
  // decimated to `maxTriangles` (DecimateModel; a model already that small needs none).
  // Empty `lowPath`: decimated. Each pairing is made once; a twin that cannot be had is logged
  // and the model comes without one.
  ModelPtr LoadWithLowDetail(const std::string& path, const std::string& lowPath, size_t maxTriangles,
                             std::string* err);
  void Clear() {
    byContent_.clear();
    paired_.clear();
  }
  size_t ParseCount() const { return parses_; }
  size_t Size() const { return byContent_.size(); }

 private:
  Reader reader_;
  ImportOptions options_;
  std::unordered_map<std::string, ModelPtr> byContent_;  // key: size + hash of the bytes
  // Models with their twin attached, by the two models paired (the twin null when decimated);
  // both are held by byContent_, so the addresses stay theirs until Clear.
  std::map<std::pair<const ModelData*, const ModelData*>, ModelPtr> paired_;
  size_t parses_ = 0;
};

}  // namespace sb
