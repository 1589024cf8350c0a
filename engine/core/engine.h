// The engine runtime: objects, scenes, time, tasks, tweens and the frame loop.
//
// Frame order (Engine::Frame), the one place it is written down:
//   1. input            Phase::Input hooks (window events, script steps, joystick)
//   2. physics steps    for each fixed step of game time: FixedUpdate on components, then
//                       Phase::Physics hooks (the world steps and reports contacts and triggers)
//   3. start + updates  Start once for new components, then Update
//   4. tasks            suspended tasks whose wait is over resume; repeating calls fire
//   5. tweens
//   6. animation        Phase::Animation hooks
//   7. late updates     LateUpdate on components
//   8. audio            Phase::Audio hooks
//   9. render           Phase::Render hooks
//  10. end of frame     deferred destruction, then a pending scene load
//
// Engine::Current() is the engine made or run last (and, while one is destroyed, that one):
// handles, tweens and the modules' static calls reach it. Everything a module keeps of an
// engine lives in the engine (ModuleState; its trace and log settings are its own members), so
// engines made one after the other start clean.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/task.h"

namespace sb {

struct TweenRec;
class Trace;

// Engine clock. All values are read-only for game code except timeScale (SetTimeScale).
struct Time {
  float deltaTime = 0;          // scaled frame time (game seconds)
  float unscaledDeltaTime = 0;  // real frame time, clamped
  double time = 0;              // game seconds since start
  double unscaledTime = 0;      // real seconds since start
  float timeScale = 1;
  uint64_t frame = 0;
  float fixedDeltaTime = 1.0f / 60.0f;  // physics step of game time
  float maxFrameTime = 0.1f;            // real frame time is clamped to this (hitch guard)
  int maxSubsteps = 12;                 // physics steps a frame at most (10x time scale holds)
  bool inFixedStep = false;
};

enum class Phase { Input, Physics, Animation, Audio, Render, Count };

// Options for cloning a subtree. A position without a rotation keeps the source's world rotation.
struct CloneOptions {
  Object* parent = nullptr;
  bool hasPosition = false;
  Vec3 position;
  bool hasRotation = false;
  Quat rotation;
  bool resetLocalPose = false;  // under parent with identity local pose
  bool keepWorld = false;       // under parent keeping the source's world pose
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
 public:
  // `trace` is where the engine's trace lines go (Trace::Of): one the runner opened before the
  // engine (it has written the run's first line), or, when none is given, a closed one of its own.
  explicit Engine(uint64_t seed = 1, std::shared_ptr<Trace> trace = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // ---- objects ----
  Object* Create(std::string name, Object* parent = nullptr);
  // A template root: never active in the hierarchy itself; Clone() makes live copies.
  Object* CreateTemplate(std::string name);
  Object* Clone(const Object* source, const CloneOptions& opt = {});
  Object* CloneAt(const Object* source, Vec3 pos, Quat rot, Object* parent = nullptr);
  // At a world position with the source's own world rotation.
  Object* CloneAt(const Object* source, Vec3 pos, Object* parent = nullptr);
  Object* CloneUnder(const Object* source, Object* parent, bool resetLocalPose = true);
  // Deferred to the end of the frame (or `delay` game seconds later). Twice is harmless.
  void Destroy(Object* obj, float delay = 0.0f);
  void Destroy(Component* comp);
  // Destroys now (scene teardown and tests).
  void DestroyImmediate(Object* obj);
  const std::vector<Object*>& Roots() const { return roots_; }
  // First object active in the hierarchy with the tag, in hierarchy order.
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  // First active object with that name, in hierarchy order.
  Object* FindByName(std::string_view name) const;
  template <class T> T* FindComponent(bool includeInactive = false) const {
    for (Object* r : roots_)
      if (T* t = r->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* r : roots_) r->GetAllInChildren(out, includeInactive);
    return out;
  }
  size_t ObjectCount() const { return objectCount_; }

  // ---- scenes ----
  // A builder creates the scene's objects and wires their fields; the components it adds are
  // created and enabled together when it returns, in hierarchy order (not inside Add), so
  // OnCreate sees the fields the builder set.
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  // Loads at the end of the current frame (or at once when no frame is running).
  void LoadScene(int index);
  void ReloadScene() { LoadScene(sceneIndex_); }
  int SceneIndex() const { return sceneIndex_; }
  bool HasScene(int index) const;
  // Called after a scene finished loading (trace, tests).
  std::function<void(int)> onSceneLoaded;

  // ---- time ----
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  void SetTimeScale(float scale);
  float TimeScale() const { return time_.timeScale; }

  Random& Rand() { return random_; }

  // ---- the frame ----
  // Runs one frame of `realDt` seconds of real time through the documented order.
  void Frame(double realDt);
  using Hook = std::function<void(float dt)>;
  // Hooks run in registration order within their phase. Returns an id for RemoveHook.
  int AddHook(Phase phase, Hook hook);
  void RemoveHook(int id);
  bool InFrame() const { return inFrame_; }

  // ---- dispatch: the one path physics, windows and tests use to reach components ----
  static void DispatchCollisionEnter(Object* target, const Collision& c);
  static void DispatchTriggerEnter(Object* target, Object* other);
  static void DispatchTriggerStay(Object* target, Object* other);
  void DispatchFocus(bool focused);

  // ---- tasks (Component::StartTask is the usual way in) ----
  TaskHandle StartTask(Component* owner, Task task, TaskClock clock = TaskClock::Game);
  void StopTask(uint64_t id);
  void StopTasksOf(Component* owner);
  bool TaskRunning(uint64_t id) const;
  size_t TaskCount() const { return tasks_.size(); }
  RepeatHandle AddRepeat(Component* owner, float every, std::function<void()> fn, float first);
  void CancelRepeat(uint64_t id);

  // ---- tweens (Tweens:: factories are the usual way in) ----
  TweenRec* NewTween(Object* target);
  TweenRec* FindTween(uint64_t id) const;
  // Moves a free-standing tween into a sequence (it stops running on its own).
  std::unique_ptr<TweenRec> TakeTween(uint64_t id);
  void KillTweens(Object* target, bool complete);
  size_t TweenCount() const;

  // ---- the trace and the log (Trace::Of and Log::Of are the usual way in) ----
  Trace& GetTrace() { return *trace_; }
  // The same trace, for whoever must hold it past the engine (the runner, test captures).
  std::shared_ptr<Trace> SharedTrace() const { return trace_; }
  Log& GetLog() { return log_; }

  // ---- state of the modules above the core ----
  // A module keeps what it knows of one engine (its input state, its sounds, the UI's focus,
  // the frame's UI draw list, ...) in one value of a type of its own, made on first use and
  // destroyed with the engine once every object is gone, the last made first. Two engines never
  // share one, and nothing of one engine outlives it.
  template <class T>
  T& ModuleState() {
    if (T* t = FindModuleState<T>()) return *t;
    auto value = std::make_shared<T>();
    T& ref = *value;
    moduleStates_.push_back({StateKey<T>(), std::move(value)});
    return ref;
  }
  template <class T>
  T* FindModuleState() const {
    for (const ModuleStateRec& r : moduleStates_)
      if (r.key == StateKey<T>()) return static_cast<T*>(r.value.get());
    return nullptr;
  }

 private:
  // One distinct address per type: the key of its module state.
  template <class T>
  static const void* StateKey() {
    static const char key = 0;
    return &key;
  }
  struct ModuleStateRec {
    const void* key;
    std::shared_ptr<void> value;
  };
  std::vector<ModuleStateRec> moduleStates_;
  detail::RefCollector* cloneRefs_ = nullptr;  // set while Clone copies a subtree
  friend detail::RefCollector* detail::ActiveRefCollector();
  // Outlive the module states (members are destroyed after the destructor's body): the last
  // lines of a module's teardown still reach the trace and the log.
  std::shared_ptr<Trace> trace_;
  Log log_;
  friend class Object;
  friend class Component;
  struct Repeat {
    uint64_t id;
    Component* owner;
    float every;
    double elapsed;
    double next;
    std::function<void()> fn;
    bool dead = false;
  };
  struct Delayed {
    ObjRef obj;
    double at;
  };
  struct HookRec {
    int id;
    Phase phase;
    Hook fn;
  };

  void RegisterComponent(Component* c);
  void ActivateSubtree(Object* root);
  void OnObjectActivated(const std::vector<Object*>& nowActive);
  void OnObjectDeactivated(const std::vector<Object*>& nowInactive);
  // After a scene build: creates and enables every active component, in hierarchy order.
  void WakeBuiltObjects();
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunTasks();
  void RunRepeats(float dt);
  void RunTweens();
  void RunPhase(Phase p, float dt);
  void FlushDestroyed();
  void DestroyNow(Object* obj);
  void DoLoadScene(int index);
  void ResumeTask(TaskRecord* rec);
  void DetachTask(TaskRecord* rec);  // the task has ended: its owner no longer counts it
  void CompactComponents();
  void ListFrameHooks(Component* c, uint32_t slot);
  // Calls `hook` on each started, active component of `list` that was in it when the pass began.
  void RunFrameHooks(const std::vector<uint32_t>& list, void (Component::*hook)());

  Time time_;
  Random random_;
  bool inFrame_ = false;
  int deferCreate_ = 0;  // > 0 while a scene builder runs: creation waits for its end
  double fixedAccumulator_ = 0;
  std::vector<Object*> roots_;
  std::vector<std::unique_ptr<Object>> owned_;  // every live object; null = free slot
  std::vector<size_t> freeOwned_;               // free slots of owned_
  size_t objectCount_ = 0;
  std::vector<Component*> components_;  // update order (creation order); null = removed
  // Slots in components_ of the components whose class has Update, LateUpdate or FixedUpdate, in
  // update order: the frame loops walk only these.
  std::vector<uint32_t> updaters_, lateUpdaters_, fixedUpdaters_;
  std::vector<uint32_t> compactMoved_;  // CompactComponents' old slot -> new slot
  std::vector<Ref<Component>> unstarted_;  // components whose Start has not run yet
  // Set whenever a waiting component may have become ready to start (it was added, enabled, or
  // its object became active); the start pass skips its scan while this is clear, so the many
  // components waiting on hidden panels cost nothing on frames where nothing changed.
  bool startsMayBeDue_ = false;
  // Set when a waiting component anywhere in the list may have become ready (its object was
  // shown, or it was enabled); otherwise only the components added since the last pass (the
  // list's tail from startScanFrom_) can be, and the pass looks at those alone.
  bool fullStartScan_ = false;
  size_t startScanFrom_ = 0;
  void StartsMayBeDueAnywhere() { startsMayBeDue_ = fullStartScan_ = true; }
  bool componentsDirty_ = false;
  uint32_t nextComponentOrder_ = 1;
  std::vector<ObjRef> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<Delayed> delayed_;
  struct SceneRec {
    std::string name;
    SceneBuilder builder;
  };
  std::unordered_map<int, SceneRec> scenes_;
  int sceneIndex_ = -1;
  int pendingScene_ = -1;

  std::vector<std::unique_ptr<TaskRecord>> tasks_;
  std::unordered_map<uint64_t, TaskRecord*> taskById_;
  uint64_t nextTaskId_ = 1;
  std::vector<Repeat> repeats_;
  uint64_t nextRepeatId_ = 1;

  std::vector<std::unique_ptr<TweenRec>> tweens_;
  std::unordered_map<uint64_t, TweenRec*> tweenById_;
  uint64_t nextTweenId_ = 1;

  std::vector<HookRec> hooks_;
  int nextHookId_ = 1;
  int hookDepth_ = 0;  // phases running; hooks removed meanwhile are marked (id 0), then erased
};

// Short forms on the current engine.
inline Object* Create(std::string name, Object* parent = nullptr) {
  return Engine::Current().Create(std::move(name), parent);
}
inline void Destroy(Object* obj, float delay = 0.0f) {
  if (obj) Engine::Current().Destroy(obj, delay);
}
inline const Time& GameTime() { return Engine::Current().GetTime(); }

}  // namespace sb
