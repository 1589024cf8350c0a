#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/tween_internal.h"

namespace sb {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(uint64_t seed, std::shared_ptr<Trace> trace)
    : trace_(trace ? std::move(trace) : std::make_shared<Trace>()), random_(seed) {
  g_current = this;
  trace_->SetClock(0, 0.0);
}

Engine::~Engine() {
  // The objects' last calls (OnDisable, OnDestroy) reach this engine as the current one.
  Engine* previous = g_current == this ? nullptr : g_current;
  g_current = this;
  // Tasks first: their frames may refer to components.
  for (auto& t : tasks_) {
    t->cancelled = true;
    t->root = Task{};
  }
  tasks_.clear();
  taskById_.clear();
  auto roots = roots_;
  for (Object* r : roots) DestroyNow(r);
  tweens_.clear();
  tweenById_.clear();
  // The modules' state last: objects going away above may still have reached it.
  while (!moduleStates_.empty()) moduleStates_.pop_back();
  g_current = previous;
}

detail::RefCollector* detail::ActiveRefCollector() { return g_current ? g_current->cloneRefs_ : nullptr; }

Engine& Engine::Current() {
  SB_ASSERT(g_current, "no engine is running");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

Trace& Trace::Of(Engine& engine) { return engine.GetTrace(); }
Log& Log::Of(Engine& engine) { return engine.GetLog(); }

// ---- objects ------------------------------------------------------------------------------------

Object* Engine::Create(std::string name, Object* parent) {
  auto obj = std::make_unique<Object>(this, std::move(name));
  Object* o = obj.get();
  if (freeOwned_.empty()) {
    o->ownedIndex_ = owned_.size();
    owned_.push_back(std::move(obj));
  } else {
    o->ownedIndex_ = freeOwned_.back();
    freeOwned_.pop_back();
    owned_[o->ownedIndex_] = std::move(obj);
  }
  ++objectCount_;
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return o;
}

Object* Engine::CreateTemplate(std::string name) {
  Object* o = Create(std::move(name));
  o->isTemplate_ = true;
  o->activeInHierarchy_ = false;
  return o;
}

namespace {
struct CloneMaps {
  std::unordered_map<void*, Identity*> map;  // source identity -> copy
};
}  // namespace

static Object* CopyTree(Engine& e, const Object* src, Object* parent, CloneMaps& maps,
                        std::vector<std::pair<Object*, std::unique_ptr<Component>>>& comps) {
  Object* dst = e.Create(src->Name(), parent);
  maps.map[const_cast<Object*>(src)] = dst;
  dst->SetTag(src->Tag());
  dst->SetLayer(src->Layer());
  dst->SetTraceName(src->TraceName());
  dst->SetLocalPose(src->LocalPosition(), src->LocalRotation(), src->LocalScale());
  for (auto& c : src->Components()) {
    if (c->IsDestroying()) continue;
    auto copy = c->CloneSelf();
    maps.map[c.get()] = copy.get();
    comps.emplace_back(dst, std::move(copy));
  }
  for (Object* ch : src->Children())
    if (!ch->IsDestroying()) CopyTree(e, ch, dst, maps, comps);
  return dst;
}

Object* Engine::Clone(const Object* source, const CloneOptions& opt) {
  SB_ASSERT(source, "Clone of a null object");
  detail::RefCollector collector;
  CloneMaps maps;
  std::vector<std::pair<Object*, std::unique_ptr<Component>>> comps;
  // Sized up front: cloning is dominated by allocation.
  size_t objects = 0, components = 0;
  for (std::vector<const Object*> stack{source}; !stack.empty();) {
    const Object* o = stack.back();
    stack.pop_back();
    ++objects;
    components += o->components_.size();
    for (const Object* c : o->children_) stack.push_back(c);
  }
  maps.map.reserve(objects + components);
  comps.reserve(components);
  collector.refs.reserve(components * 2);

  // Build the copy detached (as a template, so nothing wakes up), then place and activate it.
  Object* holder = CreateTemplate("(clone)");
  // The copies' Refs reach the collector through the current engine: this one while it copies.
  Engine* previous = g_current;
  g_current = this;
  cloneRefs_ = &collector;
  Object* copy = CopyTree(*this, source, holder, maps, comps);
  cloneRefs_ = nullptr;
  g_current = previous;

  for (detail::RefBase* r : collector.refs) {
    void* raw = r->Raw();
    if (!raw) continue;
    auto it = maps.map.find(raw);
    if (it != maps.map.end()) r->Repoint(it->second->HandleSlot(), it->second->HandleGen());
  }
  // Active flags of the copies follow the source's own flags.
  std::vector<const Object*> srcStack{source};
  std::vector<Object*> dstStack{copy};
  while (!srcStack.empty()) {
    const Object* s = srcStack.back();
    Object* d = dstStack.back();
    srcStack.pop_back();
    dstStack.pop_back();
    d->activeSelf_ = s->activeSelf_;
    size_t n = 0;
    for (Object* ch : s->children_) {
      if (ch->IsDestroying()) continue;
      srcStack.push_back(ch);
      dstStack.push_back(d->children_[n++]);
    }
  }
  for (auto& [obj, comp] : comps) {
    Component* raw = comp.get();
    raw->object_ = obj;
    obj->components_.push_back(std::move(comp));
    RegisterComponent(raw);
  }

  Vec3 wp = source->Position();
  Quat wr = source->Rotation();
  // Move out of the holder to the requested place.
  holder->children_.clear();
  copy->parent_ = opt.parent;
  (opt.parent ? opt.parent->children_ : roots_).push_back(copy);
  copy->MarkPoseDirty();
  if (opt.resetLocalPose) copy->ResetLocalPose();
  if (opt.keepWorld) copy->SetPositionAndRotation(wp, wr);
  if (opt.hasPosition) copy->SetPositionAndRotation(opt.position, opt.hasRotation ? opt.rotation : wr);
  else if (opt.hasRotation) copy->SetRotation(opt.rotation);
  DestroyNow(holder);

  std::vector<Object*> changed;
  copy->CollectActivation(opt.parent ? opt.parent->activeInHierarchy_ : true, changed);
  if (!changed.empty()) OnObjectActivated(changed);
  return copy;
}

Object* Engine::CloneAt(const Object* source, Vec3 pos, Quat rot, Object* parent) {
  CloneOptions o;
  o.parent = parent;
  o.hasPosition = o.hasRotation = true;
  o.position = pos;
  o.rotation = rot;
  return Clone(source, o);
}

Object* Engine::CloneAt(const Object* source, Vec3 pos, Object* parent) {
  CloneOptions o;
  o.parent = parent;
  o.hasPosition = true;
  o.position = pos;
  return Clone(source, o);
}

Object* Engine::CloneUnder(const Object* source, Object* parent, bool resetLocalPose) {
  CloneOptions o;
  o.parent = parent;
  o.resetLocalPose = resetLocalPose;
  return Clone(source, o);
}


void Engine::Destroy(Object* obj, float delay) {
  if (!obj || obj->destroying_) return;
  if (delay > 0) {
    delayed_.push_back({ObjRef(obj), time_.time + delay});
    return;
  }
  std::vector<Object*> stack{obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    for (Object* c : o->children_) stack.push_back(c);
  }
  pendingDestroy_.push_back(ObjRef(obj));
}

void Engine::Destroy(Component* comp) {
  if (!comp || comp->destroying_) return;
  comp->destroying_ = true;
  pendingComponentDestroy_.push_back(Ref<Component>(comp));
}

void Engine::DestroyImmediate(Object* obj) {
  if (obj) DestroyNow(obj);
}

void Engine::DestroyNow(Object* obj) {
  obj->destroying_ = true;
  // Children first, last child first, so a parent's OnDestroy still sees its object whole.
  while (!obj->children_.empty()) DestroyNow(obj->children_.back());
  for (auto& c : obj->components_) {
    Component* comp = c.get();
    StopTasksOf(comp);
    if (comp->hadRepeats_)
      for (auto& r : repeats_)
        if (r.owner == comp) r.dead = true;
    if (comp->enabledCalled_) {
      comp->enabledCalled_ = false;
      comp->OnDisable();
    }
    if (comp->created_) comp->OnDestroy();
    comp->destroying_ = true;
  }
  for (auto& c : obj->components_) {
    StopTasksOf(c.get());  // OnDestroy may have started one
    if (c->order_ && c->order_ - 1 < components_.size()) components_[c->order_ - 1] = nullptr;
    componentsDirty_ = true;
  }
  obj->components_.clear();
  // Searched from the back: children go last first, and clones are usually the newest roots.
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  auto it = std::find(list.rbegin(), list.rend(), obj);
  if (it != list.rend()) list.erase(std::next(it).base());
  obj->parent_ = nullptr;
  size_t slot = obj->ownedIndex_;
  owned_[slot].reset();
  freeOwned_.push_back(slot);
  --objectCount_;
}

static void FindTagged(const Object* o, std::string_view tag, std::vector<Object*>* all, Object** first) {
  if (!o->ActiveInHierarchy()) return;
  if (o->Tag() == tag && !o->IsDestroying()) {
    if (first && !*first) *first = const_cast<Object*>(o);
    if (all) all->push_back(const_cast<Object*>(o));
    if (first && !all) return;
  }
  for (Object* c : o->Children()) {
    FindTagged(c, tag, all, first);
    if (first && *first && !all) return;
  }
}

Object* Engine::FindWithTag(std::string_view tag) const {
  Object* first = nullptr;
  for (Object* r : roots_) {
    FindTagged(r, tag, nullptr, &first);
    if (first) return first;
  }
  return nullptr;
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> all;
  for (Object* r : roots_) FindTagged(r, tag, &all, nullptr);
  return all;
}

static Object* FindNamed(Object* o, std::string_view name) {
  if (!o->ActiveInHierarchy()) return nullptr;
  if (o->Name() == name && !o->IsDestroying()) return o;
  for (Object* c : o->Children())
    if (Object* f = FindNamed(c, name)) return f;
  return nullptr;
}

Object* Engine::FindByName(std::string_view name) const {
  for (Object* r : roots_)
    if (Object* f = FindNamed(r, name)) return f;
  return nullptr;
}

// ---- components and activation --------------------------------------------------------------

void Engine::RegisterComponent(Component* c) {
  components_.push_back(c);
  c->order_ = uint32_t(components_.size());
  ListFrameHooks(c, c->order_ - 1);
  unstarted_.emplace_back(c);
  ++c->object_->unstartedComponents_;
  startsMayBeDue_ = true;
}

void Engine::ListFrameHooks(Component* c, uint32_t slot) {
  uint8_t hooks = c->FrameHookMask();
  if (hooks & Component::kUpdateHook) updaters_.push_back(slot);
  if (hooks & Component::kLateUpdateHook) lateUpdaters_.push_back(slot);
  if (hooks & Component::kFixedUpdateHook) fixedUpdaters_.push_back(slot);
}

void Engine::CompactComponents() {
  if (!componentsDirty_) return;
  // Runs after every frame that destroyed something: the hook lists are remapped slot by slot
  // rather than rebuilt from the components, and components before the first gap stay as they are.
  std::vector<uint32_t>& moved = compactMoved_;
  moved.assign(components_.size(), UINT32_MAX);
  size_t w = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]) continue;
    if (w != i) {
      components_[w] = components_[i];
      components_[w]->order_ = uint32_t(w + 1);
    }
    moved[i] = uint32_t(w);
    ++w;
  }
  components_.resize(w);
  for (std::vector<uint32_t>* list : {&updaters_, &lateUpdaters_, &fixedUpdaters_}) {
    size_t k = 0;
    for (uint32_t slot : *list)
      if (slot < moved.size() && moved[slot] != UINT32_MAX) (*list)[k++] = moved[slot];
    list->resize(k);
  }
  componentsDirty_ = false;
}

void Engine::RunFrameHooks(const std::vector<uint32_t>& list, void (Component::*hook)()) {
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[list[i]];
    if (c && c->started_ && c->ActiveAndEnabled()) (c->*hook)();
  }
}

void Engine::OnObjectActivated(const std::vector<Object*>& objs) {
  // While a scene is being built nothing wakes up; the build ends with one sweep.
  if (deferCreate_ > 0) return;
  // Every OnCreate of the newly active objects runs before any OnEnable, so components that
  // wake up together can reach each other's set-up. A creation may hide or destroy objects of
  // the same batch: those are skipped and set up when they are next shown.
  std::vector<ObjRef> batch(objs.begin(), objs.end());
  std::vector<Ref<Component>> woke;
  for (Object* o : objs) {
    o->everActive_ = true;
    for (auto& c : o->components_)
      if (!c->created_ && !c->destroying_) woke.emplace_back(c.get());
  }
  for (auto& ref : woke) {
    Component* c = ref.Get();
    if (c && !c->created_ && !c->destroying_ && c->object_->activeInHierarchy_) {
      c->created_ = true;
      c->OnCreate();
    }
  }
  for (auto& ref : batch) {
    Object* o = ref.Get();
    if (!o || !o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabled_ && !c->enabledCalled_ && !c->destroying_ && c->created_ && o->activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    }
  }
}

static void CollectAwake(Object* o, std::vector<Object*>& out) {
  if (!o->ActiveInHierarchy()) return;
  out.push_back(o);
  for (Object* c : o->Children()) CollectAwake(c, out);
}

void Engine::WakeBuiltObjects() {
  std::vector<Object*> active;
  for (Object* r : roots_) CollectAwake(r, active);
  OnObjectActivated(active);
}

void Engine::OnObjectDeactivated(const std::vector<Object*>& objs) {
  for (Object* o : objs) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      StopTasksOf(c);
    }
  }
}

void Engine::DispatchCollisionEnter(Object* target, const Collision& c) {
  if (!target) return;
  ObjRef alive(target);
  for (size_t i = 0; alive && i < target->components_.size(); ++i) {
    Component* comp = target->components_[i].get();
    if (comp->ActiveAndEnabled()) comp->OnCollisionEnter(c);
  }
}

void Engine::DispatchTriggerEnter(Object* target, Object* other) {
  if (!target || !other) return;
  ObjRef alive(target), otherAlive(other);
  for (size_t i = 0; alive && otherAlive && i < target->components_.size(); ++i) {
    Component* comp = target->components_[i].get();
    if (comp->ActiveAndEnabled()) comp->OnTriggerEnter(*other);
  }
}

void Engine::DispatchTriggerStay(Object* target, Object* other) {
  if (!target || !other) return;
  ObjRef alive(target), otherAlive(other);
  for (size_t i = 0; alive && otherAlive && i < target->components_.size(); ++i) {
    Component* comp = target->components_[i].get();
    if (comp->ActiveAndEnabled()) comp->OnTriggerStay(*other);
  }
}

void Engine::DispatchFocus(bool focused) {
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->ActiveAndEnabled()) c->OnFocus(focused);
  }
}

// ---- scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
  scenes_[index] = SceneRec{std::move(name), std::move(builder)};
}

bool Engine::HasScene(int index) const { return scenes_.count(index) != 0; }

void Engine::LoadScene(int index) {
  if (!HasScene(index)) {
    LogError("scene", "no scene with index ", index);
    return;
  }
  if (inFrame_) pendingScene_ = index;
  else DoLoadScene(index);
}

void Engine::DoLoadScene(int index) {
  pendingScene_ = -1;
  auto roots = roots_;
  for (Object* r : roots)
    if (!r->survives_) DestroyNow(r);
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [](const ObjRef& o) { return !o; }),
                        pendingDestroy_.end());
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.obj; }),
                 delayed_.end());
  CompactComponents();
  // Components that died waiting leave the start list; the next pass looks at all of it.
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](const Ref<Component>& r) { return !r; }),
                   unstarted_.end());
  fullStartScan_ = true;
  sceneIndex_ = index;
  // The builder wires fields after adding components, so creation waits for the whole scene.
  ++deferCreate_;
  scenes_[index].builder(*this);
  --deferCreate_;
  if (deferCreate_ == 0) WakeBuiltObjects();
  TraceEvent("scene").Int("index", index).Emit();
  if (onSceneLoaded) onSceneLoaded(index);
}

// ---- time and the frame ---------------------------------------------------------------------

void Engine::SetTimeScale(float scale) {
  if (scale < 0) scale = 0;
  if (scale == time_.timeScale) return;
  time_.timeScale = scale;
  TraceEvent("timescale").Num("value", scale).Emit();
}

int Engine::AddHook(Phase phase, Hook hook) {
  hooks_.push_back({nextHookId_, phase, std::move(hook)});
  return nextHookId_++;
}

void Engine::RemoveHook(int id) {
  if (id <= 0) return;
  if (hookDepth_ > 0) {  // erasing now would shift the next hook under the running loop
    for (auto& h : hooks_)
      if (h.id == id) { h.id = 0; h.fn = nullptr; }
    return;
  }
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const HookRec& h) { return h.id == id; }),
               hooks_.end());
}

void Engine::RunPhase(Phase p, float dt) {
  ++hookDepth_;
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == p && hooks_[i].id != 0) {
      Hook fn = hooks_[i].fn;  // a hook may remove itself
      fn(dt);
    }
  if (--hookDepth_ == 0)
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const HookRec& h) { return h.id == 0; }),
                 hooks_.end());
}

void Engine::RunStarts() {
  // Only components not yet started are visited; hidden ones wait in the list. A Start may
  // add components (they join the end and start in this same pass). Without a change that could
  // make one ready since the last pass began there is nothing to find; when only components
  // were added, only they are looked at (those before them were not ready and nothing changed).
  if (unstarted_.empty() || !startsMayBeDue_) return;
  startsMayBeDue_ = false;  // a Start that shows or adds something sets it again
  size_t from = fullStartScan_ ? 0 : std::min(startScanFrom_, unstarted_.size());
  fullStartScan_ = false;
  size_t keep = from;
  for (size_t i = from; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i].Get();
    if (!c || c->started_) continue;
    if (c->ActiveAndEnabled()) {
      c->started_ = true;
      if (c->object_->unstartedComponents_) --c->object_->unstartedComponents_;
      c->Start();
    } else {
      unstarted_[keep++] = unstarted_[i];
    }
  }
  unstarted_.resize(keep);
  startScanFrom_ = keep;
}

void Engine::RunUpdates() {
  RunFrameHooks(updaters_, &Component::Update);
}

void Engine::RunLateUpdates() {
  RunFrameHooks(lateUpdaters_, &Component::LateUpdate);
}

void Engine::Frame(double realDt) {
  g_current = this;  // the engine that runs a frame is the current one from then on
  inFrame_ = true;
  float unscaled = float(std::min<double>(std::max(realDt, 0.0), time_.maxFrameTime));
  float dt = unscaled * time_.timeScale;
  ++time_.frame;
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = dt;
  time_.time += dt;
  time_.unscaledTime += unscaled;
  trace_->SetClock(time_.frame, time_.unscaledTime);

  RunPhase(Phase::Input, unscaled);

  RunStarts();
  fixedAccumulator_ += dt;
  int steps = 0;
  const double fixed = time_.fixedDeltaTime;
  // Frame times are floats: a step within a thousandth of a step of due is taken, and the
  // rounding left over is dropped, so 10x at 60 fps gives exactly 10 steps every frame.
  const double slack = fixed * 1e-3;
  while (fixedAccumulator_ + slack >= fixed && steps < time_.maxSubsteps) {
    fixedAccumulator_ -= fixed;
    ++steps;
    time_.inFixedStep = true;
    time_.deltaTime = float(fixed);
    RunFrameHooks(fixedUpdaters_, &Component::FixedUpdate);
    RunPhase(Phase::Physics, float(fixed));
    time_.inFixedStep = false;
    time_.deltaTime = dt;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  if (steps == time_.maxSubsteps && fixedAccumulator_ > fixed) fixedAccumulator_ = 0;  // drop the backlog

  RunStarts();
  RunUpdates();
  RunTasks();
  RunRepeats(dt);
  RunTweens();
  RunPhase(Phase::Animation, dt);
  RunLateUpdates();
  RunPhase(Phase::Audio, unscaled);
  RunPhase(Phase::Render, unscaled);
  FlushDestroyed();
  inFrame_ = false;
  if (pendingScene_ >= 0) DoLoadScene(pendingScene_);
}

void Engine::FlushDestroyed() {
  if (!delayed_.empty()) {
    auto due = delayed_;
    delayed_.clear();
    for (auto& d : due) {
      if (!d.obj) continue;
      if (d.at <= time_.time + 1e-9) Destroy(d.obj.Get());
      else delayed_.push_back(d);
    }
  }
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c || !c->object_) continue;
      Object* o = c->object_;
      if (!c->started_ && o->unstartedComponents_) --o->unstartedComponents_;
      StopTasksOf(c);
      if (c->hadRepeats_)
        for (auto& r : repeats_)
          if (r.owner == c) r.dead = true;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->created_) c->OnDestroy();
      StopTasksOf(c);
      if (c->order_ && c->order_ - 1 < components_.size()) components_[c->order_ - 1] = nullptr;
      componentsDirty_ = true;
      auto& list = o->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; }), list.end());
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : objs)
      if (Object* o = ref.Get()) DestroyNow(o);  // children of a destroyed parent read as none
  }
  if (componentsDirty_) CompactComponents();
  repeats_.erase(std::remove_if(repeats_.begin(), repeats_.end(), [](const Repeat& r) { return r.dead; }),
                 repeats_.end());
}

// ---- repeats ----------------------------------------------------------------------------------

RepeatHandle Engine::AddRepeat(Component* owner, float every, std::function<void()> fn, float first) {
  if (!owner || !owner->object_ || !owner->object_->ActiveInHierarchy()) {
    LogWarn("task", "repeat refused: '", owner && owner->object_ ? owner->object_->Name() : std::string("?"),
            "' is inactive");
    return {};
  }
  uint64_t id = nextRepeatId_++;
  owner->hadRepeats_ = true;
  repeats_.push_back({id, owner, every, 0.0, double(std::max(first, 0.0f)), fn});
  if (first <= 0) {
    repeats_.back().next = every;
    if (every <= 0) repeats_.back().dead = true;  // no period: this call is the only one
    fn();
  }
  return RepeatHandle(id);
}

void Engine::CancelRepeat(uint64_t id) {
  for (auto& r : repeats_)
    if (r.id == id) r.dead = true;
}

void Engine::RunRepeats(float dt) {
  if (dt <= 0) return;
  size_t n = repeats_.size();
  for (size_t i = 0; i < n && i < repeats_.size(); ++i) {
    if (repeats_[i].dead) continue;
    Component* owner = repeats_[i].owner;
    if (!owner->object_ || !owner->object_->ActiveInHierarchy() || owner->destroying_) continue;
    repeats_[i].elapsed += dt;
    while (!repeats_[i].dead && repeats_[i].elapsed + 1e-7 >= repeats_[i].next) {
      if (repeats_[i].every > 0) repeats_[i].next += repeats_[i].every;
      else repeats_[i].dead = true;  // a repeat with no period runs once
      auto fn = repeats_[i].fn;
      fn();
      // The call may have destroyed its owner at once (which marks this repeat dead) or hidden it.
      if (repeats_[i].dead || !owner->object_->ActiveInHierarchy()) break;
    }
  }
}

}  // namespace sb
