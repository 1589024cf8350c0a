// Objects and components: the scene graph the game is built from.
//
// An object has a name, tag, layer, its own active flag, a parent, ordered children and a
// transform. Components hang on objects. The lifecycle a component sees:
//   OnCreate   once, when its object is first active in the hierarchy (hidden panels set up late)
//   OnEnable / OnDisable   only on a real transition of the object or of the component alone
//   Start      once, before its first Update
//   Update, LateUpdate (after all updates and tasks), FixedUpdate (each physics step)
//   OnCollisionEnter, OnTriggerEnter, OnTriggerStay, OnFocus   (delivered by Dispatch*)
//   OnDestroy  when the object or component is destroyed (deferred to the end of the frame)
// Tasks started by a component end when its object is deactivated or it is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/task.h"

namespace sb {

class Engine;
class Object;
class Component;

namespace detail {
// dynamic_cast's answers remembered per concrete component type, for one target type. A failed
// dynamic_cast compares type names character by character, and component lookups run thousands of
// times a frame (the UI walk alone asks every node for its canvas, rect and group); the answer
// only depends on the concrete type, so it is worked out once per type and then read back.
class CastCache {
 public:
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  // The stored offset for `type`, or false when that type was not met yet.
  bool Find(const std::type_info* type, std::ptrdiff_t* offset) const {
    if (slots_.empty()) return false;
    for (size_t i = Hash(type);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.type == type) { *offset = s.offset; return true; }
      if (!s.type) return false;
    }
  }
  void Insert(const std::type_info* type, std::ptrdiff_t offset);

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  size_t Hash(const std::type_info* type) const {
    return size_t((uintptr_t(type) >> 3) * 0x9E3779B97F4A7C15ull >> 32) & (slots_.size() - 1);
  }
  std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
  size_t used_ = 0;
};
}  // namespace detail

// dynamic_cast<T*>(c), answered from a per-type cache (same results, including for a component
// that is being constructed or destroyed, whose concrete type is then the class running).
template <class T>
T* ComponentAs(Component* c);

// A contact reported to OnCollisionEnter. `normal` points from the other body towards this one
// (the direction this body is pushed), `point` is the first contact point in world space.
struct Collision {
  Object* other = nullptr;
  Vec3 point;
  Vec3 normal;
  Vec3 relativeVelocity;
};

class Component : public Identity {
 public:
  Component();
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object* GetObject() const { return object_; }
  Object& Obj() const { return *object_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool ActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }
  bool IsDestroying() const { return destroying_; }

  // Convenience lookups on the owning object.
  template <class T> T* Get() const;

  // ---- timed continuations owned by this component ----
  // Starts a task: its first segment runs now, inside this call. Refused (logged, returns an
  // empty handle) when the object is inactive or the component is being destroyed.
  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle& h);
  void StopAllTasks();
  // Calls `fn` now and then every `every` game seconds while the owner is active; pauses while
  // it is hidden and resumes when it is shown. With `first` > 0 the first call waits that long.
  RepeatHandle Repeat(float every, std::function<void()> fn, float first = 0.0f);
  void CancelRepeat(RepeatHandle& h);
  // Calls `fn` once after `delay` game seconds (as a task: ends with the owner).
  TaskHandle Invoke(float delay, std::function<void()> fn);

  // ---- lifecycle hooks ----
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Object& other) { (void)other; }
  virtual void OnTriggerStay(Object& other) { (void)other; }
  virtual void OnFocus(bool focused) { (void)focused; }
  virtual void OnDestroy() {}

  // A copy of this component with its field values (ComponentOf<T> provides it).
  virtual std::unique_ptr<Component> CloneSelf() const = 0;

  // Which per-frame hooks the concrete class overrides; the engine's frame loops visit only those
  // components (most components never update). ComponentOf<T> sets them from T.
  enum FrameHooks : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4, kAllFrameHooks = 7 };
  uint8_t FrameHookMask() const { return frameHooks_; }

 protected:
  void SetFrameHookMask(uint8_t mask) { frameHooks_ = mask; }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroying_ = false;
  bool hadRepeats_ = false;  // lets teardown skip the repeat list for most components
  uint8_t frameHooks_ = kAllFrameHooks;
  uint32_t order_ = 0;       // creation order in the engine's update list
  uint32_t taskCount_ = 0;   // tasks this component owns that have not ended
};

// Base for concrete components: supplies the copy used by cloning.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  ComponentOf() { this->SetFrameHookMask(HookMask()); }
  ComponentOf(const ComponentOf& o) : Base(o) { this->SetFrameHookMask(HookMask()); }
  std::unique_ptr<Component> CloneSelf() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 private:
  // A hook counts as overridden when some class between Component and Derived declares it.
  static constexpr uint8_t HookMask() {
    using Hook = void (Component::*)();
    return uint8_t((std::is_same_v<decltype(&Derived::Update), Hook> ? 0 : Component::kUpdateHook) |
                   (std::is_same_v<decltype(&Derived::LateUpdate), Hook> ? 0 : Component::kLateUpdateHook) |
                   (std::is_same_v<decltype(&Derived::FixedUpdate), Hook> ? 0 : Component::kFixedUpdateHook));
  }
};

// A field that is not copied when its component is cloned (native resources, caches).
template <class T>
struct Transient {
  T value{};
  Transient() = default;
  Transient(const Transient&) : value{} {}
  Transient& operator=(const Transient&) { value = T{}; return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};

class Object : public Identity {
 public:
  explicit Object(Engine* engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Engine& GetEngine() const { return *engine_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // Sets the layer of this object and every descendant.
  void SetLayerRecursive(int layer);

  // ---- activation ----
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  // Objects under a template root are never active in the hierarchy; clones of them are.
  bool IsTemplate() const { return isTemplate_; }
  // Survives scene loads (only meaningful on a root object).
  void SetSurvivesSceneLoad(bool on) { survives_ = on; }
  bool SurvivesSceneLoad() const { return survives_; }
  bool IsDestroying() const { return destroying_; }
  // A traced object writes an `active` trace line under `name` whenever it is shown or hidden.
  void SetTraceName(std::string name) { traceName_ = std::move(name); }
  const std::string& TraceName() const { return traceName_; }

  // ---- hierarchy ----
  Object* Parent() const { return parent_; }
  // Re-parents; with keepWorld the world pose is kept, otherwise the local pose is.
  void SetParent(Object* parent, bool keepWorld = true);
  const std::vector<Object*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
  // Child by name, or by a path of names separated by '/'. Searches direct children only per step.
  Object* Find(std::string_view path) const;
  // First descendant (depth first, this object excluded) with the given name.
  Object* FindDeep(std::string_view name) const;
  bool IsChildOf(const Object* ancestor) const;
  Object* Root();

  // ---- transform ----
  Vec3 LocalPosition() const { return localPos_; }
  Quat LocalRotation() const { return localRot_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEuler() const { return localRot_.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalEuler(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
  void SetLocalScale(Vec3 s);
  void SetLocalPose(Vec3 p, Quat q, Vec3 s);
  void ResetLocalPose() { SetLocalPose({}, Quat::Identity(), Vec3::One()); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 Euler() const { return Rotation().EulerAngles(); }
  Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEuler(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  void SetPositionAndRotation(Vec3 p, Quat q);
  const Mat4& WorldMatrix() const;
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(Vec3 eulerDeg, bool worldSpace = false);
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());
  // Bumped whenever this object's world pose changes (also through a parent).
  uint32_t PoseVersion() const { return poseVersion_; }

  // ---- components ----
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T> T* Get() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T> T* GetOrAdd() { T* t = Get<T>(); return t ? t : Add<T>(); }
  // This object, then its parents.
  template <class T> T* GetInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  // This object, then its descendants depth first; inactive ones only when asked.
  template <class T> T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (Object* ch : children_)
      if (T* t = ch->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (Object* ch : children_) ch->GetAllInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  Component* AttachComponent(std::unique_ptr<Component> c);

 private:
  friend class Engine;
  friend class Component;
  void MarkPoseDirty();
  void RefreshActive(bool notify);
  void CollectActivation(bool nowActive, std::vector<Object*>& changed);
  void UpdateWorld() const;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string traceName_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool survives_ = false;
  bool destroying_ = false;
  bool everActive_ = false;
  size_t ownedIndex_ = 0;  // slot in the engine's object store
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPos_;
  Quat localRot_;
  Vec3 localScale_ = Vec3::One();
  mutable Mat4 world_;
  mutable bool worldDirty_ = true;
  uint32_t poseVersion_ = 0;
};

template <class T> T* Component::Get() const { return object_ ? object_->Get<T>() : nullptr; }

inline bool Component::ActiveAndEnabled() const {
  return enabled_ && !destroying_ && object_ && object_->ActiveInHierarchy();
}

template <class T>
T* Ref<T>::Get() const {
  void* raw = Raw();
  if (!raw) return nullptr;
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<T*>(static_cast<Object*>(raw));
  } else {
    return ComponentAs<T>(static_cast<Component*>(raw));
  }
}

template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    static detail::CastCache cache;  // one per target type
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset;
    if (!cache.Find(type, &offset)) {
      T* t = dynamic_cast<T*>(c);
      offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : detail::CastCache::kNotA;
      cache.Insert(type, offset);
    }
    if (offset == detail::CastCache::kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
}

using ObjRef = Ref<Object>;

}  // namespace sb
