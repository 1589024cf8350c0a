// Shared insides of engine/render: the texture table, the GPU mesh cache and the renderer's
// state. Private to this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh_data.h"
#include "engine/render/render.h"
#include "engine/render/ui_draw.h"

struct SDL_Window;
union SDL_Event;

namespace sb {

// ---- textures ----
// A render-target texture id (the GL texture appears when the camera first draws).
uint32_t CreateRenderTargetTexture(int width, int height);
// The GL texture for an id, uploading a pending image first; 0 when unknown or no context.
uint32_t GlTextureFor(uint32_t id);
// Gives a render-target id its GL texture (created here when missing) and returns it.
uint32_t GlRenderTargetFor(uint32_t id, int width, int height);
// Whether a texture id is still alive.
bool TextureExists(uint32_t id);
// The GL texture of a material's image (cached by image identity).
uint32_t GlTextureForImage(const std::shared_ptr<ImageData>& image);
// Adds the texture table's counts to `out`.
void CountTextures(RenderMemory* out);

// ---- GPU meshes ----
struct GpuMesh {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  int64_t bytes = 0;  // vertex and index buffers
  bool skinned = false;
  Vec3 boundsCenter;   // mesh space
  float boundsRadius = 0;
  std::weak_ptr<const MeshData> source;
  Vec3 boundsMin, boundsMax;  // mesh space box
};

class MeshCache {
 public:
  // The uploaded form of `mesh`; uploads on first use. Null for an empty mesh.
  const GpuMesh* Get(const std::shared_ptr<const MeshData>& mesh);
  // Frees meshes whose data is gone.
  void Collect();
  void Clear();
  size_t Size() const { return meshes_.size(); }
  // Uploaded meshes and their buffer bytes.
  void Count(RenderMemory* out) const;

 private:
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
};

// ---- blob shadows in place of the shadow map ----
// A soft disc on the ground under a character, for the quality levels that draw no shadow map.
struct GroundBlob {
  Vec3 centre;  // on the ground
  float radius = 0;
  float opacity = 0;
  int layer = 0;
};
// One blob under every skinned, shadow-casting character: on the highest wide static mesh
// below its feet, else on the water, else at its feet. Fades and shrinks as it rises.
void CharacterBlobs(MeshCache& meshes, std::vector<GroundBlob>* out);

}  // namespace sb
