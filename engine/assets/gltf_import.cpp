// GLB -> ModelData. The container and JSON shape are checked first (glb_check.cpp); tinygltf
// then parses with file access refused and images decoded by our own bounded decoder; every
// accessor is bounds-checked here before a byte of it is read. Coordinates are mirrored on x
// from glTF's right-handed frame into the engine's left-handed one (see assets.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <stb_image.h>
#include <tiny_gltf.h>

#include "engine/assets/assets.h"
#include "engine/assets/gltf_internal.h"

namespace sb {
namespace {

// Returns false in all cases, so a failed check is one return statement. Importer's methods pass
// that false up to ImportGlb.
bool Fail(std::string* err, std::string msg) {
  if (err) *err = std::move(msg);
  return false;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Quat q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// glTF (right-handed, +x = model's left) <-> engine (left-handed, +x = right): mirror x.
Vec3 MirrorVec(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps a turn about x and reverses turns about y and z. A quarter turn about y, (0,
// 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707), the same turn the other way.
Quat MirrorQuat(Quat q) { return {q.x, -q.y, -q.z, q.w}; }
// Gives matrices the same mirror that MirrorVec and MirrorQuat give points and rotations. Node
// poses and inverse bind matrices must both be mirrored, or skinned vertices would mix two frames.
Mat4 MirrorMat(const Mat4& m) {
  Mat4 r = m;
  // S * M * S with S = diag(-1, 1, 1, 1): negate row 0 and column 0 (the corner twice).
  for (int i = 0; i < 4; ++i) {
    // At i = 0 both lines hit the corner element, so its sign flips twice and ends unchanged.
    r.At(0, i) = -r.At(0, i);
    r.At(i, 0) = -r.At(i, 0);
  }
  return r;
}

// ---- file access and image decoding handed to tinygltf --------------------------------------

bool RefuseExists(const std::string&, void*) { return false; }
// Returns the path as given, with no expansion of home directories or environment variables.
std::string RefuseExpand(const std::string& p, void*) { return p; }
// Appends to err instead of replacing it, since tinygltf gathers its messages in one string.
// ImportGlb trims the last line break.
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "external file refused: " + path + "\n";
  return false;
}
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "file writes refused\n";
  return false;
}

// One budget is shared by all DecodeImage calls of an import through the loader's user pointer, so
// that many medium images cannot together exceed the cap that a single one must meet.
struct ImageBudget {
  const ImportLimits* limits;
  size_t pixels = 0;
};

// Only PNG and JPEG are decoded (stb_image knows many more formats; we do not need them).
bool DecodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  auto* budget = static_cast<ImageBudget*>(user);
  std::string where = "image " + std::to_string(index);
  // The size test comes first, so that a short input is not read past its end. This is a cheap
  // filter by leading bytes; stb_image still has to accept the data below.
  bool png = size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
  bool jpg = size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
  if (!png && !jpg) {
    if (err) *err += where + " is neither PNG nor JPEG\n";
    return false;
  }
  int w = 0, h = 0, comp = 0;
  // Reads the dimensions without decoding the pixels, so an oversized image is refused before
  // memory for its pixels is allocated.
  if (!stbi_info_from_memory(bytes, size, &w, &h, &comp) || w <= 0 || h <= 0) {
    if (err) *err += where + " cannot be read\n";
    return false;
  }
  // The product is taken in 64 bits. With the default limits, one 4096x4096 image uses all
  // 16777216 pixels, and a 1x1 image after it is refused.
  if (w > budget->limits->maxImageSide || h > budget->limits->maxImageSide ||
      budget->pixels + uint64_t(w) * uint64_t(h) > budget->limits->maxImagePixels) {
    if (err) *err += where + " is too large (" + std::to_string(w) + "x" + std::to_string(h) + ")\n";
    return false;
  }
  // Asks for four channels whatever the file holds. comp receives the file's own channel count,
  // which is why component is set to 4 below and not to comp.
  unsigned char* pixels = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
  if (!pixels) {
    if (err) *err += where + " failed to decode\n";
    return false;
  }
  // Charged only after a successful decode, with the dimensions that the decoder returned.
  budget->pixels += size_t(w) * size_t(h);
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // Copies the pixels because stb_image owns its block, which must go back through
  // stbi_image_free. Materials later checks for this layout: 8 bits, 4 components, width * height
  // * 4 bytes.
  image->image.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

// ---- accessors -------------------------------------------------------------------------------

struct View {
  // Points into a buffer of the tinygltf model, so a View must not outlive that model. GetView
  // sets it only after all its checks have passed.
  const uint8_t* base = nullptr;  // first element
  size_t stride = 0;
  size_t count = 0;
  int compType = 0;
  int numComp = 0;
  bool normalized = false;
};

// Bytes per component. Zero marks a type that the importer does not read, and GetView turns it
// into an error.
int ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;  // MAT2/MAT3 carry column padding we never need to read
  }
}

// Turns a parsed tinygltf model into ModelData in the steps listed in Run. It serves one import:
// the running totals and meshMaxJoint_ are not reset between runs.
class Importer {
 public:
  Importer(const tinygltf::Model& m, const ImportOptions& o) : g_(m), opt_(o), lim_(o.limits) {}
  bool Run(ModelData* out, std::string* err);

 private:
  bool GetView(int accessor, const std::string& what, View* v, std::string* err) const;
  bool ReadFloats(const View& v, size_t i, float* out) const;
  uint32_t ReadUInt(const View& v, size_t i, int c) const;
  bool Nodes(ModelData* out, std::string* err);
  bool Roots(ModelData* out, std::string* err);
  bool Materials(ModelData* out, std::string* err);
  bool Meshes(ModelData* out, std::string* err);
  bool Primitive(const tinygltf::Primitive& p, const std::string& name, MeshData* mesh, int* maxJoint,
                 std::string* err);
  bool Skins(ModelData* out, std::string* err);
  bool Animations(ModelData* out, std::string* err);

  // The model, options and limits are held by reference and must outlive the importer. In
  // ImportGlb they do.
  const tinygltf::Model& g_;
  const ImportOptions& opt_;
  const ImportLimits& lim_;
  // Totals over the whole model for vertices, indices and keyframes. Each is raised and tested
  // before the matching arrays are resized, so a cap stops the allocation too.
  size_t vertices_ = 0, indices_ = 0, keys_ = 0;
  // Filled by Meshes in mesh order and read by Skins, so Meshes has to run first.
  std::vector<int> meshMaxJoint_;  // per mesh: the largest joint index any primitive uses, -1 none
};

// Resolves accessor, buffer view and buffer, and proves that all elements lie inside the bytes
// really held. ReadFloats and ReadUInt do no bounds checks of their own: they rely on this and on
// an element number below count.
bool Importer::GetView(int index, const std::string& what, View* v, std::string* err) const {
  if (index < 0 || size_t(index) >= g_.accessors.size())
    return Fail(err, what + ": accessor " + std::to_string(index) + " out of range");
  const tinygltf::Accessor& a = g_.accessors[size_t(index)];
  std::string where = what + " (accessor " + std::to_string(index) + ")";
  if (a.sparse.isSparse) return Fail(err, where + " is sparse (not supported)");
  if (a.bufferView < 0 || size_t(a.bufferView) >= g_.bufferViews.size())
    return Fail(err, where + " has no buffer view");
  const tinygltf::BufferView& bv = g_.bufferViews[size_t(a.bufferView)];
  if (bv.buffer < 0 || size_t(bv.buffer) >= g_.buffers.size()) return Fail(err, where + ": buffer out of range");
  const tinygltf::Buffer& buf = g_.buffers[size_t(bv.buffer)];
  uint64_t viewOff = bv.byteOffset, viewLen = bv.byteLength;
  // Subtracting after the first test avoids an offset plus length that could wrap. The limit is
  // the actual size of the data, not the byteLength declared in the JSON.
  if (viewOff > buf.data.size() || viewLen > buf.data.size() - viewOff)
    return Fail(err, where + ": buffer view runs past its buffer");
  int cs = ComponentSize(a.componentType), nc = ComponentCount(a.type);
  if (!cs || !nc) return Fail(err, where + " has an unsupported component or element type");
  if (a.count == 0) return Fail(err, where + " is empty");
  uint64_t elem = uint64_t(cs) * uint64_t(nc);
  // With no stride the elements are packed. A larger stride steps over other attributes
  // interleaved in the same view.
  uint64_t stride = bv.byteStride ? uint64_t(bv.byteStride) : elem;
  if (stride < elem) return Fail(err, where + ": stride smaller than an element");
  uint64_t count = a.count;
  if (count > (uint64_t(1) << 32)) return Fail(err, where + " has too many elements");
  uint64_t off = a.byteOffset;
  if (off > viewLen) return Fail(err, where + " starts past its buffer view");
  // The last element needs its own bytes but no padding after it. Three float vec3 with stride 16
  // need 16 * 2 + 12 = 44 bytes, not 48. The count of 0 refused above would make count - 1 wrap.
  uint64_t need = stride * (count - 1) + elem;  // fits: stride <= 2^8, count <= 2^32
  if (need > viewLen - off) return Fail(err, where + " runs past its buffer view");
  v->base = buf.data.data() + viewOff + off;
  v->stride = size_t(stride);
  v->count = size_t(count);
  v->compType = a.componentType;
  v->numComp = nc;
  v->normalized = a.normalized;
  return true;
}

// Reads element i as floats (normalised integer types map to 0..1 or -1..1). False on non-finite.
bool Importer::ReadFloats(const View& v, size_t i, float* out) const {
  // out must have room for numComp floats, so callers check numComp before reading. On failure the
  // components before the bad one have already been written, and callers that carry on must reset
  // them all.
  const uint8_t* p = v.base + i * v.stride;
  for (int c = 0; c < v.numComp; ++c) {
    float f = 0;
    switch (v.compType) {
      // memcpy is used because the address need not be aligned for a float; the offsets come from
      // the file.
      case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p + c * 4, 4); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = p[c] / 255.0f; break;
      // -128 / 127 is about -1.008, so the clamp brings it back to -1. The short case below does
      // the same for -32768.
      case TINYGLTF_COMPONENT_TYPE_BYTE: f = std::max(int8_t(p[c]) / 127.0f, -1.0f); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t s; std::memcpy(&s, p + c * 2, 2); f = s / 65535.0f; break;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t s; std::memcpy(&s, p + c * 2, 2); f = std::max(s / 32767.0f, -1.0f); break;
      }
      default: {
        uint32_t s; std::memcpy(&s, p + c * 4, 4); f = float(s); break;
      }
    }
    if (!std::isfinite(f)) return false;
    out[c] = f;
  }
  return true;
}

// Reads component c of element i without scaling, for joints and indices. The callers have already
// limited the type to unsigned integers, so the default is not reached; its huge value would fail
// the index range test.
uint32_t Importer::ReadUInt(const View& v, size_t i, int c) const {
  const uint8_t* p = v.base + i * v.stride;
  switch (v.compType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[c];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t s; std::memcpy(&s, p + c * 2, 2); return s; }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t s; std::memcpy(&s, p + c * 4, 4); return s; }
    default: return std::numeric_limits<uint32_t>::max();
  }
}

bool Importer::Nodes(ModelData* out, std::string* err) {
  size_t n = g_.nodes.size();
  // All nodes are created first, because a node may list a child that comes later and its parent
  // field is set at once. Node numbers stay those of the file, so meshes, skins and channels can
  // use them directly.
  out->nodes.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const tinygltf::Node& src = g_.nodes[i];
    ModelNode& dst = out->nodes[i];
    std::string where = "node " + std::to_string(i);
    dst.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
    if (src.mesh >= 0 && size_t(src.mesh) >= g_.meshes.size()) return Fail(err, where + ": mesh out of range");
    if (src.skin >= 0 && size_t(src.skin) >= g_.skins.size()) return Fail(err, where + ": skin out of range");
    dst.mesh = src.mesh;
    // A skin means something only together with a mesh, so it is dropped from a node that draws
    // nothing.
    dst.skin = src.mesh >= 0 ? src.skin : -1;
    // When a matrix is given, it alone sets the pose and the separate translation, rotation and
    // scale are ignored. It is mirrored first and then taken apart.
    if (src.matrix.size() == 16) {
      Mat4 m;
      for (int k = 0; k < 16; ++k) m.m[k] = float(src.matrix[size_t(k)]);
      m = MirrorMat(m);
      // The first three columns are the images of the axes, and their lengths are the scale.
      Vec3 cx{m.m[0], m.m[1], m.m[2]}, cy{m.m[4], m.m[5], m.m[6]}, cz{m.m[8], m.m[9], m.m[10]};
      Vec3 s{cx.Length(), cy.Length(), cz.Length()};
      // A negative determinant means that the matrix contains a reflection, which no rotation can
      // hold, so it goes into the x scale. For diag(-2, 1, 1) the lengths are (2, 1, 1), the scale
      // becomes (-2, 1, 1) and the rotation stays the identity.
      if (Dot(Cross(cx, cy), cz) < 0) s.x = -s.x;
      dst.position = m.Translation();
      dst.scale = s;
      // A zero scale on any axis would leave no direction to divide out, so the rotation falls
      // back to the identity. Only z and y are passed on, so the sign put on x does not disturb
      // the result.
      dst.rotation = (s.x != 0 && s.y != 0 && s.z != 0) ? Quat::LookRotation(cz / s.z, cy / s.y) : Quat::Identity();
    } else {
      if (src.translation.size() == 3)
        dst.position = MirrorVec({float(src.translation[0]), float(src.translation[1]), float(src.translation[2])});
      // The rotation is normalised before mirroring. A part that the file leaves out keeps the
      // default of ModelNode.
      if (src.rotation.size() == 4)
        dst.rotation = MirrorQuat(Quat{float(src.rotation[0]), float(src.rotation[1]), float(src.rotation[2]),
                                       float(src.rotation[3])}.Normalized());
      // Scale is not mirrored: negating row and column 0 of a diagonal matrix leaves it as it was.
      if (src.scale.size() == 3) dst.scale = {float(src.scale[0]), float(src.scale[1]), float(src.scale[2])};
    }
    if (!Finite(dst.position) || !Finite(dst.rotation) || !Finite(dst.scale))
      return Fail(err, where + " has a non-finite transform");
    for (int c : src.children) {
      if (c < 0 || size_t(c) >= n) return Fail(err, where + ": child out of range");
      if (size_t(c) == i) return Fail(err, where + " is its own child");
      // Also catches a child listed twice by the same node. A single parent per node is what makes
      // the walk upwards below well defined.
      if (out->nodes[size_t(c)].parent >= 0) return Fail(err, "node " + std::to_string(c) + " has two parents");
      out->nodes[size_t(c)].parent = int(i);
      dst.children.push_back(c);
    }
  }
  // With one parent each, a cycle shows as a walk upwards longer than the node count.
  for (size_t i = 0; i < n; ++i) {
    // A proper chain has at most n - 1 steps to its root. With two nodes that are each other's
    // parent, the third step exceeds n = 2 and fails.
    size_t steps = 0;
    for (int p = out->nodes[i].parent; p >= 0; p = out->nodes[size_t(p)].parent)
      if (++steps > n) return Fail(err, "node hierarchy has a cycle");
  }
  return true;
}

// Uses the default scene, else scene 0. With no scenes at all, the nodes without a parent become
// the roots, in file order. Nodes must have set the parents before this runs.
bool Importer::Roots(ModelData* out, std::string* err) {
  int scene = g_.defaultScene >= 0 ? g_.defaultScene : (g_.scenes.empty() ? -1 : 0);
  if (scene >= 0 && size_t(scene) >= g_.scenes.size()) return Fail(err, "default scene out of range");
  if (scene >= 0) {
    std::vector<char> seen(out->nodes.size(), 0);
    for (int r : g_.scenes[size_t(scene)].nodes) {
      if (r < 0 || size_t(r) >= out->nodes.size()) return Fail(err, "scene node out of range");
      // A root that also hangs below another node would belong to two places in the hierarchy, as
      // would a root listed twice.
      if (out->nodes[size_t(r)].parent >= 0) return Fail(err, "scene root node has a parent");
      if (seen[size_t(r)]) return Fail(err, "scene lists a node twice");
      seen[size_t(r)] = 1;
      out->roots.push_back(r);
    }
  } else {
    for (size_t i = 0; i < out->nodes.size(); ++i)
      if (out->nodes[i].parent < 0) out->roots.push_back(int(i));
  }
  return true;
}

bool Importer::Materials(ModelData* out, std::string* err) {
  // One slot per glTF image, filled on first use, so materials that share an image share one
  // ImageData and its pixels are copied once.
  std::vector<std::shared_ptr<ImageData>> images(g_.images.size());
  for (const tinygltf::Material& src : g_.materials) {
    auto m = std::make_shared<MaterialData>();
    m->name = src.name;
    const auto& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      m->baseColor = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]), float(pbr.baseColorFactor[2]),
                      float(pbr.baseColorFactor[3])};
    if (src.emissiveFactor.size() == 3)
      m->emissive = {float(src.emissiveFactor[0]), float(src.emissiveFactor[1]), float(src.emissiveFactor[2]), 1};
    // Clamps a finite factor to 0..1 and replaces a non-finite one with the given default: 0 for
    // metallic, 0.8 for roughness.
    auto factor = [](double v, float def) { return std::isfinite(v) ? Clamp01(float(v)) : def; };
    m->metallic = factor(pbr.metallicFactor, 0.0f);
    m->roughness = factor(pbr.roughnessFactor, 0.8f);
    // A non-finite emissive colour only loses its glow, while a non-finite base colour below fails
    // the import.
    if (!Finite(m->emissive.r) || !Finite(m->emissive.g) || !Finite(m->emissive.b)) m->emissive = Color::Black();
    m->transparent = src.alphaMode == "BLEND";
    m->doubleSided = src.doubleSided;
    // The presence of the extension is enough; its content is not read.
    m->unlit = src.extensions.count("KHR_materials_unlit") > 0;
    if (!Finite(m->baseColor.r) || !Finite(m->baseColor.g) || !Finite(m->baseColor.b) || !Finite(m->baseColor.a))
      return Fail(err, "material " + src.name + " has a non-finite colour");
    int tex = pbr.baseColorTexture.index;
    if (tex >= 0) {
      if (size_t(tex) >= g_.textures.size()) return Fail(err, "material " + src.name + ": texture out of range");
      int img = g_.textures[size_t(tex)].source;
      // A texture without a source image leaves the material untextured and is not an error.
      if (img >= 0) {
        if (size_t(img) >= g_.images.size()) return Fail(err, "texture " + std::to_string(tex) + ": image out of range");
        const tinygltf::Image& gi = g_.images[size_t(img)];
        // Confirms that the pixel array has the size that width and height promise before it is
        // handed on as RGBA.
        if (gi.component != 4 || gi.bits != 8 || gi.width <= 0 || gi.height <= 0 ||
            gi.image.size() != size_t(gi.width) * size_t(gi.height) * 4)
          return Fail(err, "image " + std::to_string(img) + " has no decoded pixels");
        if (!images[size_t(img)]) {
          auto data = std::make_shared<ImageData>();
          data->width = gi.width;
          data->height = gi.height;
          // A copy, because the tinygltf model is gone when ImportGlb returns, while the ImageData
          // lives on in the material.
          data->rgba = gi.image;
          images[size_t(img)] = data;
        }
        m->baseTexture = images[size_t(img)];
      }
    }
    // Added in file order, so a primitive's material number is also the index into this list.
    out->materials.push_back(std::move(m));
  }
  return true;
}

// Fills mesh from the attributes and indices of one primitive. Positions are required and set the
// vertex count; the other attributes are optional but must match it. maxJoint returns the largest
// joint index with weight, or -1 for a primitive without a skin.
bool Importer::Primitive(const tinygltf::Primitive& p, const std::string& name, MeshData* mesh, int* maxJoint,
                         std::string* err) {
  auto attr = [&](const char* key) -> int {
    auto it = p.attributes.find(key);
    return it == p.attributes.end() ? -1 : it->second;
  };
  int posIdx = attr("POSITION");
  if (posIdx < 0) return Fail(err, name + " has no positions");
  View pos;
  if (!GetView(posIdx, name + " positions", &pos, err)) return false;
  if (pos.numComp != 3 || pos.compType != TINYGLTF_COMPONENT_TYPE_FLOAT)
    return Fail(err, name + " positions are not float vec3");
  size_t n = pos.count;
  // Added to the model's total and tested before the arrays are resized, so a huge count in a
  // small file allocates nothing.
  vertices_ += n;
  if (vertices_ > lim_.maxVertices) return Fail(err, "model has too many vertices");
  mesh->name = name;
  mesh->positions.resize(n);
  for (size_t i = 0; i < n; ++i) {
    float f[3];
    if (!ReadFloats(pos, i, f)) return Fail(err, name + " has a non-finite position");
    mesh->positions[i] = MirrorVec({f[0], f[1], f[2]});
  }

  // Vertex i takes element i of each attribute, so a shorter attribute would be read past its end.
  auto sameCount = [&](const View& v, const char* what) {
    return v.count == n ? true : Fail(err, name + " " + what + " count differs from the positions");
  };
  if (int idx = attr("NORMAL"); idx >= 0) {
    View v;
    if (!GetView(idx, name + " normals", &v, err) || !sameCount(v, "normal")) return false;
    if (v.numComp != 3) return Fail(err, name + " normals are not vec3");
    mesh->normals.resize(n);
    for (size_t i = 0; i < n; ++i) {
      float f[3] = {0, 1, 0};
      // A bad normal does not fail the import. All three components are reset, because ReadFloats
      // may have overwritten some of them before it stopped.
      if (!ReadFloats(v, i, f)) f[0] = 0, f[1] = 1, f[2] = 0;
      mesh->normals[i] = MirrorVec({f[0], f[1], f[2]});
    }
  }
  if (int idx = attr("TEXCOORD_0"); idx >= 0) {
    View v;
    if (!GetView(idx, name + " uvs", &v, err) || !sameCount(v, "uv")) return false;
    if (v.numComp != 2) return Fail(err, name + " uvs are not vec2");
    mesh->uvs.resize(n);
    for (size_t i = 0; i < n; ++i) {
      float f[2] = {0, 0};
      if (!ReadFloats(v, i, f)) f[0] = f[1] = 0;
      mesh->uvs[i] = {f[0], f[1]};
    }
  }
  if (int idx = attr("COLOR_0"); idx >= 0) {
    View v;
    if (!GetView(idx, name + " colours", &v, err) || !sameCount(v, "colour")) return false;
    if (v.numComp != 3 && v.numComp != 4) return Fail(err, name + " colours are not vec3 or vec4");
    mesh->colors.resize(n);
    for (size_t i = 0; i < n; ++i) {
      // Starting from ones gives a vec3 colour an alpha of 1, since ReadFloats then writes just
      // three of the four.
      float f[4] = {1, 1, 1, 1};
      if (!ReadFloats(v, i, f)) f[0] = f[1] = f[2] = f[3] = 1;
      mesh->colors[i] = {f[0], f[1], f[2], f[3]};
    }
  }
  int jIdx = attr("JOINTS_0"), wIdx = attr("WEIGHTS_0");
  *maxJoint = -1;
  // Both attributes are needed; with one alone, the primitive is imported as a static mesh.
  if (jIdx >= 0 && wIdx >= 0) {
    View j, w;
    if (!GetView(jIdx, name + " joints", &j, err) || !sameCount(j, "joint")) return false;
    if (!GetView(wIdx, name + " weights", &w, err) || !sameCount(w, "weight")) return false;
    if (j.numComp != 4 || (j.compType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                           j.compType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT))
      return Fail(err, name + " joints are not unsigned byte or short vec4");
    if (w.numComp != 4) return Fail(err, name + " weights are not vec4");
    mesh->joints.resize(n);
    mesh->weights.resize(n);
    for (size_t i = 0; i < n; ++i) {
      float f[4] = {0, 0, 0, 0};
      // Weights that cannot be read become zero, and the fallback below then gives the vertex
      // wholly to its first joint.
      if (!ReadFloats(w, i, f)) f[0] = f[1] = f[2] = f[3] = 0;
      float sum = 0;
      // Clamps each weight in place while adding it, so negative weights neither remain nor lower
      // the sum.
      for (float& x : f) sum += (x = std::max(x, 0.0f));
      for (int c = 0; c < 4; ++c) {
        uint32_t jj = ReadUInt(j, i, c);
        // Rescales the weights to add up to 1: 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0. When the sum
        // is almost zero, joint 0 of the vertex gets full weight, which also avoids the division.
        float wt = sum > 1e-6f ? f[c] / sum : (c == 0 ? 1.0f : 0.0f);
        // A joint with no weight may hold any index; it is never used, so clear it.
        if (wt == 0) jj = 0;
        // The cast loses nothing, since the joint type was limited to byte or short above.
        mesh->joints[i][size_t(c)] = uint16_t(jj);
        mesh->weights[i][size_t(c)] = wt;
        *maxJoint = std::max(*maxJoint, int(jj));
      }
    }
  }

  if (p.indices >= 0) {
    View v;
    if (!GetView(p.indices, name + " indices", &v, err)) return false;
    if (v.numComp != 1 || (v.compType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                           v.compType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                           v.compType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
      return Fail(err, name + " indices are not unsigned scalars");
    indices_ += v.count;
    if (indices_ > lim_.maxIndices) return Fail(err, "model has too many indices");
    // Drops an incomplete last triangle: 8 indices keep 6. The total above still counts all 8.
    size_t tri = v.count - v.count % 3;
    mesh->indices.resize(tri);
    for (size_t i = 0; i < tri; ++i) {
      uint32_t x = ReadUInt(v, i, 0);
      // Tested for each index, because the normal computation below uses these values to index
      // positions directly.
      if (x >= n) return Fail(err, name + ": index " + std::to_string(x) + " out of range");
      mesh->indices[i] = x;
    }
  } else {
    // Without indices, each three vertices in a row form a triangle: 7 vertices give the indices 0
    // to 5.
    indices_ += n;
    if (indices_ > lim_.maxIndices) return Fail(err, "model has too many indices");
    mesh->indices.resize(n - n % 3);
    for (size_t i = 0; i < mesh->indices.size(); ++i) mesh->indices[i] = uint32_t(i);
  }

  // Mirroring x turns each triangle over: Cross(b - a, c - a), which points out of a glTF front
  // face, points into the surface once mirrored. Swapping two corners turns it back, so the
  // front is clockwise seen from outside, as every engine mesh is drawn (mesh_data.h).
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);

  // Runs after the corners are swapped, because the direction of the cross product depends on the
  // winding.
  if (mesh->normals.empty()) {
    // Area-weighted vertex normals, out of the front faces.
    mesh->normals.assign(n, Vec3{});
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
      Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
           c = mesh->positions[mesh->indices[t + 2]];
      // Left unnormalised on purpose: its length is twice the triangle's area, which gives large
      // triangles more say in the sum.
      Vec3 fn = Cross(b - a, c - a);
      for (int k = 0; k < 3; ++k) mesh->normals[mesh->indices[t + size_t(k)]] += fn;
    }
    for (Vec3& nn : mesh->normals) {
      nn = nn.Normalized();
      // A vertex used by no triangle, or only by triangles without area, has no direction of its
      // own and gets up.
      if (nn.LengthSq() == 0) nn = Vec3::Up();
    }
  }
  return true;
}

// Builds one ModelMesh per glTF mesh, even when all its primitives are skipped, so the mesh
// numbers held by the nodes stay right.
bool Importer::Meshes(ModelData* out, std::string* err) {
  for (size_t mi = 0; mi < g_.meshes.size(); ++mi) {
    const tinygltf::Mesh& src = g_.meshes[mi];
    ModelMesh dst;
    dst.name = src.name.empty() ? "Mesh" + std::to_string(mi) : src.name;
    int meshMax = -1;
    for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
      const tinygltf::Primitive& p = src.primitives[pi];
      std::string name = dst.name + (src.primitives.size() > 1 ? "#" + std::to_string(pi) : "");
      // Mode -1 means that the file gave none, and glTF's default is triangles. Other modes are
      // skipped with a warning before their accessors are looked at.
      if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
        out->warnings.push_back(name + ": primitive mode " + std::to_string(p.mode) + " skipped");
        continue;
      }
      // Relies on Materials having run. A negative material passes and selects the default one.
      if (p.material >= 0 && size_t(p.material) >= out->materials.size())
        return Fail(err, name + ": material out of range");
      auto mesh = std::make_shared<MeshData>();
      int maxJoint = -1;
      if (!Primitive(p, name, mesh.get(), &maxJoint, err)) return false;
      meshMax = std::max(meshMax, maxJoint);
      dst.primitives.push_back({std::move(mesh), p.material});
    }
    // Pushed once per mesh, skipped primitives or not, to keep it parallel to out->meshes.
    meshMaxJoint_.push_back(meshMax);
    out->meshes.push_back(std::move(dst));
  }
  // A model with no triangles to draw (every primitive of a mode we skip, or no mesh at all)
  // would show as an invisible figure: it is unreadable, so the caller's stand-in is used.
  for (const ModelMesh& m : out->meshes)
    if (!m.primitives.empty()) return true;
  return Fail(err, "model has nothing to draw (no triangle primitives)");
}

// Builds the skins first and then checks each node that pairs a mesh with a skin. The pairing is
// made by the node, so the joint range cannot be checked while the mesh alone is being read.
bool Importer::Skins(ModelData* out, std::string* err) {
  for (size_t si = 0; si < g_.skins.size(); ++si) {
    const tinygltf::Skin& src = g_.skins[si];
    std::string where = "skin " + std::to_string(si);
    ModelSkin dst;
    dst.name = src.name;
    if (src.joints.empty()) return Fail(err, where + " has no joints");
    if (src.joints.size() > size_t(lim_.maxJointsPerSkin)) return Fail(err, where + " has too many joints");
    for (int j : src.joints) {
      if (j < 0 || size_t(j) >= out->nodes.size()) return Fail(err, where + ": joint out of range");
      dst.joints.push_back(j);
    }
    // Identity is what glTF prescribes when a skin has no inverse bind matrices.
    dst.inverseBind.assign(dst.joints.size(), Mat4::Identity());
    if (src.inverseBindMatrices >= 0) {
      View v;
      if (!GetView(src.inverseBindMatrices, where + " inverse bind matrices", &v, err)) return false;
      if (v.numComp != 16 || v.compType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        return Fail(err, where + " inverse bind matrices are not float mat4");
      // Extra matrices are allowed and ignored; matrix i belongs to joint i.
      if (v.count < dst.joints.size()) return Fail(err, where + " has fewer inverse bind matrices than joints");
      for (size_t i = 0; i < dst.joints.size(); ++i) {
        Mat4 m;
        // Writes 16 floats straight into the matrix, which is why the mat4 test above has to come
        // first.
        if (!ReadFloats(v, i, m.m)) return Fail(err, where + " has a non-finite inverse bind matrix");
        dst.inverseBind[i] = MirrorMat(m);
      }
    }
    out->skins.push_back(std::move(dst));
  }
  // Every joint index a skinned mesh uses must name a joint of the skin it is drawn with.
  for (size_t i = 0; i < out->nodes.size(); ++i) {
    const ModelNode& node = out->nodes[i];
    if (node.mesh < 0 || node.skin < 0) continue;
    int maxJoint = meshMaxJoint_[size_t(node.mesh)];
    // A skin of 20 joints accepts indices up to 19. An unskinned mesh has -1 here and passes with
    // any skin.
    if (maxJoint >= int(out->skins[size_t(node.skin)].joints.size()))
      return Fail(err, "node " + std::to_string(i) + ": mesh uses joint " + std::to_string(maxJoint) +
                           " beyond its skin");
  }
  return true;
}

bool Importer::Animations(ModelData* out, std::string* err) {
  // An empty or unknown name leaves -1, which makes the curve paths start at the model object.
  out->animRoot = opt_.animRootName.empty() ? -1 : out->FindNode(opt_.animRootName);
  for (size_t ai = 0; ai < g_.animations.size(); ++ai) {
    const tinygltf::Animation& src = g_.animations[ai];
    auto clip = std::make_shared<Clip>();
    clip->name = src.name.empty() ? "Clip" + std::to_string(ai) : src.name;
    std::string where = "animation " + clip->name;
    // The loop flag is a custom entry in the animation's extras, taken only when it is a boolean;
    // otherwise the clip keeps its default.
    if (src.extras.IsObject() && src.extras.Has("loop") && src.extras.Get("loop").IsBool())
      clip->loop = src.extras.Get("loop").Get<bool>();
    for (const tinygltf::AnimationChannel& ch : src.channels) {
      if (ch.sampler < 0 || size_t(ch.sampler) >= src.samplers.size()) return Fail(err, where + ": sampler out of range");
      if (ch.target_node < 0 || size_t(ch.target_node) >= out->nodes.size())
        return Fail(err, where + ": target node out of range");
      CurveProperty prop;
      int comps;
      if (ch.target_path == "translation") prop = CurveProperty::LocalPosition, comps = 3;
      else if (ch.target_path == "rotation") prop = CurveProperty::LocalRotation, comps = 4;
      else if (ch.target_path == "scale") prop = CurveProperty::LocalScale, comps = 3;
      else {
        out->warnings.push_back(where + ": " + ch.target_path + " channel skipped");
        continue;
      }
      bool below = true;
      std::string path = out->NodePath(ch.target_node, out->animRoot, &below);
      // A path cannot name a node that is not below the animated root. The channel is skipped
      // before its accessors are checked, so a fault in them does not fail the import.
      if (!below) {
        out->warnings.push_back(where + ": channel on a node outside the animated root skipped");
        continue;
      }
      const tinygltf::AnimationSampler& s = src.samplers[size_t(ch.sampler)];
      View in, outv;
      if (!GetView(s.input, where + " times", &in, err) || !GetView(s.output, where + " values", &outv, err)) return false;
      if (in.numComp != 1 || in.compType != TINYGLTF_COMPONENT_TYPE_FLOAT) return Fail(err, where + " times are not float");
      // Keeps the reads into f[4] below within bounds, since ReadFloats writes numComp floats.
      if (outv.numComp != comps) return Fail(err, where + " values have the wrong element type");
      bool cubic = s.interpolation == "CUBICSPLINE";
      // A cubic spline stores three elements per key: in-tangent, value and out-tangent. Only the
      // value is kept, so key 2 reads element 2 * 3 + 1 = 7, and the curve is then played as
      // linear.
      size_t per = cubic ? 3 : 1;
      if (outv.count < in.count * per) return Fail(err, where + " has fewer values than times");
      keys_ += in.count;
      if (keys_ > lim_.maxKeyframes) return Fail(err, "model has too many keyframes");
      Curve c;
      c.path = std::move(path);
      c.property = prop;
      c.interp = s.interpolation == "STEP" ? CurveInterp::Step : CurveInterp::Linear;
      c.times.resize(in.count);
      c.values.resize(in.count);
      // Minus infinity lets the first key have any finite time. Equal neighbouring times pass, and
      // only a step back fails.
      float prev = -std::numeric_limits<float>::infinity();
      for (size_t k = 0; k < in.count; ++k) {
        float t;
        if (!ReadFloats(in, k, &t) || t < prev) return Fail(err, where + " times are not ascending");
        prev = t;
        c.times[k] = t;
        float f[4] = {0, 0, 0, 1};
        if (!ReadFloats(outv, k * per + (cubic ? 1 : 0), f)) return Fail(err, where + " has a non-finite value");
        if (prop == CurveProperty::LocalPosition) {
          Vec3 v = MirrorVec({f[0], f[1], f[2]});
          c.values[k] = {v.x, v.y, v.z, 0};
        } else if (prop == CurveProperty::LocalRotation) {
          // Normalised before mirroring, exactly as the node rotations are, so that animated and
          // resting poses agree.
          Quat q = MirrorQuat(Quat{f[0], f[1], f[2], f[3]}.Normalized());
          c.values[k] = {q.x, q.y, q.z, q.w};
        } else {
          c.values[k] = {f[0], f[1], f[2], 0};
        }
      }
      // The times ascend, so the last is the largest, and GetView has refused empty accessors, so
      // back() is valid. The clip lasts as long as its longest curve.
      clip->length = std::max(clip->length, c.times.back());
      clip->curves.push_back(std::move(c));
    }
    out->clips.push_back(std::move(clip));
  }
  return true;
}

// The order matters: Roots needs the parents set by Nodes, Meshes checks against the materials,
// Skins needs nodes and meshMaxJoint_, and Animations builds its paths from the nodes. The first
// failure stops the chain with its message in err.
bool Importer::Run(ModelData* out, std::string* err) {
  return Nodes(out, err) && Roots(out, err) && Materials(out, err) && Meshes(out, err) && Skins(out, err) &&
         Animations(out, err);
}

}  // namespace

// Checks the container, then the JSON, and only then lets tinygltf parse and Importer convert. The
// result holds its own copies, so data may be released after the call.
ModelPtr ImportGlb(const void* data, size_t size, std::string* err, const ImportOptions& options) {
  std::string local;
  // A local string takes the place of a null err, so the rest of the function can write through
  // the pointer freely.
  if (!err) err = &local;
  err->clear();
  const auto* bytes = static_cast<const uint8_t*>(data);
  gltf::GlbChunks chunks;
  if (!gltf::SplitGlb(bytes, size, options.limits, &chunks, err)) return nullptr;
  if (!gltf::CheckJson(chunks, options.limits, err)) return nullptr;

  tinygltf::TinyGLTF loader;
  // Set before loading, because the loader would otherwise use its own file functions. The final
  // null is the user pointer, which the callbacks ignore.
  loader.SetFsCallbacks({&RefuseExists, &RefuseExpand, &RefuseRead, &RefuseWrite, nullptr});
  // Must stay alive until loading ends, since the loader keeps just its address.
  ImageBudget budget{&options.limits};
  loader.SetImageLoader(&DecodeImage, &budget);
  tinygltf::Model g;
  std::string gerr, gwarn;
  bool ok = false;
  try {
    // The cast to unsigned fits, because totalSize came from a 32-bit header field. By now it also
    // equals size.
    ok = loader.LoadBinaryFromMemory(&g, &gerr, &gwarn, bytes, unsigned(chunks.totalSize), "");
  } catch (const std::exception& e) {
    // An exception leaves ok false, so it takes the same way out as an ordinary parse error and
    // does not reach the caller.
    gerr = e.what();
  }
  if (!ok) {
    while (!gerr.empty() && (gerr.back() == '\n' || gerr.back() == ' ')) gerr.pop_back();
    *err = "glTF parse failed: " + (gerr.empty() ? std::string("unknown error") : gerr);
    return nullptr;
  }

  auto model = std::make_shared<ModelData>();
  Importer imp(g, options);
  // On failure the partly filled model is released here, and the caller gets null with the reason
  // in err.
  if (!imp.Run(model.get(), err)) return nullptr;
  return model;
}

}  // namespace sb
