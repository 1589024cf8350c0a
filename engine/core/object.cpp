/*
 * Keeps the scene graph consistent: which components are live, which objects are active and where
 * each one stands. A changed active flag or parent goes through RefreshActive, which settles the
 * cached flags of the whole subtree before telling the engine. Pose setters write local values and
 * mark the subtree dirty; WorldMatrix rebuilds from the parents when it is next read. Tasks and
 * repeats are forwarded to the engine, so they need a component that AttachComponent has already
 * given an object.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace sb {

// ---- component casts ---------------------------------------------------------------------------

void detail::CastCache::Insert(const std::type_info* type, std::ptrdiff_t offset) {
  // Growing before the table passes half full leaves empty slots, which are what end the probe
  // loops here and in Find. The first insert makes 16 slots and the ninth type makes 32; the
  // length must stay a power of two because probing wraps with a mask.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    used_ = 0;
    // A slot index depends on the mask, so old entries are hashed again. The doubled table has
    // room for all of them, so this recursion does not grow it again.
    for (const Slot& s : old)
      if (s.type) Insert(s.type, s.offset);
  }
  size_t i = Hash(type);
  while (slots_[i].type && slots_[i].type != type) i = (i + 1) & (slots_.size() - 1);
  if (!slots_[i].type) ++used_;
  slots_[i] = {type, offset};
}

// ---- Component ----------------------------------------------------------------------------------

Component::Component() { Register(static_cast<Component*>(this)); }
// The object pointer, lifecycle flags and task count keep their defaults, so a copy starts
// unattached and goes through its own OnCreate.
Component::Component(const Component& o) : Identity(o), enabled_(o.enabled_) {
  Register(static_cast<Component*>(this));
}
Component::~Component() = default;

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Raised ahead of the early return, so it is set even when OnEnable cannot be delivered yet.
  if (on && object_) object_->engine_->startsMayBeDue_ = true;
  // Not yet created (a scene still being built): the creation sweep enables it.
  if (!object_ || !object_->ActiveInHierarchy() || destroying_ || !created_) return;
  // The flag flips before the hook runs, so a SetEnabled(false) made inside OnEnable finds it set
  // and delivers the matching OnDisable.
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

TaskHandle Component::StartTask(Task task) {
  return object_ ? object_->GetEngine().StartTask(this, std::move(task)) : TaskHandle{};
}

void Component::StopTask(TaskHandle& h) {
  if (object_ && h.Id()) object_->GetEngine().StopTask(h.Id());
  h.Reset();
}

void Component::StopAllTasks() {
  if (object_) object_->GetEngine().StopTasksOf(this);
}

RepeatHandle Component::Repeat(float every, std::function<void()> fn, float first) {
  if (!object_) return {};
  return object_->GetEngine().AddRepeat(this, every, std::move(fn), first);
}

void Component::CancelRepeat(RepeatHandle& h) {
  if (object_ && h) object_->GetEngine().CancelRepeat(h.Id());
  h = RepeatHandle{};
}

// The by-value parameters live in the coroutine frame, so fn is still there after Invoke has
// returned; a reference would dangle during the wait.
static Task InvokeCr(float delay, std::function<void()> fn) {
  co_await Wait{delay};
  fn();
}

TaskHandle Component::Invoke(float delay, std::function<void()> fn) {
  return StartTask(InvokeCr(delay, std::move(fn)));
}

// ---- Object -------------------------------------------------------------------------------------

Object::Object(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {
  Register(static_cast<Object*>(this));
}

Object::~Object() = default;

void Object::SetLayer(int layer) {
  SB_ASSERT(layer >= 0 && layer < 32, "layers are 0..31");
  layer_ = layer;
}

void Object::SetLayerRecursive(int layer) {
  SetLayer(layer);
  for (Object* c : children_) c->SetLayerRecursive(layer);
}

void Object::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // Records the object's own flag, so a line is written even when an inactive parent leaves
  // RefreshActive nothing to change.
  if (!traceName_.empty()) TraceEvent("active").Str("obj", traceName_).Bool("on", on).Emit();
  RefreshActive(true);
}

// Lists parents before children and runs no hooks, so child lists cannot change during the walk
// and every flag is final before the engine is told. A template passes false down, which keeps its
// descendants inactive.
void Object::CollectActivation(bool parentActive, std::vector<Object*>& changed) {
  bool now = activeSelf_ && !isTemplate_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) engine_->startsMayBeDue_ = true;
    changed.push_back(this);
  }
  for (Object* c : children_) c->CollectActivation(now, changed);
}

void Object::RefreshActive(bool notify) {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool now = activeSelf_ && !isTemplate_ && parentActive;
  // Descendants see this object only through its cached flag, so an unchanged result needs no
  // walk.
  if (now == activeInHierarchy_) return;
  std::vector<Object*> changed;
  CollectActivation(parentActive, changed);
  if (!notify) return;
  if (now) engine_->OnObjectActivated(changed);
  else engine_->OnObjectDeactivated(changed);
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would make every loop that follows parent_, such as Root, run forever.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    LogError("core", "cannot parent '", name_, "' under its own descendant '", parent->name_, "'");
    return;
  }
  // All three are computed through parent_, so they must be read before it changes.
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  from.erase(std::remove(from.begin(), from.end(), this), from.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : engine_->roots_).push_back(this);
  if (keepWorld) {
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    // Divides out the new parent's scale per axis: world 6 under parent 2 gives local 3. A zero
    // parent axis cannot be divided out, so the world value is stored as it is.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    MarkPoseDirty();
    SetPositionAndRotation(wp, wr);
  } else {
    MarkPoseDirty();
  }
  RefreshActive(true);
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void Object::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : engine_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The object is already out of the list, so the index counts the others: among four siblings, 3
  // or more means last. SetAsLastSibling relies on this clamp.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, this);
}

// For "a/b" this finds a among the children, then b among the children of a. It follows the first
// match without backtracking, so a second child called a is not tried. An empty path gives null,
// and a trailing slash is ignored.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : cur->children_)
      if (c->name_ == part && !c->destroying_) { next = c; break; }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur == this ? nullptr : cur);
}

Object* Object::FindDeep(std::string_view name) const {
  for (Object* c : children_) {
    // A child being destroyed is not returned, but its descendants are still searched.
    if (c->name_ == name && !c->destroying_) return c;
    if (Object* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Goes on into objects that are already dirty, because their PoseVersion must rise on each change
// too.
void Object::MarkPoseDirty() {
  worldDirty_ = true;
  ++poseVersion_;
  for (Object* c : children_) c->MarkPoseDirty();
}

void Object::SetLocalPosition(Vec3 p) { localPos_ = p; MarkPoseDirty(); }
void Object::SetLocalRotation(Quat q) { localRot_ = q.Normalized(); MarkPoseDirty(); }
void Object::SetLocalScale(Vec3 s) { localScale_ = s; MarkPoseDirty(); }
void Object::SetLocalPose(Vec3 p, Quat q, Vec3 s) {
  localPos_ = p;
  localRot_ = q.Normalized();
  localScale_ = s;
  MarkPoseDirty();
}

void Object::UpdateWorld() const {
  if (!worldDirty_) return;
  Mat4 local = Mat4::TRS(localPos_, localRot_, localScale_);
  world_ = parent_ ? parent_->WorldMatrix() * local : local;
  worldDirty_ = false;
}

const Mat4& Object::WorldMatrix() const {
  UpdateWorld();
  return world_;
}

Vec3 Object::Position() const { return WorldMatrix().Translation(); }

// Multiplies local rotations up the chain instead of reading the world matrix, where scale is
// mixed in.
Quat Object::Rotation() const { return parent_ ? (parent_->Rotation() * localRot_).Normalized() : localRot_; }

Vec3 Object::LossyScale() const {
  Vec3 s = localScale_;
  for (const Object* p = parent_; p; p = p->parent_) s = sb::Scale(s, p->localScale_);
  return s;
}

Vec3 Object::InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().TransformPoint(world); }

void Object::SetPosition(Vec3 p) {
  localPos_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkPoseDirty();
}

void Object::SetRotation(Quat q) {
  // World rotation is parent * local, so the local one is the parent's inverse times the world
  // one.
  localRot_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
  MarkPoseDirty();
}

void Object::SetPositionAndRotation(Vec3 p, Quat q) {
  localPos_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRot_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
  MarkPoseDirty();
}

void Object::Translate(Vec3 delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Object::Rotate(Vec3 eulerDeg, bool worldSpace) {
  Quat r = Quat::Euler(eulerDeg);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace) SetRotation(r * Rotation());
  else SetLocalRotation(localRot_ * r);
}

void Object::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
  if (d.LengthSq() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

Component* Object::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  engine_->RegisterComponent(raw);
  // When this is skipped the component stays attached with created_ false.
  if (activeInHierarchy_ && engine_->deferCreate_ == 0) {
    // Set before the hook so that SetEnabled works inside OnCreate. OnCreate may also hide or
    // destroy the object, hence the fresh checks before OnEnable.
    raw->created_ = true;
    raw->OnCreate();
    if (raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy_ && !raw->destroying_) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
  }
  return raw;
}

}  // namespace sb
