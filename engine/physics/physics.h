// Rigid-body physics for the game: a world stepped by the engine's fixed step, rigid bodies,
// box / sphere / capsule / mesh colliders, triggers, layers, contact callbacks and queries.
//
// What it promises:
//   * PhysicsWorld::Install(engine) creates the world of that engine (once; later calls return the
//     same world) and steps it from the engine's Phase::Physics hook: one step of fixed game time
//     per call, so it is sub-stepped and capped by the core and does nothing at time scale 0.
//     Components install it themselves when they first register, so forgetting is harmless.
//     The world lives as long as its engine.
//   * An object takes part when it has an enabled collider or rigid body and is active in the
//     hierarchy. It joins in OnEnable and leaves in OnDisable / OnDestroy: an object switched off
//     is out of the world, fires nothing and is found by no query.
//   * Colliders on an object with a RigidBody make that body's shape (colliders on its children do
//     not: put them on the body's own object). Colliders on an object without one are static. A
//     static collider whose transform is moved simply moves there (without pushing like a
//     kinematic body would). An object never collides with its own ancestors or descendants.
//   * A dynamic body writes its pose back to its object after every step. Writing the object's
//     transform (directly or through a parent) teleports the body and keeps its velocity. A
//     kinematic body follows its transform every step (the world derives its velocity from the
//     motion, so it still pushes dynamic bodies) and still reports contacts and triggers.
//   * Collider size and centre follow the object's scale (its lossy scale, checked whenever its
//     pose changes; a growing fighter grows its capsule).
//   * Resting dynamic bodies fall asleep; they wake when touched, pushed, moved, given a velocity
//     or force, or when the static collider under them moves or goes away.
//   * Layers 0..31 with a symmetric collision matrix (all pairs collide by default). Walkable
//     ground is kWalkableLayer (11).
//   * Callbacks go through the core's dispatch path (Engine::Dispatch*), after the step and the
//     pose write-back:
//       - OnCollisionEnter on BOTH objects once per new touching pair of solid colliders (at least
//         one of them dynamic). Collision::normal points from the other body towards the receiving
//         one (the way the receiver is pushed); `point` is the first contact point;
//         `relativeVelocity` is the other body's velocity minus the receiver's, taken before the
//         step that made the contact.
//       - OnTriggerEnter on both the trigger's object and the other object once when a pair with a
//         trigger in it starts overlapping (at least one side must have a RigidBody, kinematic or
//         dynamic); OnTriggerStay on both in every step the pair overlaps, the first included.
//       - When a pair separates, or one side leaves the world, the pair is forgotten: the next
//         touch is a new enter.
//   * Queries see the objects' current transforms (pending teleports are applied first) and skip
//     objects destroyed during this frame.
//
// Units: metres, seconds, kilograms; angular velocity in radians per second. Bullet stays inside
// this folder: nothing here includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace sb {

struct MeshData;

constexpr int kWalkableLayer = 11;
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t LayerBit(int layer) { return 1u << layer; }

struct RaycastHit {
  Object* object = nullptr;  // the collider's object
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

namespace detail {
struct PhysicsRecord;  // the world's per-object record (opaque)
}

class Collider;
class RigidBody;

class PhysicsWorld {
 public:
  // Creates (once) the world of `engine` and hooks its stepping into the engine's physics phase.
  static PhysicsWorld& Install(Engine& engine);
  // The world of the current engine, or null when none was installed.
  static PhysicsWorld* Current();
  // The world of `engine`, or null.
  static PhysicsWorld* Of(const Engine& engine);

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(Vec3 g);
  Vec3 Gravity() const;

  // Whether objects on layers a and b collide (and meet as triggers). Symmetric.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Closest hit along the ray from `origin` in direction `dir` (normalised here) within `maxDist`
  // on the layers of `layerMask`. Fills `hit` when given. Triggers count unless told otherwise.
  bool Raycast(Vec3 origin, Vec3 dir, float maxDist, uint32_t layerMask = kAllLayers,
               RaycastHit* hit = nullptr, bool hitTriggers = true);
  // Every object with a collider reaching into the sphere, each once, in the order they joined
  // the world.
  std::vector<Object*> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                     bool hitTriggers = true);

  // Advances the world by `dt` seconds: applies pending teleports, steps, writes poses back and
  // delivers callbacks. The engine hook calls it once per fixed step; tests and benchmarks may.
  void Step(float dt);

  // Writes a trace line for every enter: {"ev":"collide","a":..,"b":..} and
  // {"ev":"trigger","a":trigger's object,"b":..} with the objects' names (off by default; for
  // demo scenes).
  void SetTraceContacts(bool on);

  // Introspection for tests and the profiler.
  size_t ObjectCount() const;      // objects in the world
  size_t TouchingPairs() const;    // pairs currently touching or overlapping
  uint64_t StepCount() const;

  // Collider and body components talk to the world through these (not for game code).
  void Refresh(Object& obj);   // rebuild the object's record from its registered components
  void Remove(Object& obj);    // drop the object's record entirely
  void ApplyBodyState(RigidBody& rb);  // push mass, flags, drag and freeze to the live body
  void BuildNow(Object& obj);          // build a pending record at once

  struct Impl;

 private:
  explicit PhysicsWorld(Engine& engine);
  friend class RigidBody;
  friend class Collider;
  std::unique_ptr<Impl> impl_;
};

enum class ForceMode {
  Force,           // continuous, in newtons, over the next step
  Acceleration,    // continuous, ignoring mass
  Impulse,         // instant, in newton-seconds
  VelocityChange,  // instant, ignoring mass
};

// A rigid body on this object. Values set while the object is out of the world are kept and
// applied when it joins. Cloning copies the settings; the clone starts at rest.
class RigidBody : public ComponentOf<RigidBody> {
 public:
  float Mass() const { return mass_; }
  void SetMass(float mass);

  // A kinematic body reports the velocity of its motion and ignores SetVelocity (the value is
  // kept and used if it turns dynamic).
  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddImpulse(Vec3 impulse) { AddForce(impulse, ForceMode::Impulse); }

  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // A kinematic body follows its transform and ignores forces; switchable at any time.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  // Locks rotation about world axes (the body keeps its current rotation about them).
  void SetFreezeRotation(bool x, bool y, bool z);
  void SetFreezeRotation(bool all) { SetFreezeRotation(all, all, all); }
  bool FreezeRotationX() const { return freeze_[0]; }
  bool FreezeRotationY() const { return freeze_[1]; }
  bool FreezeRotationZ() const { return freeze_[2]; }
  // Drag slows the body by v /= (1 + drag * dt) each step (0 = none).
  float Drag() const { return drag_; }
  void SetDrag(float d);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  float Friction() const { return friction_; }
  void SetFriction(float f);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  bool InWorld() const { return rec_.value != nullptr; }
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool freeze_[3] = {false, false, false};
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float friction_ = 0.5f;
  float bounciness_ = 0.0f;
  Transient<Vec3> velocity_;         // kept while out of the world
  Transient<Vec3> angularVelocity_;  // kept while out of the world
  Transient<bool> registered_;
  Transient<detail::PhysicsRecord*> rec_;
};

// What a collider is, in its object's local frame before scale (the world builds shapes from it).
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 size{1, 1, 1};   // box: full size
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: full height along local y, caps included
  std::shared_ptr<const MeshData> mesh;
  bool convex = false;  // mesh: convex hull instead of a triangle mesh
};

class Collider : public Component {
 public:
  Vec3 Center() const { return shape_.center; }
  void SetCenter(Vec3 c);
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool on);
  const ColliderShape& Shape() const { return shape_; }
  bool InWorld() const { return registered_.value; }

  // World-space triangles approximating this collider (navigation builds from them). Boxes and
  // meshes are exact; spheres and capsules are coarse polyhedra. Indices point into `verts`.
  void AppendTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void ShapeChanged();
  ColliderShape shape_;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  bool trigger_ = false;
  Transient<bool> registered_;
  Transient<uint32_t> uid_;  // stable identity of a trigger in the world's pair book
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  BoxCollider() { shape_.kind = ColliderShape::Kind::Box; }
  Vec3 Size() const { return shape_.size; }
  void SetSize(Vec3 s);
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  SphereCollider() { shape_.kind = ColliderShape::Kind::Sphere; }
  float Radius() const { return shape_.radius; }
  void SetRadius(float r);
};

// Upright capsule along the object's local y.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  CapsuleCollider() { shape_.kind = ColliderShape::Kind::Capsule; }
  float Radius() const { return shape_.radius; }
  void SetRadius(float r);
  float Height() const { return shape_.height; }
  void SetHeight(float h);
};

// A triangle mesh (static or kinematic only) or, with convex, the convex hull of the mesh's
// points (any body). A dynamic body with a non-convex mesh uses its hull, with a warning.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
 public:
  MeshCollider() { shape_.kind = ColliderShape::Kind::Mesh; }
  const std::shared_ptr<const MeshData>& Mesh() const { return shape_.mesh; }
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  bool Convex() const { return shape_.convex; }
  void SetConvex(bool on);
};

}  // namespace sb
