// Model lookups, instantiation as scene objects, and the parse-once cache.
#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/render/render.h"

namespace sb {

// Linear scan, so when names repeat the lowest index wins; -1 means no match.
int ModelData::FindNode(std::string_view n) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == n) return int(i);
  return -1;
}

// Climbs parent links from node up to from, then joins the names in reverse. The from node's own
// name is left out: in a chain root > arm > hand with indices 0, 1, 2, NodePath(2, 0) gives
// "arm/hand", and NodePath(2, -1) gives "root/arm/hand" if the root's parent is -1. When node
// equals from the path is empty but ok is true, so ok is what tells that apart from a failure.
std::string ModelData::NodePath(int node, int from, bool* ok) const {
  std::vector<int> chain;
  int cur = node;
  // The size bound ends the walk if parent links form a loop; cur then differs from from and the
  // result is "not below".
  while (cur >= 0 && cur != from && chain.size() <= nodes.size()) {
    chain.push_back(cur);
    cur = nodes[size_t(cur)].parent;
  }
  bool below = cur == from;
  if (ok) *ok = below;
  if (!below) return {};
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += nodes[size_t(*it)].name;
  }
  return path;
}

// Null entries are skipped, and the first clip with a matching name is returned.
ClipPtr ModelData::FindClip(std::string_view n) const {
  for (const ClipPtr& c : clips)
    if (c && c->name == n) return c;
  return nullptr;
}

ClipPtr ModelClips::Find(std::string_view n) const {
  for (const ClipPtr& c : clips)
    if (c && c->name == n) return c;
  return nullptr;
}

// InstantiateModel indexes both models with the same node and primitive numbers and gives both
// meshes one bone list, so hierarchy, joint order and primitive counts must agree.
bool FitsAsLowDetail(const ModelData& full, const ModelData& low) {
  if (full.nodes.size() != low.nodes.size() || full.skins.size() != low.skins.size()) return false;
  for (size_t i = 0; i < full.skins.size(); ++i)
    if (full.skins[i].joints != low.skins[i].joints) return false;
  for (size_t i = 0; i < full.nodes.size(); ++i) {
    const ModelNode &a = full.nodes[i], &b = low.nodes[i];
    // Mesh indices may differ between the two models; only having or lacking a mesh must match.
    if (a.name != b.name || a.parent != b.parent || a.skin != b.skin || (a.mesh < 0) != (b.mesh < 0)) return false;
    if (a.mesh < 0) continue;
    if (size_t(a.mesh) >= full.meshes.size() || size_t(b.mesh) >= low.meshes.size()) return false;
    const auto &pa = full.meshes[size_t(a.mesh)].primitives, &pb = low.meshes[size_t(b.mesh)].primitives;
    if (pa.size() != pb.size()) return false;
    for (size_t k = 0; k < pa.size(); ++k) {
      // A primitive without a mesh in the full model gets no renderer, so its counterpart does not
      // matter.
      if (!pa[k].mesh) continue;
      if (!pb[k].mesh || pa[k].mesh->IsSkinned() != pb[k].mesh->IsSkinned()) return false;
    }
  }
  return true;
}

// Validates first, so a rejected model creates no objects. Then it works in two passes: one
// creates the whole hierarchy, the next adds renderers, because a skin may name joints that come
// later in the tree than the mesh using them.
Object* InstantiateModel(Engine& engine, const ModelData& model, Object* parent, std::string* err) {
  // A model that did not come through ImportGlb may break the invariants; check the few the
  // build relies on rather than trusting them.
  size_t n = model.nodes.size();
  for (size_t i = 0; i < n; ++i) {
    const ModelNode& node = model.nodes[i];
    bool bad = (node.mesh >= 0 && size_t(node.mesh) >= model.meshes.size()) ||
               (node.skin >= 0 && size_t(node.skin) >= model.skins.size());
    // The range tests come before the parent lookup and short-circuit it. Requiring the child to
    // point back means no node can be claimed by two different parents.
    for (int c : node.children) bad = bad || c < 0 || size_t(c) >= n || model.nodes[size_t(c)].parent != int(i);
    if (bad) {
      if (err) *err = "model node " + std::to_string(i) + " is inconsistent";
      return nullptr;
    }
  }
  for (int r : model.roots) {
    if (r < 0 || size_t(r) >= n || model.nodes[size_t(r)].parent >= 0) {
      if (err) *err = "model root list is inconsistent";
      return nullptr;
    }
  }

  Object* root = engine.Create(model.name, parent);
  std::vector<Object*> objs(n, nullptr);
  // Depth-first from each root, children in file order.
  std::vector<std::pair<int, Object*>> stack;
  // Pushed in reverse because the stack pops the last entry first: roots {0, 3} go on as 3, 0 and
  // come off as 0, 3. Children below are handled likewise.
  for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it) stack.push_back({*it, root});
  std::vector<int> order;
  while (!stack.empty()) {
    auto [idx, par] = stack.back();
    stack.pop_back();
    if (objs[size_t(idx)]) continue;  // guarded above; a repeated node would be skipped
    const ModelNode& node = model.nodes[size_t(idx)];
    Object* o = engine.Create(node.name, par);
    o->SetLocalPose(node.position, node.rotation, node.scale);
    objs[size_t(idx)] = o;
    order.push_back(idx);
    for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.push_back({*c, o});
  }

  // The low-detail twin's meshes, primitive for primitive (checked again: a hand-made model may
  // carry a twin that does not fit).
  const ModelData* low = model.lowDetail && FitsAsLowDetail(model, *model.lowDetail) ? model.lowDetail.get() : nullptr;
  for (int idx : order) {
    const ModelNode& node = model.nodes[size_t(idx)];
    if (node.mesh < 0) continue;
    Object* o = objs[size_t(idx)];
    const auto& prims = model.meshes[size_t(node.mesh)].primitives;
    for (size_t k = 0; k < prims.size(); ++k) {
      const ModelPrimitive& prim = prims[k];
      if (!prim.mesh) continue;
      // The unchecked indexing relies on FitsAsLowDetail having passed; without a fitting twin
      // lowMesh stays null.
      std::shared_ptr<const MeshData> lowMesh =
          low ? low->meshes[size_t(low->nodes[size_t(idx)].mesh)].primitives[k].mesh : nullptr;
      std::shared_ptr<const MaterialData> mat;
      if (prim.material >= 0 && size_t(prim.material) < model.materials.size()) mat = model.materials[size_t(prim.material)];
      if (!mat) {
        // One default material is shared by every primitive whose material is absent or out of
        // range.
        static const auto kDefault = std::make_shared<const MaterialData>();
        mat = kDefault;
      }
      // A node with a skin but an unskinned mesh falls through to the plain renderer.
      if (node.skin >= 0 && prim.mesh->IsSkinned()) {
        const ModelSkin& skin = model.skins[size_t(node.skin)];
        auto* r = o->Add<SkinnedMeshRenderer>();
        r->mesh = prim.mesh;
        r->lowMesh = lowMesh;
        r->material = mat;
        // A bad joint index, or a joint not reached from the roots, still takes a slot as a null
        // reference, keeping later bones aligned with their inverse bind matrices.
        for (int j : skin.joints) r->bones.push_back(ObjRef(j >= 0 && size_t(j) < n ? objs[size_t(j)] : nullptr));
        r->inverseBind = skin.inverseBind;
        // Forces one matrix per bone: with 4 bones and 3 matrices the fourth becomes identity, and
        // extras are dropped.
        r->inverseBind.resize(r->bones.size(), Mat4::Identity());
      } else {
        auto* r = o->Add<MeshRenderer>();
        r->mesh = prim.mesh;
        r->lowMesh = lowMesh;
        r->material = mat;
      }
    }
  }
  root->Add<ModelClips>()->clips = model.clips;
  return root;
}

namespace {
// FNV-1a over the bytes; with the size it keys the cache by content.
std::string ContentKey(const void* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return std::to_string(size) + ":" + std::to_string(h);
}
}  // namespace

ModelCache::ModelCache(Reader reader, ImportOptions options)
    : reader_(std::move(reader)), options_(std::move(options)) {}

// The file is read on each call, since the cache is keyed by content; changed bytes under the same
// path are parsed anew. "props/crate.glb" yields the name "crate".
ModelPtr ModelCache::Load(const std::string& path, std::string* err) {
  std::vector<uint8_t> bytes;
  std::string rerr;
  if (!reader_ || !reader_(path, options_.limits.maxFileBytes, &bytes, &rerr)) {
    if (err) *err = "cannot read " + path + (rerr.empty() ? "" : ": " + rerr);
    return nullptr;
  }
  std::string name = path;
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".glb") == 0) name.resize(name.size() - 4);
  return LoadMemory(bytes.data(), bytes.size(), name, err);
}

// Identical bytes share one model, which keeps the name given when it was first parsed. Failures
// are not stored, so a retry parses again and raises parses_ again.
ModelPtr ModelCache::LoadMemory(const void* data, size_t size, const std::string& name, std::string* err) {
  std::string key = ContentKey(data, size);
  auto it = byContent_.find(key);
  if (it != byContent_.end()) return it->second;
  ++parses_;
  ModelPtr parsed = ImportGlb(data, size, err, options_);
  if (!parsed) return nullptr;
  // The name is set on a copy, leaving the importer's result untouched.
  auto named = std::make_shared<ModelData>(*parsed);
  if (!name.empty()) named->name = name;
  ModelPtr result = named;
  byContent_[key] = result;
  return result;
}

// Only a failure of the full model fails the call; a missing or misfitting twin is logged and
// replaced by a decimated copy.
ModelPtr ModelCache::LoadWithLowDetail(const std::string& path, const std::string& lowPath, size_t maxTriangles,
                                       std::string* err) {
  ModelPtr full = Load(path, err);
  if (!full) return nullptr;
  ModelPtr low;
  if (!lowPath.empty()) {
    std::string lowErr;
    low = Load(lowPath, &lowErr);
    if (low && !FitsAsLowDetail(*full, *low)) {
      LogWarn("assets", lowPath, " does not fit ", path, " node for node; a decimated copy stands in");
      low = nullptr;
    } else if (!low) {
      LogWarn("assets", "no low-detail twin for ", path, " (", lowErr, "); a decimated copy stands in");
    }
  }
  // Pointers can identify the pair because Load returns the same pointer for content it has
  // cached. A null low has its own entry.
  auto key = std::make_pair(full.get(), low.get());
  if (auto it = paired_.find(key); it != paired_.end()) return it->second;
  if (!low) {
    low = DecimateModel(full, maxTriangles);
    if (low == full) low = nullptr;  // already within the budget: nothing cheaper to draw
  }
  // The twin is attached to a copy, so the model that plain Load returns stays unchanged.
  auto paired = std::make_shared<ModelData>(*full);
  paired->lowDetail = low;
  ModelPtr result = paired;
  paired_[key] = result;
  return result;
}

}  // namespace sb
