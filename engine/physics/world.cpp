// The physics world: records of the objects in it (built from their components), filtering, the
// fixed step and the pose sync in both directions. Contacts are in contacts.cpp, queries in
// queries.cpp.
#include <algorithm>
#include <cmath>

#include "engine/physics/internal.h"

namespace sb {

using detail::Motion;
using detail::PhysicsEntry;
using detail::PhysicsRecord;
using detail::FromBt;
using detail::ToBt;

namespace {

// Body entries use the record id as key and trigger entries the collider uid with this bit set, so
// uid 5 becomes 0x80000005 and cannot be taken for record 5.
constexpr uint32_t kTriggerKeyBit = 0x80000000u;

// The engine's physics world, kept in the engine's module state: it goes with the engine, after
// every object of it is gone.
struct WorldState {
  std::unique_ptr<PhysicsWorld> world;
};

bool Related(const Object* a, const Object* b) { return a->IsChildOf(b) || b->IsChildOf(a); }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool FinitePose(const Object& o) {
  Quat q = o.Rotation();
  return Finite(o.Position()) && Finite(o.LossyScale()) && std::isfinite(q.x) && std::isfinite(q.y) &&
         std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// ---- install and lifetime -------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  // Installing twice returns the existing world, so the step hook is added only once per engine.
  if (PhysicsWorld* w = Of(engine)) return *w;
  std::unique_ptr<PhysicsWorld>& slot = engine.ModuleState<WorldState>().world;
  slot.reset(new PhysicsWorld(engine));
  PhysicsWorld* world = slot.get();
  // Hooks only run inside a frame, never once the engine's teardown began.
  engine.AddHook(Phase::Physics, [world](float dt) { world->Step(dt); });
  return *world;
}

// Null when Install has not run for this engine.
PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
  const WorldState* s = engine.FindModuleState<WorldState>();
  return s ? s->world.get() : nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return Engine::HasCurrent() ? Of(Engine::Current()) : nullptr; }

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(&e), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  // Every layer starts out colliding with every layer.
  for (uint32_t& m : matrix) m = kAllLayers;
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(gravity));
  // With this off, Bullet refreshes bounds only for active objects in the step. Code that moves a
  // static collider must call updateSingleAabb itself, as Place does.
  world.setForceUpdateAllAabbs(false);  // static colliders are updated when they move
}

// Components may still be alive here, so their pointers into the records and their registered
// marks are cleared before the records are freed. Bodies must leave the Bullet world first,
// because it holds bare pointers to them.
PhysicsWorld::Impl::~Impl() {
  for (PhysicsRecord* r : order) {
    ClearEntries(*r);
    if (r->rb) r->rb->rec_.value = nullptr;
    for (Collider* c : r->colliders) c->registered_.value = false;
  }
  order.clear();
  records.clear();
}

// ---- settings -------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vec3 g) {
  // Kept beside Bullet's own value because ApplyBody reads it whenever it sets up a body.
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));  // reaches every body that uses world gravity
  for (PhysicsRecord* r : impl_->order)
    if (btRigidBody* b = r->Rigid(); b && r->motion == Motion::Dynamic) b->activate(true);
}
Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  SB_ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32, "layers are 0..31");
  // Without a real change nothing is marked dirty, which spares a rebuild of both layers.
  if (LayersCollide(a, b) == collide) return;
  if (collide) {
    // The matrix is kept symmetric: for layers 2 and 5, row 2 gets bit 5 and row 5 gets bit 2.
    // EntriesMeet relies on this, as it looks up one direction only.
    impl_->matrix[a] |= LayerBit(b);
    impl_->matrix[b] |= LayerBit(a);
  } else {
    impl_->matrix[a] &= ~LayerBit(b);
    impl_->matrix[b] &= ~LayerBit(a);
  }
  // Pairs are filtered when they form: rebuild everything on the two layers.
  for (PhysicsRecord* r : impl_->order)
    if (r->layer == a || r->layer == b) r->dirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (impl_->matrix[a] & LayerBit(b)) != 0;
}

void PhysicsWorld::SetTraceContacts(bool on) { impl_->traceContacts = on; }
size_t PhysicsWorld::ObjectCount() const { return impl_->order.size(); }
size_t PhysicsWorld::TouchingPairs() const { return impl_->pairs.size(); }
uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

// ---- records --------------------------------------------------------------------------------

PhysicsRecord* PhysicsWorld::Impl::Find(Object* obj) const {
  auto it = records.find(obj);
  return it == records.end() ? nullptr : it->second.get();
}

PhysicsRecord& PhysicsWorld::Impl::GetOrCreate(Object& obj) {
  if (PhysicsRecord* r = Find(&obj)) return *r;
  auto rec = std::make_unique<PhysicsRecord>();
  rec->obj = &obj;
  rec->id = nextId++;
  // The map owns the record through a unique_ptr, so this address stays valid when the map grows.
  // The order list, the rigid body and the entries all keep it until Remove.
  PhysicsRecord* raw = rec.get();
  records[&obj] = std::move(rec);
  order.push_back(raw);
  return *raw;
}

void PhysicsWorld::Refresh(Object& obj) {
  Impl& I = *impl_;
  // Gather the registered physics components of the object.
  RigidBody* rb = nullptr;
  std::vector<Collider*> cols;
  for (auto& c : obj.Components()) {
    // Only the first registered rigid body counts, while all registered colliders are taken.
    if (auto* r = ComponentAs<RigidBody>(c.get()); r && r->registered_.value && !rb) rb = r;
    if (auto* k = ComponentAs<Collider>(c.get()); k && k->registered_.value) cols.push_back(k);
  }
  if (!rb && cols.empty()) {
    Remove(obj);
    return;
  }
  PhysicsRecord& rec = I.GetOrCreate(obj);
  // A body component that is being replaced must let go of the record, or its later changes would
  // still reach it through ApplyBodyState.
  if (rec.rb && rec.rb != rb) rec.rb->rec_.value = nullptr;
  rec.rb = rb;
  if (rb) rb->rec_.value = &rec;
  rec.colliders = std::move(cols);
  // Nothing is built yet. The next sync or BuildNow does it, so several components added in a row
  // cost one build.
  rec.dirty = true;
}

void PhysicsWorld::Remove(Object& obj) {
  Impl& I = *impl_;
  PhysicsRecord* rec = I.Find(&obj);
  // Every physics component of the object leaves with it (it is going inactive or away).
  for (auto& c : obj.Components()) {
    if (auto* r = ComponentAs<RigidBody>(c.get())) {
      r->velocity_.value = {};  // a body that joins again starts at rest
      r->angularVelocity_.value = {};
      r->registered_.value = false;
      r->rec_.value = nullptr;
    }
    if (auto* k = ComponentAs<Collider>(c.get())) k->registered_.value = false;
  }
  // The components above are reset even when the object has no record. From here on the order
  // matters: pairs are found by the record's id, entries leave the Bullet world, and erasing from
  // records frees the record last.
  if (!rec) return;
  I.ForgetPairs(*rec);
  I.ClearEntries(*rec);
  I.order.erase(std::remove(I.order.begin(), I.order.end(), rec), I.order.end());
  I.records.erase(&obj);
}

void PhysicsWorld::BuildNow(Object& obj) {
  if (PhysicsRecord* r = impl_->Find(&obj)) impl_->Ensure(*r);
}

// Pairs are dropped without raising an event from here.
void PhysicsWorld::Impl::ForgetPairs(const PhysicsRecord& rec) {
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->second.recA == rec.id || it->second.recB == rec.id) it = pairs.erase(it);
    else ++it;
  }
}

namespace {
// Wakes every sleeping dynamic body whose bounds touch `co`'s: Bullet leaves bodies asleep when a
// static collider moves or vanishes under them.
struct WakeCallback : btBroadphaseAabbCallback {
  const btCollisionObject* self = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Build flags triggers as static or kinematic, so they are passed over along with solid
    // colliders of those kinds.
    if (co != self && !co->isStaticOrKinematicObject() && !co->isActive()) co->activate(true);
    return true;
  }
};
}  // namespace

void PhysicsWorld::Impl::WakeAround(const btCollisionObject* co) {
  // No handle means the object is not in the Bullet world, so there is nothing around it to wake.
  if (!co->getBroadphaseHandle()) return;
  btVector3 mn, mx;
  co->getCollisionShape()->getAabb(co->getWorldTransform(), mn, mx);
  // Bodies at rest can sit slightly apart from their support, so the bounds are widened by 0.1 on
  // each side.
  const btVector3 pad(0.1f, 0.1f, 0.1f);
  WakeCallback cb;
  cb.self = co;
  broadphase.aabbTest(mn - pad, mx + pad, cb);
}

void PhysicsWorld::Impl::ClearEntries(PhysicsRecord& rec) {
  if (rec.body) {
    if (btRigidBody* b = rec.Rigid()) {
      // This has to come before the removal, which takes away the broadphase handle that
      // WakeAround needs.
      if (rec.motion == Motion::Static) WakeAround(b);
      world.removeRigidBody(b);
    }
    rec.body.reset();
  }
  for (auto& t : rec.triggers) world.removeCollisionObject(t->co.get());
  rec.triggers.clear();
}

// Scale is left out because the shapes and offsets already contain it.
btTransform PhysicsWorld::Impl::ObjectPose(const Object& o) const {
  return btTransform(ToBt(o.Rotation()), ToBt(o.Position()));
}

void PhysicsWorld::Impl::Ensure(PhysicsRecord& rec) {
  if (rec.dirty) Build(rec);
}

void PhysicsWorld::Impl::Build(PhysicsRecord& rec) {
  rec.dirty = false;
  Object& obj = *rec.obj;
  // Keep the motion of a dynamic body across the rebuild.
  bool hadDynamic = rec.motion == Motion::Dynamic && rec.Rigid();
  btVector3 keepV(0, 0, 0), keepW(0, 0, 0);
  if (hadDynamic) {
    keepV = rec.Rigid()->getLinearVelocity();
    keepW = rec.Rigid()->getAngularVelocity();
  } else if (rec.rb) {
    keepV = ToBt(rec.rb->velocity_.value);
    keepW = ToBt(rec.rb->angularVelocity_.value);
  }
  ClearEntries(rec);

  rec.motion = rec.rb ? (rec.rb->kinematic_ ? Motion::Kinematic : Motion::Dynamic) : Motion::Static;
  rec.layer = obj.Layer();
  Vec3 ls = obj.LossyScale();
  // The signed scale is stored for the comparison in SyncFromObjects, while shapes are built from
  // absolute values.
  rec.scale = ls;
  Vec3 scale{std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
  // Noting the version now keeps the next sync from treating this pose as a teleport.
  rec.poseVersion = obj.PoseVersion();
  btTransform pose = ObjectPose(obj);
  if (!FinitePose(obj)) {
    LogWarn("physics", "'", obj.Name(), "' has a position or scale that is not a number; it joins at the origin");
    pose = btTransform::getIdentity();
    scale = {1, 1, 1};
  }
  bool dynamic = rec.motion == Motion::Dynamic;

  std::vector<Collider*> solids;
  for (Collider* c : rec.colliders)
    if (!c->IsTrigger()) solids.push_back(c);

  // ---- the body entry ----
  auto entry = std::make_unique<PhysicsEntry>();
  entry->rec = &rec;
  entry->key = rec.id;
  if (solids.size() == 1) {
    entry->shape = detail::BuildShape(shapes, solids[0]->Shape(), scale, dynamic, obj.Name());
    // A single collider is not wrapped: the body itself sits at the collider's centre. Centre (0,
    // 1, 0) at scale 2 gives an offset of 2 upwards. In a compound, each child carries its own
    // centre instead.
    entry->offset.setOrigin(ToBt(Scale(solids[0]->Center(), scale)));
  } else if (solids.size() > 1) {
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* c : solids) {
      detail::ShapeBundle part = detail::BuildShape(shapes, c->Shape(), scale, dynamic, obj.Name());
      if (!part.root) continue;
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(Scale(c->Center(), scale))),
                              part.root);
      // The compound only points to its children, so their ownership moves into the entry that
      // holds the compound.
      for (auto& s : part.shapes) entry->shape.shapes.push_back(std::move(s));
      for (auto& m : part.meshes) entry->shape.meshes.push_back(std::move(m));
      for (auto& k : part.shared) entry->shape.shared.push_back(std::move(k));
    }
    if (compound->getNumChildShapes() > 0) {
      entry->shape.root = compound.get();
      entry->shape.shapes.push_back(std::move(compound));
    }
  }
  // A static object without a usable solid shape gets no body at all, only its triggers.
  if (!entry->shape.root && rec.motion != Motion::Static) {
    if (rec.colliders.empty() && !rec.warnedShapeless) {
      std::vector<Collider*> below;
      obj.GetAllInChildren(below);
      if (!below.empty()) {
        rec.warnedShapeless = true;
        LogWarn("physics", "rigid body '", obj.Name(), "' has no collider of its own; colliders of its children",
                " are separate static colliders, so the body meets nothing");
      }
    }
    // A body with no solid collider still moves (its triggers ride on it) but meets nothing.
    auto probe = std::make_unique<btSphereShape>(0.05f);
    entry->shape.root = probe.get();
    entry->shape.shapes.push_back(std::move(probe));
    entry->silent = true;
  }
  if (entry->shape.root) {
    // Bullet takes mass 0 to mean static, so a dynamic body is held at 0.0001 or more.
    float mass = dynamic ? std::max(rec.rb->mass_, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) entry->shape.root->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry->shape.root, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(pose * entry->offset);
    // Bullet derives kinematic velocity from this earlier transform. Left at the origin, it would
    // make the first step see a jump from there to the real position.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    // This must be set before the body is added, because adding it already runs the overlap
    // filter, which refuses objects without an entry.
    body->setUserPointer(entry.get());
    if (entry->silent) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rec.motion == Motion::Kinematic) {
      body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    entry->co = std::move(body);
    btRigidBody* b = static_cast<btRigidBody*>(entry->co.get());
    world.addRigidBody(b);
    rec.body = std::move(entry);
    // ApplyBody finds the body through rec.body, so the entry is moved in first. It also runs
    // after addRigidBody, which gives the body world gravity that ApplyBody may have to switch
    // off.
    ApplyBody(rec);
    if (dynamic) {
      b->setLinearVelocity(keepV);
      // The factor was just set by ApplyBody and removes spin on frozen axes: (1, 2, 3) with y
      // frozen becomes (1, 0, 3).
      b->setAngularVelocity(keepW * b->getAngularFactor());
      b->activate(true);
    }
  }

  // ---- one entry per trigger collider ----
  for (Collider* c : rec.colliders) {
    if (!c->IsTrigger()) continue;
    auto t = std::make_unique<PhysicsEntry>();
    t->rec = &rec;
    t->trigger = true;
    t->key = kTriggerKeyBit | c->uid_.value;
    t->shape = detail::BuildShape(shapes, c->Shape(), scale, false, obj.Name());
    if (!t->shape.root) continue;
    t->offset.setOrigin(ToBt(Scale(c->Center(), scale)));
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(t->shape.root);
    co->setWorldTransform(pose * t->offset);
    co->setUserPointer(t.get());
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Triggers of a moving record are kinematic, not static, since Place carries them along with
    // the object.
    flags |= rec.motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    co->setCollisionFlags(flags);
    if (rec.motion != Motion::Static) co->setActivationState(DISABLE_DEACTIVATION);
    t->co = std::move(co);
    world.addCollisionObject(t->co.get());
    rec.triggers.push_back(std::move(t));
  }
}

void PhysicsWorld::ApplyBodyState(RigidBody& rb) {
  PhysicsRecord* rec = rb.rec_.value;
  if (!rec) return;
  if (rec->dirty) return;  // the rebuild applies it
  bool wantKinematic = rb.kinematic_;
  bool isKinematic = rec->motion == Motion::Kinematic;
  // The motion kind is fixed by mass and flags at build time, so a switch needs a rebuild, done at
  // once. Zeroing the stored velocities means that a later switch back starts at rest unless new
  // ones were set meanwhile.
  if (wantKinematic != isKinematic) {
    if (wantKinematic) {
      rb.velocity_.value = {};
      rb.angularVelocity_.value = {};
    }
    rec->dirty = true;
    impl_->Ensure(*rec);
    return;
  }
  impl_->ApplyBody(*rec);
}

void PhysicsWorld::Impl::ApplyBody(PhysicsRecord& rec) {
  btRigidBody* b = rec.Rigid();
  // A static collider has no RigidBody to read from and gets these fixed surface values.
  if (!b || !rec.rb) {
    if (b) {
      b->setFriction(0.5f);
      b->setRestitution(0.0f);
    }
    return;
  }
  const RigidBody& rb = *rec.rb;
  b->setFriction(rb.friction_);
  b->setRestitution(rb.bounciness_);
  if (rec.motion != Motion::Dynamic) return;
  float mass = std::max(rb.mass_, 1e-4f);
  btVector3 inertia(0, 0, 0);
  b->getCollisionShape()->calculateLocalInertia(mass, inertia);
  // The mass has to be set before gravity, because setGravity turns the acceleration into a force
  // using the current mass.
  b->setMassProps(mass, inertia);
  b->updateInertiaTensor();
  if (rb.useGravity_) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(ToBt(gravity));
  } else {
    // The flag also keeps a later SetGravity from giving this body world gravity again.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  b->setAngularFactor(btVector3(rb.freeze_[0] ? 0.f : 1.f, rb.freeze_[1] ? 0.f : 1.f, rb.freeze_[2] ? 0.f : 1.f));
  // v /= (1 + drag dt) per step, in Bullet's form v *= (1 - d)^dt.
  auto damping = [this](float drag) {
    if (drag <= 0) return 0.0f;
    // For drag 1 and a step of 0.02, f is about 0.980 and the result about 0.628. Bullet's (1 -
    // 0.628)^0.02 then gives 0.980 per step again. The value depends on lastDt, so Step applies it
    // anew when the step length changes.
    float f = 1.0f / (1.0f + drag * lastDt);
    return Clamp(1.0f - std::pow(f, 1.0f / lastDt), 0.0f, 1.0f);
  };
  b->setDamping(damping(rb.drag_), damping(rb.angularDrag_));
  // Fast punches must not tunnel through thin tiles.
  btVector3 mn, mx;
  b->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 ext = mx - mn;
  float smallest = std::min({ext.x(), ext.y(), ext.z()});
  // The swept test starts once a step moves the body by more than half its smallest extent: a tile
  // 0.2 thick gives a threshold of 0.1 and a sweep radius of 0.08.
  b->setCcdMotionThreshold(smallest * 0.5f);
  b->setCcdSweptSphereRadius(smallest * 0.4f);
  b->activate(true);
}

// ---- filtering ------------------------------------------------------------------------------

bool PhysicsWorld::Impl::EntriesMeet(const PhysicsEntry& a, const PhysicsEntry& b) const {
  if (a.silent || b.silent) return false;
  if (a.rec == b.rec) return false;
  if (!(matrix[a.rec->layer] & LayerBit(b.rec->layer))) return false;
  Motion ma = a.rec->motion, mb = b.rec->motion;
  // A trigger pair needs one side that is not static, a solid pair needs one that is dynamic. A
  // kinematic platform thus ignores a static wall but is noticed by a static trigger.
  if (a.trigger || b.trigger) {
    if (ma == Motion::Static && mb == Motion::Static) return false;
  } else if (ma != Motion::Dynamic && mb != Motion::Dynamic) {
    return false;
  }
  return !Related(a.rec->obj, b.rec->obj);
}

// Bullet asks this when two bounds begin to overlap and then keeps the pair, so a change in layers
// or motion only takes effect through a rebuild.
bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* c0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* c1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* e0 = static_cast<PhysicsEntry*>(c0->getUserPointer());
  auto* e1 = static_cast<PhysicsEntry*>(c1->getUserPointer());
  if (!e0 || !e1) return false;
  return impl->EntriesMeet(*e0, *e1);
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsWorld::Impl::Place(PhysicsRecord& rec, bool teleport) {
  btTransform pose = ObjectPose(*rec.obj);
  if (btRigidBody* b = rec.Rigid()) {
    btTransform t = pose * rec.body->offset;
    switch (rec.motion) {
      case Motion::Dynamic:
        // Without teleport the pose came from the body itself, so only the triggers below have to
        // follow.
        if (teleport) {
          b->setWorldTransform(t);
          b->setInterpolationWorldTransform(t);
          b->activate(true);
          world.updateSingleAabb(b);
        }
        break;
      case Motion::Kinematic:
        // Bullet derives the kinematic velocity from the previous transform in the step.
        b->setWorldTransform(t);
        world.updateSingleAabb(b);
        break;
      case Motion::Static:
        WakeAround(b);  // whatever rested on it where it was
        b->setWorldTransform(t);
        b->setInterpolationWorldTransform(t);
        world.updateSingleAabb(b);
        WakeAround(b);  // whatever it moved into
        break;
    }
  }
  for (auto& tr : rec.triggers) {
    tr->co->setWorldTransform(pose * tr->offset);
    tr->co->setInterpolationWorldTransform(tr->co->getWorldTransform());
    world.updateSingleAabb(tr->co.get());
  }
}

void PhysicsWorld::Impl::SyncFromObjects() {
  for (size_t i = 0; i < order.size(); ++i) {
    PhysicsRecord& rec = *order[i];
    Object& obj = *rec.obj;
    // The layer is compared on every sync because the record's copy, used for filtering, is only
    // renewed by Build.
    if (rec.dirty || obj.Layer() != rec.layer) {
      Build(rec);
      continue;
    }
    if (obj.PoseVersion() == rec.poseVersion) continue;
    if (!FinitePose(obj)) {
      // A broken transform must not reach Bullet's trees; the body stays where it was.
      if (!rec.warnedBadPose) LogWarn("physics", "'", obj.Name(), "' has a position or scale that is not a number; its body stays put");
      rec.warnedBadPose = true;
      // Noting the version skips this object until its transform changes again.
      rec.poseVersion = obj.PoseVersion();
      continue;
    }
    Vec3 s = obj.LossyScale();
    // The comparison is with the scale last built, so tiny growth steps add up until they pass the
    // tolerance and cause one rebuild.
    if (!Approx(s, rec.scale, 1e-5f)) {
      Build(rec);  // sizes follow the scale
      continue;
    }
    rec.poseVersion = obj.PoseVersion();
    Place(rec, true);
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (PhysicsRecord* r : order) {
    if (r->motion != Motion::Dynamic) continue;
    btRigidBody* b = r->Rigid();
    // A sleeping body has not moved, so its object is left alone.
    if (!b || !b->isActive()) continue;
    // This undoes the offset from Build: an unrotated body at height 5 whose collider centre is 1
    // up puts the object at 4.
    btTransform t = b->getWorldTransform() * r->body->offset.inverse();
    Object& obj = *r->obj;
    obj.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    // Without this the next sync would take the world's own write for a teleport and wake the body
    // each step.
    r->poseVersion = obj.PoseVersion();
    if (!r->triggers.empty()) Place(*r, false);
  }
  // Children of moved bodies got new pose versions; their records catch up in the next sync.
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  Impl& I = *impl_;
  // Damping is computed from the step length, so a new length is stored first and then applied to
  // the bodies. Dirty records get it in their rebuild.
  if (std::fabs(dt - I.lastDt) > 1e-6f) {
    I.lastDt = dt;
    for (PhysicsRecord* r : I.order)
      if (!r->dirty) I.ApplyBody(*r);
  }
  I.SyncFromObjects();
  // The solver overwrites velocities, so the values from before the impact are saved now, after
  // the sync has built or replaced bodies.
  for (PhysicsRecord* r : I.order) {
    btRigidBody* b = r->Rigid();
    r->preStepVelocity = b ? FromBt(b->getLinearVelocity()) : Vec3{};
  }
  // Zero substeps make Bullet take exactly one step of length dt, without splitting or
  // interpolating.
  I.world.stepSimulation(dt, 0);
  ++I.steps;
  // Objects receive their new poses before contacts are scanned and events delivered, so both see
  // the state after the step.
  I.WriteBack();
  std::vector<Impl::Event> events;
  I.ScanContacts(events);
  I.Deliver(events);
}

}  // namespace sb
