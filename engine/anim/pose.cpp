// Binding and posing: resolving curve paths to objects, sampling the playing states into
// per-channel buffers, blending a cross-fade and writing each bound object once.
#include <algorithm>
#include <cmath>

#include "engine/anim/binding.h"
#include "engine/anim/sample.h"

namespace sb {

namespace {

bool IsTransform(CurveProperty p) {
  return p == CurveProperty::LocalPosition || p == CurveProperty::LocalRotation ||
         p == CurveProperty::LocalScale;
}

// Counts all descendants without `o` itself: two children with three leaves each give 2 + 6 = 8.
// Binding compares this number to notice that the hierarchy changed.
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
  // A path ending in a slash has no last name to search for.
  if (name.empty()) return nullptr;
  if (Object* o = root->FindDeep(name)) return o;
  // The root's own name comes last, so an object found by FindDeep wins over it.
  return name == root->Name() ? root : nullptr;
}

// Packs a property into the Vec4 layout that curves use, with Active as 1 or 0. Properties without
// a rest value here give zeros; BindClip() does not ask for those.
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

// Sampling relies on what is checked here: at least one key, one value per time, ascending times.
// A single non-finite number rejects the whole curve.
bool CurveUsable(const Curve& c) {
  if (c.times.empty() || c.times.size() != c.values.size()) return false;
  for (float t : c.times)
    if (!std::isfinite(t)) return false;
  for (const Vec4& v : c.values)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.w)) return false;
  return std::is_sorted(c.times.begin(), c.times.end());
}

// Maps a state's running time into its clip. With a length of 1 s, time 2.5 gives 0.5 when looping
// and 1 when not; a looping state at exactly 1 is back at 0. The length check also keeps fmod from
// dividing by zero.
double LocalTime(const AnimatorController::State& st, double time) {
  double len = st.length;
  if (len <= 0) return 0;
  if (st.loop) return std::fmod(std::max(0.0, time), len);
  return std::min(time, len);
}

}  // namespace

// ---- binding ------------------------------------------------------------------------------------

void Animator::Rebind() { rebindPending_.value = true; }

// Swaps in an empty binding that carries over only the rest values. Targets, channels and clip
// bindings are filled again by BindClip() as states are evaluated.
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
  // Channel values go in before the older list, so `known` lets them take precedence. Objects that
  // no longer exist are left behind.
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

// Evaluate() starts here, so the raw object pointers it uses later have just been checked. The
// binding is created on first use and replaced when a rebind was requested, a target is gone, or
// an unresolved path may now resolve.
Animator::Binding& Animator::Bound() {
  if (!binding_.value) {
    binding_.value = std::make_unique<Binding>();
    bindCount_.value++;
  } else {
    Binding& b = *binding_.value;
    bool stale = false;
    // The reference is compared first, so `t.obj` is dereferenced only while the object still
    // exists.
    for (auto& t : b.targets)  // gone, or on its way out (a model being replaced)
      if (t.ref.Get() != t.obj || t.obj->IsDestroying()) { stale = true; break; }
    // The hierarchy is walked only while some path is unresolved. If 20 objects were counted then
    // and a model of 5 is attached, 25 != 20 makes the binding stale and the missing paths are
    // tried again.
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

// Binds one state's clip the first time it is needed. Channels are shared by all states: two clips
// moving the same property of the same object get the same channel index, which is what lets a
// fade blend them index by index. It never resizes b.clips, so references to two bindings can be
// held together.
static Animator::Binding::ClipBind& BindClip(Animator::Binding& b, Object* root,
                                             const AnimatorController::State& st, size_t index) {
  using Binding = Animator::Binding;
  Binding::ClipBind& cb = b.clips[index];
  if (cb.built) return cb;
  cb.built = true;
  if (!st.clip) return cb;
  // -1 marks a curve without a channel; unusable and unresolved curves keep it and SampleInto()
  // passes over them.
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
    // Position, rotation and scale each have a slot on the target, so finding their channel needs
    // no search. Other properties have no slot and are looked up in b.others.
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
        // A remembered rest value replaces the one just read, because after a rebind the object
        // may still be holding an animated pose.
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

// Fills only the channels this clip drives and flags them in `has`; the other entries of `out` may
// be left from an earlier frame. If two curves share a channel, the later one wins.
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

// Samples the fade's source into buffer a and the current state into b, merges them per channel
// into `last`, then writes to the objects. The weight runs from the source at 0 to the current
// state at 1.
void Animator::Evaluate(float weight) {
  Binding& b = Bound();
  Object* root = GetObject();
  const AnimatorController& c = *controller_;
  const auto& curSt = c.StateAt(size_t(cur_.state));
  auto& curBind = BindClip(b, root, curSt, size_t(cur_.state));
  const bool fromState = fading_ && !srcSnapshot_ && src_.state >= 0;
  const AnimatorController::State* srcSt = fromState ? &c.StateAt(size_t(src_.state)) : nullptr;
  Binding::ClipBind* srcBind = fromState ? &BindClip(b, root, *srcSt, size_t(src_.state)) : nullptr;

  // Must be read after both BindClip() calls, since they can append channels.
  const size_t n = b.channels.size();
  b.a.resize(n);
  b.b.resize(n);
  b.hasA.assign(n, 0);
  b.hasB.assign(n, 0);
  b.written.assign(n, 0);
  if (fading_) {
    // Here the source is a stored pose, not a playing state, so nothing is sampled for it.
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
    // Active has a rest value too, but is not a transform, so it never falls back to it below.
    const bool rests = ch.hasDef && IsTransform(ch.prop);
    Vec4 out;
    // Without a fade, a channel the state does not animate is left as it is. The exception is a
    // pending cut: a transform written earlier by this animator goes back to rest.
    if (!fading_) {
      if (hb) out = b.b[i];
      else if (cutPending_ && rests && ch.hasLast) out = ch.def;  // left alone by the new state
      else continue;
    } else {
      if (!ha && !hb) continue;
      // A transform missing on one side blends with its rest value: source x = 2, rest 0 and
      // weight 0.25 give 1.5. Other properties borrow the side that exists, so they hold its value
      // through the whole fade.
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
    // SetLocalPose() takes all three parts, so those not animated are passed back with their
    // current values.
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
      // Pass 0 handles everything except Active, pass 1 only Active.
      if ((ch.prop == CurveProperty::Active) != (pass == 1)) continue;
      Object* o = b.targets[size_t(ch.target)].obj;
      const Vec4 v = ch.last;
      if (ch.prop == CurveProperty::Active) {
        bool on = v.x >= 0.5f;
        // Compared with the object itself, not a stored value, so a change made elsewhere is
        // overridden on the next write.
        if (o->ActiveSelf() != on) o->SetActive(on);
        continue;
      }
      // The setter runs only when the animated value changes. The value is recorded before the
      // call, so an object that refuses it is not asked again until a different value arrives.
      if (ch.hasApplied && ch.applied == v) continue;
      ch.applied = v;
      ch.hasApplied = true;
      bool ok = false;
      if (ch.prop == CurveProperty::Color) ok = AnimProperties::ApplyColor(o, Color(v.x, v.y, v.z, v.w));
      else if (ch.prop == CurveProperty::Alpha) ok = AnimProperties::ApplyAlpha(o, v.x);
      else if (ch.prop == CurveProperty::Fill) ok = AnimProperties::ApplyFill(o, v.x);
      // One warning per channel; a rebind makes new channels, which can warn again.
      if (!ok && !ch.warned) {
        ch.warned = true;
        LogWarn("anim", "object '", o->Name(), "' cannot take animated ", PropName(ch.prop));
      }
    }
}

}  // namespace sb
