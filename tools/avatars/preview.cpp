// avatar_preview OUT.png TILE...: a small software renderer for looking at the generated models
// without the game's renderer. Each TILE is FILE[:CLIP[:SECONDS[:YAW[:HAT]]]]; the model is imported
// through engine/assets, posed by the clip (linear keys), skinned on the CPU and drawn with
// back faces culled the way the game's renderer culls them (clockwise on screen is the front), so
// a wrong winding shows at once.
// A fifth field names a hat model to wear on the head anchor.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include <stb_image_write.h>

#include "engine/assets/assets.h"

using namespace sb;

namespace {

// Draws one or more models side by side into a single PNG. main splits each tile argument into
// fields, imports the model and any hat, and hands them to DrawTile, which poses a copy of the
// nodes and sets up the camera. DrawModel then skins the vertices and rasterises the triangles
// into the shared Image. The model and its hat go through the same depth buffer, so they hide each
// other correctly, and the image is written once every tile has been drawn.
constexpr int kTileW = 240, kTileH = 320;

// One sheet for all tiles, stored row by row from the top left: three bytes per pixel in rgb and
// one float in depth, where smaller is nearer.
struct Image {
  int w, h;
  std::vector<uint8_t> rgb;
  std::vector<float> depth;
};

// Holds the first or last key outside the curve's range. The curve needs at least one key, and a
// value for every time.
Vec4 Sample(const Curve& c, float t) {
  if (t <= c.times.front()) return c.values.front();
  if (t >= c.times.back()) return c.values.back();
  // upper_bound finds the first key later than t, and the two returns above keep i between 1 and
  // the last index. With keys at 0 and 0.5, t = 0.2 gives i = 1 and u = 0.4.
  size_t i = size_t(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin());
  float t0 = c.times[i - 1], t1 = c.times[i];
  // A stepped curve stays on the earlier key, which is u = 0.
  float u = c.interp == CurveInterp::Step || t1 <= t0 ? 0.0f : (t - t0) / (t1 - t0);
  Vec4 a = c.values[i - 1], b = c.values[i];
  if (c.property == CurveProperty::LocalRotation) {
    Quat q = Nlerp({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, u);
    return {q.x, q.y, q.z, q.w};
  }
  return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, 0};
}

void DrawModel(Image& img, int ox, int oy, const ModelData& model, const std::vector<ModelNode>& nodes, Mat4 base,
               const Mat4& vp);

// Poses `model` by the clip and draws it; a hat, when given, sits on the head anchor.
void DrawTile(Image& img, int ox, int oy, const ModelData& model, const std::string& clipName, float t, float yaw,
              const ModelData* hat) {
  // The clip poses this copy, so the imported model stays unchanged and properties without a curve
  // keep their rest values.
  std::vector<ModelNode> nodes = model.nodes;
  if (ClipPtr clip = model.FindClip(clipName)) {
    for (const Curve& c : clip->curves) {
      for (size_t i = 0; i < nodes.size(); ++i) {
        bool ok = false;
        // Curves name their target by its path from the animation root, so each is compared with
        // every node's path.
        if (model.NodePath(int(i), model.animRoot, &ok) != c.path || !ok) continue;
        // Times past the end loop: 2.5 s into a 1 s clip samples 0.5, and exactly 1 s samples the
        // start. The lower bound keeps fmod from dividing by a zero length.
        Vec4 v = Sample(c, std::fmod(t, std::max(clip->length, 1e-3f)));
        if (c.property == CurveProperty::LocalPosition) nodes[i].position = {v.x, v.y, v.z};
        if (c.property == CurveProperty::LocalRotation) nodes[i].rotation = Quat{v.x, v.y, v.z, v.w}.Normalized();
        if (c.property == CurveProperty::LocalScale) nodes[i].scale = {v.x, v.y, v.z};
      }
    }
  }
  Mat4 spin = Mat4::Rotate(Quat::Euler(0, yaw, 0));
  // The camera stays put on the +z side and yaw turns the model, so at yaw 0 an avatar facing +z
  // looks at the viewer.
  Vec3 eye{0, 1.15f, 4.6f}, target{0, 0.95f, 0};
  Mat4 vp = Mat4::Perspective(32, float(kTileW) / kTileH, 0.1f, 30) *
            Mat4::View(eye, Quat::LookRotation(target - eye));
  DrawModel(img, ox, oy, model, nodes, spin, vp);
  if (hat) {
    int head = model.FindNode("C_Head");
    Mat4 at = spin;
    std::vector<Mat4> chain;
    // Walks from the head up to the root over the posed nodes, so the hat follows the animation.
    for (int n = head; n >= 0; n = nodes[size_t(n)].parent)
      chain.push_back(Mat4::TRS(nodes[size_t(n)].position, nodes[size_t(n)].rotation, nodes[size_t(n)].scale));
    // The chain was gathered head first, but the root's matrix has to come first in the product.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) at = at * *it;
    DrawModel(img, ox, oy, *hat, hat->nodes, at * Mat4::Translate({0, 0.25f, 0.02f}), vp);
  }
}

void DrawModel(Image& img, int ox, int oy, const ModelData& model, const std::vector<ModelNode>& nodes, Mat4 spin,
               const Mat4& vp) {
  std::vector<Mat4> world(nodes.size());
  std::vector<char> done(nodes.size(), 0);
  // Works out a node's world matrix on first use and keeps it, calling itself for the parent, so
  // nodes may be listed in any order. world is sized beforehand, which keeps the returned
  // references valid.
  std::function<const Mat4&(int)> W = [&](int i) -> const Mat4& {
    if (!done[size_t(i)]) {
      Mat4 local = Mat4::TRS(nodes[size_t(i)].position, nodes[size_t(i)].rotation, nodes[size_t(i)].scale);
      world[size_t(i)] = nodes[size_t(i)].parent >= 0 ? W(nodes[size_t(i)].parent) * local : local;
      done[size_t(i)] = 1;
    }
    return world[size_t(i)];
  };
  Vec3 light = Vec3{0.4f, 0.8f, 0.6f}.Normalized();

  for (size_t ni = 0; ni < nodes.size(); ++ni) {
    const ModelNode& node = nodes[ni];
    if (node.mesh < 0) continue;
    for (const ModelPrimitive& prim : model.meshes[size_t(node.mesh)].primitives) {
      const MeshData& m = *prim.mesh;
      Color base = prim.material >= 0 ? model.materials[size_t(prim.material)]->baseColor : Color::White();
      std::vector<Vec3> pos(m.positions.size()), nrm(m.positions.size());
      for (size_t v = 0; v < m.positions.size(); ++v) {
        Mat4 skin;
        if (node.skin >= 0 && m.IsSkinned()) {
          const ModelSkin& sk = model.skins[size_t(node.skin)];
          // The matrix is a weighted sum, so it has to start from zero.
          for (float& x : skin.m) x = 0;
          for (int k = 0; k < 4; ++k) {
            float w = m.weights[v][size_t(k)];
            if (w == 0) continue;
            size_t j = m.joints[v][size_t(k)];
            // The inverse bind matrix takes the vertex into the joint's own space and the joint's
            // world matrix brings it back posed. The mesh node's own transform plays no part for
            // skinned meshes.
            Mat4 jm = W(sk.joints[j]) * sk.inverseBind[j];
            for (int e = 0; e < 16; ++e) skin.m[e] += jm.m[e] * w;
          }
        } else {
          skin = W(int(ni));
        }
        skin = spin * skin;
        pos[v] = skin.TransformPoint(m.positions[v]);
        nrm[v] = skin.TransformDirection(m.normals[v]).Normalized();
      }
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 s[3];
        float z[3];
        bool clip = false;
        for (int k = 0; k < 3; ++k) {
          Vec3 p = pos[m.indices[i + size_t(k)]];
          Vec4 c = vp * Vec4{p.x, p.y, p.z, 1};
          // A triangle with any corner at or behind the camera is dropped whole, not cut at the
          // near plane.
          if (c.w <= 0.01f) clip = true;
          // Maps -1..1 to pixels within the tile with y turned over, so the centre (0, 0) lands on
          // (120, 160).
          s[k] = {(c.x / c.w * 0.5f + 0.5f) * kTileW, (0.5f - c.y / c.w * 0.5f) * kTileH, 0};
          z[k] = c.z / c.w;
        }
        if (clip) continue;
        // Clockwise in normalised device space (y up) is a front face; pixel y runs down.
        float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        // Zero-area triangles go too, which keeps the divisions by area below valid.
        if (area <= 0) continue;
        // The box is clamped to the tile, not the sheet, so a model can't spill into its
        // neighbours.
        int x0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        int x1 = std::min(kTileW - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        int y0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        int y1 = std::min(kTileH - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Each value is twice the signed area facing one corner. The three add up to area, so
            // after the division they are blend weights that sum to 1.
            float w0 = (s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py);
            float w1 = (s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py);
            float w2 = (s[0].x - px) * (s[1].y - py) - (s[1].x - px) * (s[0].y - py);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            w0 /= area, w1 /= area, w2 /= area;
            float d = w0 * z[0] + w1 * z[1] + w2 * z[2];
            // Pixels are tile-local up to here; the tile's origin is added just for the buffer
            // index.
            size_t at = size_t(oy + y) * size_t(img.w) + size_t(ox + x);
            // On equal depth the pixel drawn first stays.
            if (d >= img.depth[at]) continue;
            img.depth[at] = d;
            uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
            Vec3 n = (nrm[ia] * w0 + nrm[ib] * w1 + nrm[ic] * w2).Normalized();
            Color c = base;
            // Vertex colours multiply the material's base colour; a mesh without them shows the
            // base alone.
            if (!m.colors.empty()) {
              Color ca = m.colors[ia], cb = m.colors[ib], cc = m.colors[ic];
              c = c * Color{ca.r * w0 + cb.r * w1 + cc.r * w2, ca.g * w0 + cb.g * w1 + cc.g * w2,
                            ca.b * w0 + cb.b * w1 + cc.b * w2, 1};
            }
            // Surfaces turned away from the light keep 0.45 and those facing it reach 1.05, which
            // to8 clamps. Normals already include the yaw, so the light stays fixed while the
            // model turns.
            float lit = 0.45f + 0.6f * std::max(0.0f, Dot(n, light));
            // Converts linear light to display values with a 2.2 gamma: 0.5 becomes 186.
            auto to8 = [](float v) { return uint8_t(std::clamp(std::pow(std::max(v, 0.0f), 1 / 2.2f) * 255, 0.f, 255.f)); };
            img.rgb[at * 3 + 0] = to8(c.r * lit);
            img.rgb[at * 3 + 1] = to8(c.g * lit);
            img.rgb[at * 3 + 2] = to8(c.b * lit);
          }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: avatar_preview OUT.png FILE[:CLIP[:SECONDS[:YAW[:HAT]]]]...\n");
    return 2;
  }
  // At most six tiles per row, with the row count rounded up: 8 tiles make 6 columns and (8 + 5) /
  // 6 = 2 rows.
  int tiles = argc - 2, cols = std::min(tiles, 6), rows = (tiles + cols - 1) / cols;
  Image img{cols * kTileW, rows * kTileH, {}, {}};
  img.rgb.assign(size_t(img.w) * size_t(img.h) * 3, 0);
  for (size_t i = 0; i < img.rgb.size(); i += 3) img.rgb[i] = 120, img.rgb[i + 1] = 170, img.rgb[i + 2] = 210;
  // Starts farther than any drawn depth, so the first triangle over a pixel wins.
  img.depth.assign(size_t(img.w) * size_t(img.h), 1e9f);
  for (int i = 0; i < tiles; ++i) {
    // Fields go by position, so a hat needs the clip, seconds and yaw fields before it, and a path
    // can't contain a colon.
    std::string tile = argv[i + 2], part;
    std::vector<std::string> f;
    std::stringstream ss(tile);
    while (std::getline(ss, part, ':')) f.push_back(part);
    std::ifstream in(f[0], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string err;
    ModelPtr model = ImportGlb(bytes.data(), bytes.size(), &err);
    // One failed import ends the run before the PNG is written, so no partial sheet appears.
    if (!model) {
      std::fprintf(stderr, "%s: %s\n", f[0].c_str(), err.c_str());
      return 1;
    }
    ModelPtr hat;
    if (f.size() > 4) {
      std::ifstream hin(f[4], std::ios::binary);
      std::vector<uint8_t> hb((std::istreambuf_iterator<char>(hin)), {});
      hat = ImportGlb(hb.data(), hb.size(), &err);
      if (!hat) {
        std::fprintf(stderr, "%s: %s\n", f[4].c_str(), err.c_str());
        return 1;
      }
    }
    // Tiles fill the sheet left to right, then down. Seconds and yaw must be numbers when given,
    // because std::stof throws otherwise.
    DrawTile(img, (i % cols) * kTileW, (i / cols) * kTileH, *model, f.size() > 1 ? f[1] : "",
             f.size() > 2 ? std::stof(f[2]) : 0.0f, f.size() > 3 ? std::stof(f[3]) : 0.0f, hat.get());
  }
  if (!stbi_write_png(argv[1], img.w, img.h, 3, img.rgb.data(), img.w * 3)) return 1;
  return 0;
}
