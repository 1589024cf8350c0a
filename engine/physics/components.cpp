// RigidBody and collider components: their settings, and joining and leaving the world.
#include <cmath>

#include "engine/physics/internal.h"

namespace sb {

using detail::Motion;
using detail::PhysicsRecord;
using detail::FromBt;
using detail::ToBt;

namespace {

// Install returns the engine's existing world or creates it, so enabling the first physics
// component is enough to start physics. The component must already be on an object.
PhysicsWorld& WorldOf(const Component& c) { return PhysicsWorld::Install(c.Obj().GetEngine()); }

// Leaving: when the whole object goes (inactive or destroyed) its record goes at once; when only
// this component is switched off, the record is rebuilt without it.
void Leave(Component& c) {
  Object& o = c.Obj();
  PhysicsWorld* w = PhysicsWorld::Of(o.GetEngine());
  // No world means there is no record to update.
  if (!w) return;
  if (!o.ActiveInHierarchy() || o.IsDestroying()) w->Remove(o);
  else w->Refresh(o);
}

}  // namespace

// ---- RigidBody ------------------------------------------------------------------------------

void RigidBody::OnEnable() {
  // Set before Refresh, which rebuilds the record from the components registered at that moment.
  registered_.value = true;
  WorldOf(*this).Refresh(Obj());
}

void RigidBody::OnDisable() {
  // Cleared before Leave, so a rebuild for the remaining components no longer counts this body.
  // The stored velocities are zeroed too: a body switched off and on again starts at rest unless
  // new ones are set in between.
  registered_.value = false;
  velocity_.value = {};
  angularVelocity_.value = {};
  Leave(*this);
}

void RigidBody::OnDestroy() {
  // A body that was already disabled has left the world, so it must not leave twice.
  if (registered_.value) OnDisable();
}

void RigidBody::SetMass(float mass) {
  // Written as a negated test so that NaN is refused along with zero and negative mass.
  if (!(mass > 0)) {
    LogWarn("physics", "mass of '", GetObject() ? GetObject()->Name() : std::string("?"), "' must be positive; kept ", mass_);
    return;
  }
  mass_ = mass;
  if (rec_.value) PhysicsWorld::Of(Obj().GetEngine())->ApplyBodyState(*this);
}

namespace {
// The live Bullet body, built first when the record is pending; null while out of the world.
btRigidBody* LiveBody(const RigidBody& rb, PhysicsRecord* rec) {
  if (!rec) return nullptr;
  // A dirty record may still hold the body built from the old settings, so it is rebuilt before
  // anyone reads or changes it. Even const getters can therefore trigger a build.
  if (rec->dirty) {
    PhysicsWorld* w = PhysicsWorld::Of(rb.Obj().GetEngine());
    if (!w) return nullptr;
    w->BuildNow(rb.Obj());
  }
  return rec->Rigid();
}
}  // namespace

Vec3 RigidBody::Velocity() const {
  if (btRigidBody* b = LiveBody(*this, rec_.value)) return FromBt(b->getLinearVelocity());
  return velocity_.value;
}

namespace {
bool Usable(Vec3 v, const RigidBody& rb, const char* what) {
  // Infinities are refused as well as NaN.
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  LogWarn("physics", what, " of '", rb.GetObject() ? rb.Obj().Name() : std::string("?"), "' is not a number; ignored");
  return false;
}
}  // namespace

void RigidBody::SetVelocity(Vec3 v) {
  if (!Usable(v, *this, "velocity")) return;
  // Stored whatever the motion, so a body that is kinematic or out of the world keeps the value
  // for later.
  velocity_.value = v;
  // LiveBody runs first because a pending rebuild can change the motion tested after it.
  if (btRigidBody* b = LiveBody(*this, rec_.value); b && rec_.value->motion == Motion::Dynamic) {
    b->setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body.
    if (v.LengthSq() > 0) b->activate(true);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  if (btRigidBody* b = LiveBody(*this, rec_.value)) return FromBt(b->getAngularVelocity());
  return angularVelocity_.value;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  if (!Usable(w, *this, "angular velocity")) return;
  angularVelocity_.value = w;
  if (btRigidBody* b = LiveBody(*this, rec_.value); b && rec_.value->motion == Motion::Dynamic) {
    // The factor scales each axis: (1, 2, 3) with factor (1, 0, 1) gives (1, 0, 3). The stored
    // value stays unscaled.
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    if (w.LengthSq() > 0) b->activate(true);
  }
}

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
  if (kinematic_ || !Usable(f, *this, "force")) return;
  btRigidBody* b = LiveBody(*this, rec_.value);
  // Force and Acceleration act over a step, so without a dynamic body they are dropped. An impulse
  // of 10 at mass 2 adds 5 to the stored velocity.
  if (!b || rec_.value->motion != Motion::Dynamic) {
    // Out of the world: instant changes still count when it joins.
    if (mode == ForceMode::Impulse) velocity_.value += f / mass_;
    else if (mode == ForceMode::VelocityChange) velocity_.value += f;
    return;
  }
  b->activate(true);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    // Multiplying by mass cancels Bullet's division: an acceleration of 2 at mass 3 is applied as
    // a force of 6.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
  }
}

void RigidBody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (rec_.value) PhysicsWorld::Of(Obj().GetEngine())->ApplyBodyState(*this);
}

void RigidBody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  if (rec_.value) {
    // Keep what the body was doing when it turns dynamic again.
    if (on) {
      velocity_.value = {};
      angularVelocity_.value = {};
    }
    // Only marks the record; the body is rebuilt at its next use, so several switches in a row
    // cost one build.
    rec_.value->dirty = true;
  }
}

void RigidBody::SetFreezeRotation(bool x, bool y, bool z) {
  freeze_[0] = x;
  freeze_[1] = y;
  freeze_[2] = z;
  if (rec_.value) PhysicsWorld::Of(Obj().GetEngine())->ApplyBodyState(*this);
}

void RigidBody::SetDrag(float d) {
  drag_ = d < 0 ? 0 : d;
  if (rec_.value) PhysicsWorld::Of(Obj().GetEngine())->ApplyBodyState(*this);
}

void RigidBody::SetAngularDrag(float d) {
  angularDrag_ = d < 0 ? 0 : d;
  if (rec_.value) PhysicsWorld::Of(Obj().GetEngine())->ApplyBodyState(*this);
}

void RigidBody::SetFriction(float f) {
  friction_ = f < 0 ? 0 : f;
  if (rec_.value) PhysicsWorld::Of(Obj().GetEngine())->ApplyBodyState(*this);
}

void RigidBody::SetBounciness(float b) {
  bounciness_ = Clamp01(b);
  if (rec_.value) PhysicsWorld::Of(Obj().GetEngine())->ApplyBodyState(*this);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* b = LiveBody(*this, rec_.value);
  return b && rec_.value->motion == Motion::Dynamic && !b->isActive();
}

void RigidBody::WakeUp() {
  if (btRigidBody* b = LiveBody(*this, rec_.value)) b->activate(true);
}

// ---- colliders ------------------------------------------------------------------------------

void Collider::OnEnable() {
  PhysicsWorld& world = WorldOf(*this);
  // Numbered in the order colliders first join their world, so the pair book orders the same
  // way in every engine.
  if (!uid_.value) uid_.value = world.impl_->nextTriggerUid++ & 0x7fffffffu;
  registered_.value = true;
  world.Refresh(Obj());
}

void Collider::OnDisable() {
  registered_.value = false;
  Leave(*this);
}

void Collider::OnDestroy() {
  if (registered_.value) OnDisable();
}

void Collider::ShapeChanged() {
  // While unregistered the new setting just waits in the component; OnEnable's Refresh picks it
  // up.
  if (!registered_.value || !GetObject()) return;
  if (PhysicsWorld* w = PhysicsWorld::Of(Obj().GetEngine())) w->Refresh(Obj());
}

void Collider::SetCenter(Vec3 c) {
  shape_.center = c;
  ShapeChanged();
}

void Collider::SetTrigger(bool on) {
  // An unchanged flag skips the rebuild, unlike the shape setters, which ask for one on every
  // call.
  if (trigger_ == on) return;
  trigger_ = on;
  ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
  shape_.size = s;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  shape_.radius = r;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  shape_.radius = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  shape_.height = h;
  ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
  // The collider shares ownership, so the mesh lives at least as long as it is set here.
  shape_.mesh = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
  shape_.convex = on;
  ShapeChanged();
}

}  // namespace sb
