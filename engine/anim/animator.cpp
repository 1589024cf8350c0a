// The Animator component: plays a controller's states on its object and the objects below it.
//
// A frame (Tick): advance the current state (and the one fading out), take at most one transition,
// sample the clips into per-channel buffers, blend, write each bound object's pose once, then
// deliver the events passed on the way. Bindings are made lazily per state clip and kept in
// `Binding`: one Target per bound object, one Channel per (object, property).
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/anim.h"
#include "engine/anim/sample.h"

namespace sb {

struct Animator::Binding {
  struct Target {
    ObjRef ref;
    Object* obj = nullptr;
    int pos = -1, rot = -1, scl = -1;  // transform channels of this object
  };
  struct Channel {
    int target = 0;
    CurveProperty prop = CurveProperty::LocalPosition;
    Vec4 def;  // rest value (transforms and Active), taken when first bound
    bool hasDef = false;
    Vec4 last;  // last value written
    bool hasLast = false;
    Vec4 snap;  // frozen pose a fade starts from when it interrupts another fade
    bool hasSnap = false;
    Vec4 applied;  // last value handed to a property setter
    bool hasApplied = false;
    bool warned = false;
  };
  struct ClipBind {
    bool built = false;
    std::vector<int> curveChannel;  // per curve of the state's clip; -1: unbound or bad
    std::vector<uint32_t> cursor;   // per curve: key pair last sampled
  };
  struct Rest {
    ObjRef ref;
    CurveProperty prop;
    Vec4 def;
  };

  std::vector<Target> targets;
  std::vector<Channel> channels;
  std::vector<int> others;  // channels that are not transforms
  std::vector<ClipBind> clips;  // one per controller state
  std::unordered_map<const Object*, int> targetOf;
  bool unresolved = false;
  size_t structure = 0;  // objects below the animator when a curve failed to bind
  std::vector<Rest> rests;  // rest values carried over from the previous binding

  // per-frame scratch
  std::vector<Vec4> a, b;
  std::vector<uint8_t> hasA, hasB, written;
};

namespace {

bool IsTransform(CurveProperty p) {
  return p == CurveProperty::LocalPosition || p == CurveProperty::LocalRotation ||
         p == CurveProperty::LocalScale;
}

size_t CountBelow(const Object* o) {
  size_t n = o->ChildCount();
  for (const Object* c : o->Children()) n += CountBelow(c);
  return n;
}

// A curve path resolved below `root`: "" is root itself, "a/b" goes child by child; a path that
// does not resolve that way is tried by its last name anywhere below (bones of any model).
Object* Resolve(Object* root, const std::string& path) {
  if (path.empty()) return root;
  if (Object* o = root->Find(path)) return o;
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string::npos ? std::string_view(path)
                                                     : std::string_view(path).substr(slash + 1);
  if (name.empty()) return nullptr;
  if (Object* o = root->FindDeep(name)) return o;
  return name == root->Name() ? root : nullptr;
}

Vec4 ReadRest(const Object* o, CurveProperty p) {
  switch (p) {
    case CurveProperty::LocalPosition: { Vec3 v = o->LocalPosition(); return {v.x, v.y, v.z, 0}; }
    case CurveProperty::LocalRotation: { Quat q = o->LocalRotation(); return {q.x, q.y, q.z, q.w}; }
    case CurveProperty::LocalScale: { Vec3 v = o->LocalScale(); return {v.x, v.y, v.z, 0}; }
    case CurveProperty::Active: return {o->ActiveSelf() ? 1.0f : 0.0f, 0, 0, 0};
    default: return {};
  }
}

const char* PropName(CurveProperty p) {
  switch (p) {
    case CurveProperty::LocalPosition: return "LocalPosition";
    case CurveProperty::LocalRotation: return "LocalRotation";
    case CurveProperty::LocalScale: return "LocalScale";
    case CurveProperty::Active: return "Active";
    case CurveProperty::Color: return "Color";
    case CurveProperty::Alpha: return "Alpha";
    case CurveProperty::Fill: return "Fill";
  }
  return "?";
}

bool CurveUsable(const Curve& c) {
  if (c.times.empty() || c.times.size() != c.values.size()) return false;
  for (float t : c.times)
    if (!std::isfinite(t)) return false;
  for (const Vec4& v : c.values)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.w)) return false;
  return std::is_sorted(c.times.begin(), c.times.end());
}

double LocalTime(const AnimatorController::State& st, double time) {
  double len = st.length;
  if (len <= 0) return 0;
  if (st.loop) return std::fmod(std::max(0.0, time), len);
  return std::min(time, len);
}

const std::string kNoState;

}  // namespace

// ---- construction and lifecycle -----------------------------------------------------------------

Animator::Animator() = default;
Animator::Animator(ControllerPtr controller) { SetController(std::move(controller)); }
Animator::Animator(const Animator& o) = default;
Animator::~Animator() {
  if (registered_.value) AnimationSystem::Unregister(this);
}

void Animator::OnEnable() {
  AnimationSystem::Register(this);
  if (everEnabled_ && !keepStateOnDisable) ResetToDefault();
  everEnabled_ = true;
}

void Animator::OnDisable() { AnimationSystem::Unregister(this); }

void Animator::SetController(ControllerPtr controller) {
  if (controller == controller_) return;
  controller_ = std::move(controller);
  if (binding_.value) binding_.value->clips.clear();  // same objects, new clips
  ResetToDefault();
}

void Animator::ResetToDefault() {
  params_.clear();
  fading_ = false;
  srcSnapshot_ = false;
  src_ = {};
  cur_ = {};
  if (!controller_) return;
  for (auto& p : controller_->Params()) params_.push_back(p.defaultValue);
  if (controller_->DefaultState() >= 0) Enter(controller_->DefaultState(), 0, 0);
  cutPending_ = true;
}

// ---- parameters ---------------------------------------------------------------------------------

int Animator::ParamIndex(std::string_view name) const {
  if (!controller_) return -1;
  int p = controller_->FindParam(name);
  if (p < 0) controller_->WarnMissing("parameter", name);
  return p;
}

void Animator::SetBool(std::string_view name, bool value) {
  int p = ParamIndex(name);
  if (p < 0) return;
  if (controller_->Params()[size_t(p)].type == AnimParamType::Int) {
    controller_->WarnMissing("bool or trigger parameter", name);
    return;
  }
  params_[size_t(p)] = value ? 1 : 0;
}

void Animator::SetInt(std::string_view name, int value) {
  int p = ParamIndex(name);
  if (p < 0) return;
  if (controller_->Params()[size_t(p)].type != AnimParamType::Int) {
    controller_->WarnMissing("int parameter", name);
    return;
  }
  params_[size_t(p)] = value;
}

void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

bool Animator::GetBool(std::string_view name) const {
  int p = ParamIndex(name);
  return p >= 0 && params_[size_t(p)] != 0;
}

int Animator::GetInt(std::string_view name) const {
  int p = ParamIndex(name);
  return p >= 0 ? params_[size_t(p)] : 0;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParam(name) >= 0;
}

// ---- state queries ------------------------------------------------------------------------------

const std::string& Animator::CurrentState() const {
  if (!controller_ || cur_.state < 0) return kNoState;
  return controller_->StateAt(size_t(cur_.state)).name;
}

static double Normalized(const AnimatorController& c, int state, double time, bool fresh) {
  const auto& st = c.StateAt(size_t(state));
  double len = st.length;
  if (len <= 0) return fresh ? 0 : 1;
  return time / len;
}

float Animator::NormalizedTime() const {
  if (!controller_ || cur_.state < 0) return 0;
  return float(Normalized(*controller_, cur_.state, cur_.time, cur_.fresh));
}

float Animator::TransitionWeight() const {
  if (!fading_ || fadeDuration_ <= 0) return 1;
  return Clamp01(fadeElapsed_ / fadeDuration_);
}

// ---- playback -----------------------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) {
  CrossFade(state, 0, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, float normalizedTime) {
  if (!controller_) {
    LogWarn("anim", "Play('", state, "') on an animator without a controller");
    return;
  }
  int s = controller_->FindState(state);
  if (s < 0) {
    controller_->WarnMissing("state", state);
    return;
  }
  Enter(s, normalizedTime, seconds);
}

void Animator::Enter(int state, float normalizedTime, float fade) {
  const auto& st = controller_->StateAt(size_t(state));
  double len = st.length;
  Layer next;
  next.state = state;
  next.time = next.prevTime = std::max(0.0f, normalizedTime) * len;
  next.fresh = true;
  if (fade > 0 && cur_.state >= 0) {
    if (fading_) {
      // A fade interrupted: freeze the pose as it is and fade from that.
      srcSnapshot_ = true;
      src_ = {};
      if (Binding* b = binding_.value.get())
        for (auto& ch : b->channels) {
          ch.hasSnap = ch.hasLast || ch.hasDef;
          ch.snap = ch.hasLast ? ch.last : ch.def;
        }
    } else {
      srcSnapshot_ = false;
      src_ = cur_;
    }
    fading_ = true;
    fadeDuration_ = fade;
    fadeElapsed_ = 0;
  } else {
    fading_ = false;
    srcSnapshot_ = false;
    src_ = {};
    cutPending_ = true;
  }
  cur_ = next;
  for (auto& e : st.onEntry) params_[size_t(e.param)] = e.value;
  ++playGen_;
}

void Animator::Advance(Layer& l, double step, std::vector<PendingEvent>& events) {
  const auto& st = controller_->StateAt(size_t(l.state));
  double prev = l.time;
  double next = prev + step * std::max(0.0f, st.speed);
  if (st.clip && !st.clip->events.empty()) {
    double len = st.length;
    for (const AnimEvent& ev : st.clip->events) {
      double e = Clamp(ev.time, 0.0f, float(len));
      double at = e;
      if (st.loop && len > 0) {
        // The first pass of the event at or after `prev`: e + k * len.
        // (k >= 0: an event at the very end belongs to the end of a pass, not to the start.)
        at = e + std::max(0.0, std::ceil((prev - e) / len)) * len;
        if (l.fresh ? at < prev : at <= prev) at += len;
      } else if (l.fresh ? e < prev : e <= prev) {
        continue;
      }
      if (at <= next) events.push_back({st.clip, &ev, at - prev});
    }
  }
  l.prevTime = prev;
  l.time = next;
  l.fresh = false;
}

bool Animator::ExitReached(const Layer& l, float exitTime) const {
  const auto& st = controller_->StateAt(size_t(l.state));
  double len = st.length;
  double n1 = len > 0 ? l.time / len : 1;
  double n0 = len > 0 ? l.prevTime / len : 0;
  if (!st.loop || exitTime >= 1) return n1 >= exitTime;
  // Looping: each pass crosses the exit point once.
  return std::floor(n1 - exitTime) > std::floor(n0 - exitTime);
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  for (auto& c : t.conditions) {
    int v = params_[size_t(c.param)];
    bool ok = false;
    switch (c.mode) {
      case AnimCondition::True: ok = v != 0; break;
      case AnimCondition::False: ok = v == 0; break;
      case AnimCondition::Equals: ok = v == c.value; break;
      case AnimCondition::NotEquals: ok = v != c.value; break;
      case AnimCondition::Greater: ok = v > c.value; break;
      case AnimCondition::Less: ok = v < c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  const AnimatorController& c = *controller_;
  auto attempt = [&](int index) {
    const auto& t = c.Transitions()[size_t(index)];
    if (t.from == AnimatorController::kAnyState && t.to == cur_.state && !t.canTransitionToSelf)
      return false;
    if (t.hasExitTime && !ExitReached(cur_, t.exitTime)) return false;
    if (!ConditionsHold(t)) return false;
    for (auto& cond : t.conditions)  // triggers are used up by the transition they fire
      if (c.Params()[size_t(cond.param)].type == AnimParamType::Trigger) params_[size_t(cond.param)] = 0;
    Enter(t.to, t.offset, t.duration);
    return true;
  };
  for (int i : c.AnyStateTransitions())
    if (attempt(i)) return true;
  for (int i : c.TransitionsFrom(cur_.state))
    if (attempt(i)) return true;
  return false;
}

void Animator::Tick(float dt) {
  if (!controller_ || cur_.state < 0 || !GetObject() || Obj().IsDestroying()) return;
  double step = std::max(0.0, double(dt) * double(speed));
  std::vector<PendingEvent> events;
  Advance(cur_, step, events);
  if (fading_) {
    if (!srcSnapshot_ && src_.state >= 0) Advance(src_, step, events);
    fadeElapsed_ += float(step);
  }
  TryTransitions();
  float weight = TransitionWeight();
  Evaluate(weight);
  cutPending_ = false;
  if (fading_ && weight >= 1) {
    fading_ = false;
    srcSnapshot_ = false;
    src_ = {};
  }
  if (events.size() > 1)
    std::stable_sort(events.begin(), events.end(),
                     [](const PendingEvent& x, const PendingEvent& y) {
                       // At a wrap the end of one pass comes before the start of the next.
                       if (x.at != y.at) return x.at < y.at;
                       return x.event->time > y.event->time;
                     });
  if (!events.empty()) DeliverEvents(events);
}

void Animator::DeliverEvents(std::vector<PendingEvent>& events) {
  Ref<Animator> self(this);
  const uint32_t gen = playGen_;
  std::vector<Ref<Component>> receivers;
  for (auto& pe : events) {
    Object* obj = GetObject();
    receivers.clear();
    for (auto& comp : obj->Components())
      if (dynamic_cast<AnimEventReceiver*>(comp.get())) receivers.emplace_back(comp.get());
    for (auto& r : receivers) {
      Component* comp = r.Get();
      if (!comp || comp->IsDestroying() || !comp->Enabled()) continue;
      dynamic_cast<AnimEventReceiver*>(comp)->OnAnimEvent(*pe.event);
    }
    // A receiver may have redirected, stopped or destroyed this animator: the rest is stale.
    if (!self || playGen_ != gen || !ActiveAndEnabled() || IsDestroying() || Obj().IsDestroying()) break;
  }
}

// ---- binding ------------------------------------------------------------------------------------

void Animator::Rebind() { rebindPending_.value = true; }

void Animator::DoRebind() {
  rebindPending_.value = false;
  if (!binding_.value) return;
  // Keep the rest values of objects that stay bound, so a rebind mid-animation does not take
  // an animated pose for the rest pose.
  Binding& old = *binding_.value;
  auto fresh = std::make_unique<Binding>();
  auto known = [&](const Object* o, CurveProperty p) {
    for (auto& r : fresh->rests)
      if (r.prop == p && r.ref.Get() == o) return true;
    return false;
  };
  for (auto& ch : old.channels) {
    Object* o = old.targets[size_t(ch.target)].ref.Get();
    if (ch.hasDef && o) fresh->rests.push_back({o, ch.prop, ch.def});
  }
  for (auto& r : old.rests)  // objects bound before but not in the last binding
    if (Object* o = r.ref.Get(); o && !known(o, r.prop)) fresh->rests.push_back(r);
  binding_.value = std::move(fresh);
  bindCount_.value++;
}

int Animator::BindCount() const { return bindCount_.value; }

size_t Animator::BoundObjectCount() const {
  return binding_.value ? binding_.value->targets.size() : 0;
}

Animator::Binding& Animator::Bound() {
  if (!binding_.value) {
    binding_.value = std::make_unique<Binding>();
    bindCount_.value++;
  } else {
    Binding& b = *binding_.value;
    bool stale = false;
    for (auto& t : b.targets)  // gone, or on its way out (a model being replaced)
      if (t.ref.Get() != t.obj || t.obj->IsDestroying()) { stale = true; break; }
    if (!stale && b.unresolved && CountBelow(GetObject()) != b.structure) stale = true;
    if (stale || rebindPending_.value) DoRebind();
  }
  Binding& b = *binding_.value;
  if (b.clips.size() != controller_->StateCount()) {
    b.clips.clear();
    b.clips.resize(controller_->StateCount());
  }
  return b;
}

static Animator::Binding::ClipBind& BindClip(Animator::Binding& b, Object* root,
                                             const AnimatorController::State& st, size_t index) {
  using Binding = Animator::Binding;
  Binding::ClipBind& cb = b.clips[index];
  if (cb.built) return cb;
  cb.built = true;
  if (!st.clip) return cb;
  cb.curveChannel.assign(st.clip->curves.size(), -1);
  cb.cursor.assign(st.clip->curves.size(), 0);
  for (size_t i = 0; i < st.clip->curves.size(); ++i) {
    const Curve& cv = st.clip->curves[i];
    if (!CurveUsable(cv)) continue;
    Object* obj = Resolve(root, cv.path);
    if (!obj) {
      if (!b.unresolved) {
        b.unresolved = true;
        b.structure = CountBelow(root);
      }
      continue;
    }
    int ti;
    auto it = b.targetOf.find(obj);
    if (it != b.targetOf.end()) {
      ti = it->second;
    } else {
      ti = int(b.targets.size());
      Binding::Target t;
      t.ref = obj;
      t.obj = obj;
      b.targets.push_back(t);
      b.targetOf.emplace(obj, ti);
    }
    Binding::Target& t = b.targets[size_t(ti)];
    int* slot = nullptr;
    if (cv.property == CurveProperty::LocalPosition) slot = &t.pos;
    else if (cv.property == CurveProperty::LocalRotation) slot = &t.rot;
    else if (cv.property == CurveProperty::LocalScale) slot = &t.scl;
    int ch = -1;
    if (slot && *slot >= 0) ch = *slot;
    if (!slot)
      for (int o : b.others)
        if (b.channels[size_t(o)].target == ti && b.channels[size_t(o)].prop == cv.property) ch = o;
    if (ch < 0) {
      ch = int(b.channels.size());
      Binding::Channel c;
      c.target = ti;
      c.prop = cv.property;
      if (IsTransform(cv.property) || cv.property == CurveProperty::Active) {
        c.hasDef = true;
        c.def = ReadRest(obj, cv.property);
        for (auto& r : b.rests)
          if (r.prop == cv.property && r.ref.Get() == obj) c.def = r.def;
      }
      b.channels.push_back(c);
      if (slot) *slot = ch;
      else b.others.push_back(ch);
    }
    cb.curveChannel[i] = ch;
  }
  return cb;
}

static void SampleInto(const AnimatorController::State& st, Animator::Binding::ClipBind& cb,
                       double time, std::vector<Vec4>& out, std::vector<uint8_t>& has) {
  if (!st.clip) return;
  float t = float(LocalTime(st, time));
  const auto& curves = st.clip->curves;
  for (size_t i = 0; i < curves.size(); ++i) {
    int ch = cb.curveChannel[i];
    if (ch < 0) continue;
    out[size_t(ch)] = SampleCurve(curves[i], t, &cb.cursor[i]);
    has[size_t(ch)] = 1;
  }
}

void Animator::Evaluate(float weight) {
  Binding& b = Bound();
  Object* root = GetObject();
  const AnimatorController& c = *controller_;
  const auto& curSt = c.StateAt(size_t(cur_.state));
  auto& curBind = BindClip(b, root, curSt, size_t(cur_.state));
  const bool fromState = fading_ && !srcSnapshot_ && src_.state >= 0;
  const AnimatorController::State* srcSt = fromState ? &c.StateAt(size_t(src_.state)) : nullptr;
  Binding::ClipBind* srcBind = fromState ? &BindClip(b, root, *srcSt, size_t(src_.state)) : nullptr;

  const size_t n = b.channels.size();
  b.a.resize(n);
  b.b.resize(n);
  b.hasA.assign(n, 0);
  b.hasB.assign(n, 0);
  b.written.assign(n, 0);
  if (fading_) {
    if (srcSnapshot_) {
      for (size_t i = 0; i < n; ++i)
        if (b.channels[i].hasSnap) { b.a[i] = b.channels[i].snap; b.hasA[i] = 1; }
    } else if (srcSt) {
      SampleInto(*srcSt, *srcBind, src_.time, b.a, b.hasA);
    }
  }
  SampleInto(curSt, curBind, cur_.time, b.b, b.hasB);

  for (size_t i = 0; i < n; ++i) {
    Binding::Channel& ch = b.channels[i];
    const bool ha = b.hasA[i], hb = b.hasB[i];
    const bool rests = ch.hasDef && IsTransform(ch.prop);
    Vec4 out;
    if (!fading_) {
      if (hb) out = b.b[i];
      else if (cutPending_ && rests && ch.hasLast) out = ch.def;  // left alone by the new state
      else continue;
    } else {
      if (!ha && !hb) continue;
      Vec4 va = ha ? b.a[i] : (rests ? ch.def : b.b[i]);
      Vec4 vb = hb ? b.b[i] : (rests ? ch.def : b.a[i]);
      out = BlendValue(ch.prop, va, vb, weight);
    }
    ch.last = out;
    ch.hasLast = true;
    b.written[i] = 1;
  }

  // Transforms: one pose write per object.
  for (auto& t : b.targets) {
    bool wp = t.pos >= 0 && b.written[size_t(t.pos)];
    bool wr = t.rot >= 0 && b.written[size_t(t.rot)];
    bool ws = t.scl >= 0 && b.written[size_t(t.scl)];
    if (!wp && !wr && !ws) continue;
    Object* o = t.obj;
    Vec3 p = o->LocalPosition();
    Quat q = o->LocalRotation();
    Vec3 s = o->LocalScale();
    Vec3 np = wp ? ToVec3(b.channels[size_t(t.pos)].last) : p;
    Quat nq = wr ? ToQuat(b.channels[size_t(t.rot)].last) : q;
    Vec3 ns = ws ? ToVec3(b.channels[size_t(t.scl)].last) : s;
    if (np == p && nq == q && ns == s) continue;
    o->SetLocalPose(np, nq, ns);
  }

  // Other properties; Active last, since showing or hiding runs other components' callbacks.
  for (int pass = 0; pass < 2; ++pass)
    for (int idx : b.others) {
      Binding::Channel& ch = b.channels[size_t(idx)];
      if (!b.written[size_t(idx)]) continue;
      if ((ch.prop == CurveProperty::Active) != (pass == 1)) continue;
      Object* o = b.targets[size_t(ch.target)].obj;
      const Vec4 v = ch.last;
      if (ch.prop == CurveProperty::Active) {
        bool on = v.x >= 0.5f;
        if (o->ActiveSelf() != on) o->SetActive(on);
        continue;
      }
      if (ch.hasApplied && ch.applied == v) continue;
      ch.applied = v;
      ch.hasApplied = true;
      bool ok = false;
      if (ch.prop == CurveProperty::Color) ok = AnimProperties::ApplyColor(o, Color(v.x, v.y, v.z, v.w));
      else if (ch.prop == CurveProperty::Alpha) ok = AnimProperties::ApplyAlpha(o, v.x);
      else if (ch.prop == CurveProperty::Fill) ok = AnimProperties::ApplyFill(o, v.x);
      if (!ok && !ch.warned) {
        ch.warned = true;
        LogWarn("anim", "object '", o->Name(), "' cannot take animated ", PropName(ch.prop));
      }
    }
}

}  // namespace sb
