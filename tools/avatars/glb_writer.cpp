// Writes the generated avatars and hats as binary glTF through tinygltf's writer. Engine space
// is mirrored on x into glTF's right-handed frame here (positions, normals, translations,
// rotations, bind matrices); triangle order is kept, as the mesh builder winds its triangles for
// the mirrored file.
#include <cstring>
#include <fstream>
#include <sstream>

#include <tiny_gltf.h>

#include "tools/avatars/avatar_gen.h"

namespace sb::avatars {
namespace {

// Negating x alone switches between the left-handed and right-handed frames; applying it twice
// gives the input back.
Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring on x keeps turns about x and reverses those about y and z, so a yaw of +28 degrees is
// written as -28 while a knee bend keeps its sign.
Quat Mirror(Quat q) { return {q.x, -q.y, -q.z, q.w}; }

// Appends all binary data to buffer 0 of a model it does not own, so the model must outlive it.
// Data is only ever appended, which keeps the accessor indices already handed out valid.
class Packer {
 public:
  explicit Packer(tinygltf::Model* m) : m_(m) {
    if (m_->buffers.empty()) m_->buffers.emplace_back();
  }
  // Appends raw bytes as a buffer view and an accessor over it; returns the accessor index.
  int Add(const void* data, size_t bytes, int compType, int type, size_t count, bool normalized = false,
          int target = 0, std::vector<double> mn = {}, std::vector<double> mx = {}) {
    // The padding puts each block on a 4-byte boundary, which glTF needs for float and 32-bit
    // data. Three 16-bit indices take 6 bytes, so the next block starts after 2 bytes of padding.
    auto& buf = m_->buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // Read after the padding and before the insert; at any other point the view would not start at
    // its own data.
    view.byteOffset = buf.size();
    view.byteLength = bytes;
    // The default 0 names no vertex or index target; animation curves and bind matrices use it.
    view.target = target;
    const auto* p = static_cast<const uint8_t*>(data);
    buf.insert(buf.end(), p, p + bytes);
    m_->bufferViews.push_back(view);
    tinygltf::Accessor acc;
    acc.bufferView = int(m_->bufferViews.size() - 1);
    acc.componentType = compType;
    acc.type = type;
    acc.count = count;
    acc.normalized = normalized;
    acc.minValues = std::move(mn);
    acc.maxValues = std::move(mx);
    m_->accessors.push_back(acc);
    return int(m_->accessors.size() - 1);
  }

 private:
  tinygltf::Model* m_;
};

// One primitive with positions, normals, vertex colours and (when skinned) joints and weights.
int AddMesh(tinygltf::Model& g, Packer& pk, const std::string& name, const Mesh& mesh, bool skinned) {
  std::vector<float> pos, nrm, wts;
  std::vector<uint8_t> col, jts;
  for (const Vertex& v : mesh.verts) {
    Vec3 p = Mirror(v.pos), n = Mirror(v.normal);
    pos.insert(pos.end(), {p.x, p.y, p.z});
    nrm.insert(nrm.end(), {n.x, n.y, n.z});
    // Clamping keeps the cast within a byte and the added half rounds to nearest: 0.5 gives 127.5
    // + 0.5, stored as 128.
    for (float c : {v.color.r, v.color.g, v.color.b, v.color.a}) col.push_back(uint8_t(Clamp01(c) * 255.0f + 0.5f));
    if (skinned) {
      jts.insert(jts.end(), v.joints.begin(), v.joints.end());
      wts.insert(wts.end(), v.weights.begin(), v.weights.end());
    }
  }
  // Mirroring swaps which corner holds the smaller x, so the bounds passed below take min x from
  // hi and max x from lo. An engine range of -0.2 to 0.5 gives lo.x = 0.2 and hi.x = -0.5, written
  // as -0.5 to 0.2.
  Vec3 lo = Mirror(mesh.Min()), hi = Mirror(mesh.Max());
  tinygltf::Primitive prim;
  size_t n = mesh.verts.size();
  prim.attributes["POSITION"] = pk.Add(pos.data(), pos.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                       n, false, TINYGLTF_TARGET_ARRAY_BUFFER, {hi.x, lo.y, lo.z}, {lo.x, hi.y, hi.z});
  prim.attributes["NORMAL"] = pk.Add(nrm.data(), nrm.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n,
                                     false, TINYGLTF_TARGET_ARRAY_BUFFER);
  // Marked normalized, so readers map the bytes 0..255 back to 0..1.
  prim.attributes["COLOR_0"] = pk.Add(col.data(), col.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                                      n, true, TINYGLTF_TARGET_ARRAY_BUFFER);
  if (skinned) {
    // These bytes index the skin's joint list, which WriteAvatarGlb fills in Bone order, so a Bone
    // value can be used as it is.
    prim.attributes["JOINTS_0"] = pk.Add(jts.data(), jts.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                         TINYGLTF_TYPE_VEC4, n, false, TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.attributes["WEIGHTS_0"] = pk.Add(wts.data(), wts.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                          TINYGLTF_TYPE_VEC4, n, false, TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  // With at most 65535 vertices the highest index is 65534, so narrowing to 16 bits loses nothing
  // and 65535, which glTF reserves, never appears.
  if (n < 65536) {
    std::vector<uint16_t> idx(mesh.indices.begin(), mesh.indices.end());
    prim.indices = pk.Add(idx.data(), idx.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                          idx.size(), false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  } else {
    prim.indices = pk.Add(mesh.indices.data(), mesh.indices.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                          TINYGLTF_TYPE_SCALAR, mesh.indices.size(), false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  }
  // Material 0 is the one AddToyMaterial adds; both writers call it before any mesh is made.
  prim.material = 0;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh m;
  m.name = name;
  m.primitives.push_back(prim);
  g.meshes.push_back(m);
  return int(g.meshes.size() - 1);
}

void AddToyMaterial(tinygltf::Model& g) {
  tinygltf::Material mat;
  mat.name = "Toy";
  // glTF multiplies the base colour by the vertex colours, so white leaves them unchanged.
  mat.pbrMetallicRoughness.baseColorFactor = {1, 1, 1, 1};
  mat.pbrMetallicRoughness.metallicFactor = 0;
  mat.pbrMetallicRoughness.roughnessFactor = 0.75;
  g.materials.push_back(mat);
}

// Serialises to memory before opening the file, so a writer failure leaves an existing file
// untouched. On failure it writes through err, which must point to a string.
bool Save(const tinygltf::Model& g, const std::string& path, std::string* err) {
  tinygltf::TinyGLTF writer;
  std::ostringstream os;
  // The two flags turn pretty printing off and binary output on.
  if (!writer.WriteGltfSceneToStream(&g, os, false, true)) {
    *err = "writer failed for " + path;
    return false;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  std::string bytes = os.str();
  f.write(bytes.data(), std::streamsize(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this one test covers both opening
  // and writing.
  if (!f) {
    *err = "cannot write " + path;
    return false;
  }
  return true;
}

int AddNode(tinygltf::Model& g, const std::string& name, Vec3 t = {}) {
  tinygltf::Node n;
  n.name = name;
  // A zero offset is left out, as glTF's default translation is already zero.
  if (t.x != 0 || t.y != 0 || t.z != 0) {
    Vec3 m = Mirror(t);
    n.translation = {m.x, m.y, m.z};
  }
  g.nodes.push_back(n);
  return int(g.nodes.size() - 1);
}

}  // namespace

bool WriteAvatarGlb(const std::string& path, const std::string& modelName, const Mesh& mesh,
                    const std::vector<ClipDef>& clips, std::string* err) {
  tinygltf::Model g;
  g.asset.version = "2.0";
  g.asset.generator = "Splash Brawl avatar generator";
  Packer pk(&g);
  AddToyMaterial(g);
  const auto& sk = Skeleton();

  int root = AddNode(g, "RootNode");
  int avatar = AddNode(g, "AVATAR");
  int body = AddNode(g, "Body");
  std::vector<int> boneNode(kBoneCount);
  for (int i = 0; i < kBoneCount; ++i) {
    const BoneDef& b = sk[size_t(i)];
    // Bone positions are in model space; with identity bind rotations, subtracting the parent's
    // position is enough to get the local offset.
    Vec3 local = b.parent >= 0 ? b.pos - sk[size_t(b.parent)].pos : b.pos;
    boneNode[size_t(i)] = AddNode(g, b.name, local);
  }
  g.nodes[size_t(root)].children = {avatar};
  g.nodes[size_t(avatar)].children = {body, boneNode[kHips]};
  // Children in bone-table order, which is the order the bone searches rely on.
  for (int i = 0; i < kBoneCount; ++i)
    if (sk[size_t(i)].parent >= 0) g.nodes[size_t(boneNode[size_t(sk[size_t(i)].parent)])].children.push_back(boneNode[size_t(i)]);

  g.nodes[size_t(body)].mesh = AddMesh(g, pk, modelName, mesh, true);
  tinygltf::Skin skin;
  skin.name = "Skeleton";
  skin.skeleton = boneNode[kHips];
  std::vector<float> ibm;
  for (int i = 0; i < kBoneCount; ++i) {
    skin.joints.push_back(boneNode[size_t(i)]);
    // Undoes the bone's bind placement, so the skin in bind pose comes out as modelled. The
    // position must be mirrored like the vertices.
    Mat4 inv = Mat4::Translate(-Mirror(sk[size_t(i)].pos));  // bind rotations are identity
    ibm.insert(ibm.end(), inv.m, inv.m + 16);
  }
  skin.inverseBindMatrices = pk.Add(ibm.data(), ibm.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4,
                                    size_t(kBoneCount));
  g.skins.push_back(skin);
  g.nodes[size_t(body)].skin = 0;

  const float fps = 24.0f;
  for (const ClipDef& clip : clips) {
    tinygltf::Animation anim;
    anim.name = clip.name;
    anim.extras = tinygltf::Value(tinygltf::Value::Object{{"loop", tinygltf::Value(clip.loop)}});
    // The extra key lets both ends be sampled: 0.75 s gives 18 steps and 19 keys. At least two
    // keys also keeps the division by frames - 1 below from dividing by zero.
    int frames = std::max(2, int(std::lround(clip.length * fps)) + 1);
    std::vector<float> times;
    std::vector<Pose> poses;
    for (int f = 0; f < frames; ++f) {
      // Spreads the keys evenly over the exact length, so 0.6 s (14.4 frames, rounded to 14 steps)
      // still ends at 0.6.
      float t = clip.length * float(f) / float(frames - 1);
      times.push_back(t);
      poses.push_back(clip.pose(t));
    }
    // One time accessor is shared by all channels of the clip.
    int input = pk.Add(times.data(), times.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR,
                       times.size(), false, 0, {0.0}, {double(clip.length)});
    // Adds a sampler and the channel that uses it. `values` must hold one element of `type` per
    // key time.
    auto channel = [&](int node, const char* path, const std::vector<float>& values, int type) {
      tinygltf::AnimationSampler s;
      s.input = input;
      s.output = pk.Add(values.data(), values.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                        times.size());
      s.interpolation = "LINEAR";
      anim.samplers.push_back(s);
      tinygltf::AnimationChannel ch;
      ch.sampler = int(anim.samplers.size() - 1);
      ch.target_node = node;
      ch.target_path = path;
      anim.channels.push_back(ch);
    };
    // Every bone gets a rotation curve so a clip fully defines the pose it blends into.
    for (int b = 0; b < kBoneCount; ++b) {
      std::vector<float> v;
      Quat prev;
      for (size_t f = 0; f < poses.size(); ++f) {
        Quat q = Mirror(Quat::Euler(poses[f].euler[size_t(b)]));
        // q and -q are the same rotation, but blending numerically between opposite signs would
        // swing the long way round.
        if (f > 0 && q.Dot(prev) < 0) q = {-q.x, -q.y, -q.z, -q.w};  // keep neighbours on one hemisphere
        prev = q;
        v.insert(v.end(), {q.x, q.y, q.z, q.w});
      }
      channel(boneNode[size_t(b)], "rotation", v, TINYGLTF_TYPE_VEC4);
    }
    std::vector<float> hips, belly;
    for (const Pose& p : poses) {
      // An animated translation replaces the node's own, so the bind position has to be included
      // in each key.
      Vec3 h = Mirror(sk[kHips].pos + p.hips);
      hips.insert(hips.end(), {h.x, h.y, h.z});
      belly.insert(belly.end(), {p.belly, p.belly, p.belly});
    }
    channel(boneNode[kHips], "translation", hips, TINYGLTF_TYPE_VEC3);
    channel(boneNode[kBelly], "scale", belly, TINYGLTF_TYPE_VEC3);
    g.animations.push_back(anim);
  }

  tinygltf::Scene scene;
  scene.name = modelName;
  scene.nodes = {root};
  g.scenes.push_back(scene);
  g.defaultScene = 0;
  return Save(g, path, err);
}

bool WriteStaticGlb(const std::string& path, const std::string& name, const Mesh& mesh, std::string* err) {
  return WriteStaticGlb(path, {ModelPart{name, mesh}}, err);
}

bool WriteStaticGlb(const std::string& path, const std::vector<ModelPart>& parts, std::string* err) {
  tinygltf::Model g;
  g.asset.version = "2.0";
  g.asset.generator = "Splash Brawl avatar generator";
  Packer pk(&g);
  AddToyMaterial(g);
  int root = AddNode(g, "RootNode");
  // All part nodes stay at the origin, so the parts must already be modelled in one common space.
  for (const ModelPart& part : parts) {
    int node = AddNode(g, part.name);
    g.nodes[size_t(root)].children.push_back(node);
    g.nodes[size_t(node)].mesh = AddMesh(g, pk, part.name, part.mesh, false);
  }
  tinygltf::Scene scene;
  // Guards front(), which must not be called on an empty list; with no parts the file holds just
  // the root node.
  scene.name = parts.empty() ? "RootNode" : parts.front().name;
  scene.nodes = {root};
  g.scenes.push_back(scene);
  g.defaultScene = 0;
  return Save(g, path, err);
}

}  // namespace sb::avatars
