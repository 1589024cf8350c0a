// Private to engine/physics: the Bullet side of the world. One record per object in the world;
// a record has at most one body entry (its solid colliders, or the rigid body alone) and one entry
// per trigger collider. Entries are Bullet collision objects whose user pointer is the entry.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"

namespace sb {
namespace detail {

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

// Shapes and the meshes they point at, owned together. `root` is the shape the object uses.
struct ShapeBundle {
  std::vector<std::shared_ptr<void>> shared;  // cached triangle trees (declared first: outlive users)
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  btCollisionShape* root = nullptr;
};

struct PhysicsEntry {
  PhysicsRecord* rec = nullptr;
  uint32_t key = 0;        // stable identity in the pair book
  bool trigger = false;
  bool silent = false;     // a shapeless body: moves, meets nothing
  btTransform offset = btTransform::getIdentity();  // object pose -> entry pose
  ShapeBundle shape;
  std::unique_ptr<btCollisionObject> co;  // a btRigidBody for body entries
};

struct PhysicsRecord {
  Object* obj = nullptr;
  uint32_t id = 0;
  bool dirty = true;  // components changed: rebuild before use
  bool warnedShapeless = false;
  bool warnedBadPose = false;
  RigidBody* rb = nullptr;
  std::vector<Collider*> colliders;
  Motion motion = Motion::Static;
  std::unique_ptr<PhysicsEntry> body;
  std::vector<std::unique_ptr<PhysicsEntry>> triggers;
  uint32_t poseVersion = 0;
  int layer = 0;
  Vec3 scale{1, 1, 1};
  Vec3 preStepVelocity;
  btRigidBody* Rigid() const { return body ? static_cast<btRigidBody*>(body->co.get()) : nullptr; }
};

// What a world keeps of the meshes its colliders use: the triangle tree of each mesh at scale 1,
// built once and shared by every collider of that mesh, and the complaints about bad meshes
// already made. A tree is keyed by the mesh's address and kept with a weak pointer to the mesh:
// it is only handed out while that very mesh lives, so a new mesh at a freed one's address gets
// a tree of its own.
struct ShapeCache {
  struct MeshTree {
    std::weak_ptr<const MeshData> source;
    std::shared_ptr<btTriangleMesh> triangles;
    std::shared_ptr<btBvhTriangleMeshShape> tree;
  };
  std::unordered_map<const MeshData*, MeshTree> trees;
  std::unordered_map<const MeshData*, std::weak_ptr<const MeshData>> warned[3];
};

// Builds the Bullet shape of one collider at the given (absolute) scale; root is null when the
// collider cannot be built (bad mesh), with a warning logged once per mesh.
ShapeBundle BuildShape(ShapeCache& cache, const ColliderShape& s, Vec3 scale, bool dynamic,
                       const std::string& owner);

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace detail

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e);
  ~Impl();

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };
  struct Pair {
    uint32_t ka = 0, kb = 0;
    bool trigger = false;
    uint64_t lastStep = 0;
    Object* a = nullptr;  // objects of the two entries (a = trigger side for trigger pairs)
    Object* b = nullptr;
    uint32_t recA = 0, recB = 0;
  };
  struct Event {
    enum Kind { CollisionEnter, TriggerEnter, TriggerStay } kind;
    ObjRef a, b;
    uint32_t recA = 0, recB = 0;
    Collision ca, cb;
  };

  detail::PhysicsRecord* Find(Object* obj) const;
  detail::PhysicsRecord& GetOrCreate(Object& obj);
  void Ensure(detail::PhysicsRecord& rec);
  void Build(detail::PhysicsRecord& rec);
  void ClearEntries(detail::PhysicsRecord& rec);
  void WakeAround(const btCollisionObject* co);
  void ForgetPairs(const detail::PhysicsRecord& rec);
  void Place(detail::PhysicsRecord& rec, bool teleport);
  void SyncFromObjects();
  void WriteBack();
  void ScanContacts(std::vector<Event>& out);
  void Deliver(std::vector<Event>& events);
  void ApplyBody(detail::PhysicsRecord& rec);
  bool EntriesMeet(const detail::PhysicsEntry& a, const detail::PhysicsEntry& b) const;
  btTransform ObjectPose(const Object& o) const;

  Engine* engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  Filter filter;
  uint32_t matrix[32];
  Vec3 gravity{0, -9.81f, 0};
  float lastDt = 1.0f / 60.0f;
  std::unordered_map<Object*, std::unique_ptr<detail::PhysicsRecord>> records;
  std::vector<detail::PhysicsRecord*> order;  // join order: deterministic iteration
  std::map<uint64_t, Pair> pairs;
  uint64_t steps = 0;
  uint32_t nextId = 1;
  uint32_t nextTriggerUid = 1;  // the pair-book identity of the next trigger collider
  detail::ShapeCache shapes;
  bool traceContacts = false;
  bool orderDirty = false;
};

}  // namespace sb
