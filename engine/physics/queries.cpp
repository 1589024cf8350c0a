// Queries: the closest hit along a ray, and the objects reaching into a sphere. Both see the
// objects' current transforms: pending teleports are applied first.
#include <unordered_set>

#include "engine/physics/internal.h"

namespace sb {

using detail::PhysicsEntry;
using detail::PhysicsRecord;
using detail::FromBt;
using detail::ToBt;

// ---- queries --------------------------------------------------------------------------------

namespace {

// Shared filter of both queries, run on a candidate before the exact test, so a rejected object
// neither blocks the ray nor shows up in the overlap. Objects with no entry attached are refused,
// and so are silent ones, the small spheres Build gives to bodies without a solid collider.
bool QueryAccepts(const btCollisionObject* co, uint32_t mask, bool triggers) {
  auto* e = static_cast<const PhysicsEntry*>(co->getUserPointer());
  if (!e || e->silent || e->rec->obj->IsDestroying()) return false;  // destroyed this frame: gone
  if (!(mask & LayerBit(e->rec->layer))) return false;
  return triggers || !e->trigger;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t m, bool t)
      : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  uint32_t mask;
  bool triggers;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(uint32_t m, bool t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet can also report near misses, with the gap as a positive distance. A gap of 0.00005
    // still counts as touching, 0.01 does not.
    if (cp.getDistance() > 1e-4f) return 0;
    // The probe can arrive on either side of the pair, so cb.probe has to be set before
    // contactTest runs.
    const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                         : w0->getCollisionObject();
    if (auto* e = static_cast<const PhysicsEntry*>(other->getUserPointer())) found.insert(e->rec);
    return 0;
  }
  uint32_t mask;
  bool triggers;
  const btCollisionObject* probe = nullptr;
  std::unordered_set<const PhysicsRecord*> found;
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, float maxDist, uint32_t layerMask, RaycastHit* hit,
                           bool hitTriggers) {
  Vec3 d = dir.Normalized();
  // The negated comparison also turns away a NaN distance. On this and any other miss, hit is left
  // untouched.
  if (d.LengthSq() == 0 || !(maxDist > 0)) return false;
  impl_->SyncFromObjects();
  btVector3 from = ToBt(origin), to = ToBt(origin + d * maxDist);
  RayCallback cb(from, to, layerMask, hitTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    auto* e = static_cast<const PhysicsEntry*>(cb.m_collisionObject->getUserPointer());
    hit->object = e->rec->obj;
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = FromBt(cb.m_hitNormalWorld).Normalized();
    // The fraction runs from 0 at the origin to 1 at the far end and d has unit length, so 0.25
    // with maxDist 20 gives 5.
    hit->distance = cb.m_closestHitFraction * maxDist;
  }
  return true;
}

std::vector<Object*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask, bool hitTriggers) {
  std::vector<Object*> out;
  if (!(radius > 0)) return out;
  impl_->SyncFromObjects();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCallback cb(layerMask, hitTriggers);
  cb.probe = &probe;
  impl_->world.contactTest(&probe, cb);
  // Walking the records instead of the set returns the objects in the order their records were
  // created, not in hash order.
  for (PhysicsRecord* r : impl_->order)
    if (cb.found.count(r)) out.push_back(r->obj);
  return out;
}

}  // namespace sb
