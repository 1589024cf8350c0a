// The built-in avatar generator: one skeleton, a body builder with styles, the clip set and a
// GLB writer. Everything is built in engine space (y up, +z forward, +x the avatar's right,
// left-handed) and mirrored on x when written, since glTF is right-handed with +x on the
// model's left; the importer mirrors it back.
//
// Skeleton (every avatar, stock or downloaded from our model service, has this layout):
//
//   RootNode
//   └─ AVATAR                       animated skeleton root; carries the animator
//      ├─ Body                      the skinned mesh (no children)
//      └─ C_Hips                    last child of AVATAR that has children
//         ├─ C_Spine                child 0: chest; the last "C" child of the hips
//         │  ├─ C_Belly             child 0: belly, scaled for breathing
//         │  ├─ C_Neck              child 1
//         │  │  └─ C_Head           head bone = hips/0/1/0 (hat anchor)
//         │  ├─ R_Shoulder          child 2
//         │  │  └─ R_UpperArm ─ R_ForeArm ─ R_Hand      hand bone = hips/0/2/0/0/0 (punch hand)
//         │  └─ L_Shoulder          child 3: the last "L" child of the chest
//         │     └─ L_UpperArm ─ L_ForeArm ─ L_Hand      bomb bone = L_Shoulder/0/0/0
//         ├─ L_UpLeg ─ L_Leg ─ L_Foot
//         └─ R_UpLeg ─ R_Leg ─ R_Foot
//
// Bind pose: every bone's local rotation is identity, arms hang down, feet at y = 0, facing +z,
// about 1.8 units tall with hair. The head's centre is 0.25 above the head bone (and 0.02
// forward): hats are modelled around that point, so a hat anchor under C_Head at local
// (0, 0.25, 0.02) wears every hat. In the bomb-holding poses ("B" clips) both hands meet above
// the forehead; a bomb of radius about 0.22 at local (0.06, -0.24, -0.06) of L_Hand sits between
// them (avatar_gen prints the exact offset).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace sb::avatars {

enum Bone : int {
  kHips, kSpine, kBelly, kNeck, kHead,
  kRShoulder, kRUpperArm, kRForeArm, kRHand,
  kLShoulder, kLUpperArm, kLForeArm, kLHand,
  kLUpLeg, kLLeg, kLFoot,
  kRUpLeg, kRLeg, kRFoot,
  kBoneCount
};

struct BoneDef {
  const char* name;
  int parent;  // -1: child of AVATAR
  Vec3 pos;    // bind position in model space
};
const std::array<BoneDef, kBoneCount>& Skeleton();

// ---- meshes ----------------------------------------------------------------------------------

struct Vertex {
  Vec3 pos;
  Vec3 normal;
  Color color;
  std::array<uint8_t, 4> joints{};
  std::array<float, 4> weights{};
};

struct Mesh {
  std::vector<Vertex> verts;
  std::vector<uint32_t> indices;
  Vec3 Min() const;
  Vec3 Max() const;
};

// Bone influences for a point: up to four (bone, weight) pairs.
using WeightFn = std::function<void(Vec3 p, std::array<uint8_t, 4>& j, std::array<float, 4>& w)>;
WeightFn Rigid(int bone);
// Inverse-distance blend over bone segments (each bone runs from its origin to `ends[i]`).
WeightFn Segments(std::vector<int> bones);
using ColorFn = std::function<Color(Vec3 p, Vec3 n)>;
ColorFn Flat(Color c);

class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh* out) : m_(out) {}
  // Scales every shape's segment counts (1 = full detail); the low-detail avatars use less.
  void SetDetail(float detail) { detail_ = detail; }
  // `n` pieces scaled by the detail, at least `least` (chains of small shapes: smile, glasses).
  int Seg(int n, int least) const;
  // Superellipsoid: power 2 is an ellipsoid, higher powers get boxier. `rot` turns the shape.
  void Blob(Vec3 centre, Vec3 radii, float power, const ColorFn& color, const WeightFn& weights,
            int segU = 14, int segV = 9, Quat rot = Quat::Identity());
  // Capsule from a to b with end radii; tapered.
  void Capsule(Vec3 a, Vec3 b, float ra, float rb, const ColorFn& color, const WeightFn& weights, int seg = 10,
               int rings = 4);
  // Truncated cone along +y from y0 (radius r0) to y1 (radius r1), closed, around `centre`.
  void Cone(Vec3 base, float r0, float height, float r1, const ColorFn& color, const WeightFn& weights,
            int seg = 14, Quat rot = Quat::Identity());
  // A shell over the ellipsoid (centre, radii) scaled by `grow`, kept where keep(direction) is
  // true; both sides are emitted so the open rim never shows a hole.
  void Shell(Vec3 centre, Vec3 radii, float grow, const std::function<bool(Vec3)>& keep, const ColorFn& color,
             const WeightFn& weights, int segU = 20, int segV = 12);

 private:
  uint32_t Add(Vec3 p, Vec3 n, const ColorFn& color, const WeightFn& weights);
  // Adds a triangle wound counter-clockwise seen from outside (outward is the normal side).
  void Tri(uint32_t a, uint32_t b, uint32_t c);
  Mesh* m_;
  float detail_ = 1.0f;
};

// ---- avatars ---------------------------------------------------------------------------------

enum class Hair { Short, Spiky, Bun, Long, Afro, Mohawk, Ponytail, Curly };

struct AvatarStyle {
  std::string name;
  Color skin;
  Color hair;
  Color shirt;
  Color shirtAccent;  // stripe, emblem, collar
  Color pants;
  Color shoes;
  Hair hairStyle = Hair::Short;
  bool longSleeves = false;
  bool shorts = false;
  bool skirt = false;
  bool glasses = false;
  bool emblem = false;
  bool stripe = false;
  bool belt = false;
  float bodyWidth = 1.0f;  // torso width factor
};
// `detail` scales the shapes' segment counts (1 = the full model).
Mesh BuildAvatarMesh(const AvatarStyle& style, float detail = 1.0f);
// The same avatar at the most detail that stays within `maxTriangles` (the far fighters' model).
Mesh BuildLowDetailAvatarMesh(const AvatarStyle& style, size_t maxTriangles);

// ---- clips -----------------------------------------------------------------------------------

struct Pose {
  std::array<Vec3, kBoneCount> euler{};  // local rotation per bone, degrees (engine Euler)
  Vec3 hips;                             // offset added to the hips' bind position
  float belly = 1.0f;                    // uniform scale of the belly bone
};

struct ClipDef {
  std::string name;
  float length;
  bool loop;
  std::function<Pose(float t)> pose;
};
std::vector<ClipDef> AvatarClips();

// ---- hats ------------------------------------------------------------------------------------

struct HatDef {
  std::string name;
  std::function<void(MeshBuilder&)> build;
};
std::vector<HatDef> Hats();

// ---- the bumper car --------------------------------------------------------------------------

struct ModelPart {
  std::string name;
  Mesh mesh;
};
// The bumper car's parts, "Body" (painted by the game) first, then "Trim".
std::vector<ModelPart> BumperCarParts();

// ---- output ----------------------------------------------------------------------------------

// Writes a skinned avatar with its clips. False with *err on failure.
bool WriteAvatarGlb(const std::string& path, const std::string& modelName, const Mesh& mesh,
                    const std::vector<ClipDef>& clips, std::string* err);
// Writes a static model: RootNode with one mesh child named `name`.
bool WriteStaticGlb(const std::string& path, const std::string& name, const Mesh& mesh, std::string* err);
// Writes a static model of several parts: RootNode with one child per part, named by the part.
bool WriteStaticGlb(const std::string& path, const std::vector<ModelPart>& parts, std::string* err);

// World transform of every bone for a pose (for measuring; the engine does this at run time).
std::array<Mat4, kBoneCount> PoseWorld(const Pose& pose);

}  // namespace sb::avatars
