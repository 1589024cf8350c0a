// Components that draw meshes. The glTF importer and the primitive generators create these.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/mesh_data.h"

namespace sb {

// What every mesh-drawing component has: a mesh, a shared material, and colour and glow
// overrides that stay on this renderer only (a colour change never leaks to others sharing the
// material). Swapping `material` (or `mesh`) at run time takes effect the next frame.
class MeshLook : public Component {
 public:
  std::shared_ptr<const MeshData> mesh;
  std::shared_ptr<const MaterialData> material;
  // A cheaper stand-in for `mesh` (the same vertex layout and, when skinned, the same joints):
  // drawn instead of it where it is small on screen at the quality levels that ask for low
  // detail, and cast as its shadow at the levels with simple casters. Null: always `mesh`.
  std::shared_ptr<const MeshData> lowMesh;
  bool castShadows = true;
  void SetColor(Color c) { colorOverride = c; hasColorOverride = true; }
  Color GetColor() const { return hasColorOverride ? colorOverride : (material ? material->baseColor : Color::White()); }
  void ClearColor() { hasColorOverride = false; }
  Color colorOverride;
  bool hasColorOverride = false;
  // Emissive glow on this renderer only (hit flashes, a bomb's blink).
  void SetEmissive(Color c) { emissiveOverride = c; hasEmissiveOverride = true; }
  void ClearEmissive() { hasEmissiveOverride = false; }
  Color emissiveOverride;
  bool hasEmissiveOverride = false;
};

// Draws one static mesh with one material at its object's world pose.
class MeshRenderer : public ComponentOf<MeshRenderer, MeshLook> {
 public:
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<MeshRenderer*>& All();
};

// Draws a skinned mesh. `bones[i]` is the object whose world pose drives joint i;
// `inverseBind[i]` maps mesh space to that joint's bind space. Vertices are skinned on the GPU
// into world space (bone world matrix times inverse bind), so the renderer's own object pose
// does not move them; a missing bone holds its joint at the renderer's object.
class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer, MeshLook> {
 public:
  std::vector<ObjRef> bones;
  std::vector<Mat4> inverseBind;
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<SkinnedMeshRenderer*>& All();
};

}  // namespace sb
