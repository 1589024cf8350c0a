// CPU-side geometry and material data: what primitive generators and the glTF importer produce
// and what the renderer uploads. Plain data, no GL.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb {

// Winding: a triangle's front is the side from which its corners run clockwise; equivalently
// Cross(b - a, c - a) points out of the front (y up, +z forward, left-handed). Importers from
// right-handed formats that mirror z reverse each triangle's order. A mesh is treated as
// unchanging once it has been drawn: make a new MeshData to change geometry.
struct MeshData {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;                    // same count as positions (may be empty: computed)
  std::vector<Vec2> uvs;                        // empty or same count
  std::vector<Color> colors;                    // empty or same count (vertex colours)
  std::vector<std::array<uint16_t, 4>> joints;  // skinned meshes: bone indices into the skin
  std::vector<std::array<float, 4>> weights;    // skinned meshes: weights summing to 1
  std::vector<uint32_t> indices;                // triangles
  bool IsSkinned() const { return !joints.empty() && joints.size() == positions.size(); }
};

// RGBA8 image, rows top to bottom.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct MaterialData {
  std::string name;
  Color baseColor = Color::White();
  Color emissive = Color::Black();
  std::shared_ptr<ImageData> baseTexture;  // may be null
  float metallic = 0.0f;
  float roughness = 0.8f;
  bool transparent = false;  // alpha blended
  bool unlit = false;
  bool doubleSided = false;
};

}  // namespace sb
