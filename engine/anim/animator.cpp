// The Animator component: plays a controller's states on its object and the objects below it.
//
// A frame (Tick): advance the current state (and the one fading out), take at most one transition,
// sample the clips into per-channel buffers, blend, write each bound object's pose once, then
// deliver the events passed on the way. Binding and posing live in pose.cpp.
#include <algorithm>
#include <cmath>

#include "engine/anim/binding.h"

namespace sb {

namespace {
// Drives a state machine whose states play clips, with one current layer and at most one fading
// out. Tick is the per-frame path: Advance moves each layer's clock and queues the events it
// passes, TryTransitions may call Enter to replace the current layer, Evaluate poses the objects,
// and DeliverEvents runs last because receivers may change or destroy the animator. Play,
// CrossFade, transitions and the default state all go through Enter. Parameters of every type are
// kept as ints in params_, indexed like the controller's parameter list.
const std::string kNoState;
}  // namespace

// ---- construction and lifecycle -----------------------------------------------------------------

Animator::Animator() = default;
Animator::Animator(ControllerPtr controller) { SetController(std::move(controller)); }
Animator::Animator(const Animator& o) = default;
Animator::~Animator() {
  if (system_.value) AnimationSystem::Unregister(this);
}

void Animator::OnEnable() {
  AnimationSystem::Register(this);
  // The first enable skips this because SetController has already reset; later ones restart from
  // the default state unless keepStateOnDisable is set.
  if (everEnabled_ && !keepStateOnDisable) ResetToDefault();
  everEnabled_ = true;
}

void Animator::OnDisable() { AnimationSystem::Unregister(this); }

void Animator::SetController(ControllerPtr controller) {
  // Setting the same controller again leaves the running state and the parameters untouched.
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
  // The defaults must be in place before Enter, which writes the state's entry values into params_
  // by index.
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
  // Bools and triggers share this path and are stored as 1 or 0; only Int is refused.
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
  // Bypasses ParamIndex and its WarnMissing call, so code can probe for optional parameters.
  return controller_ && controller_->FindParam(name) >= 0;
}

// ---- state queries ------------------------------------------------------------------------------

const std::string& Animator::CurrentState() const {
  // The result is a reference, so the case without a state needs a string that outlives the call.
  if (!controller_ || cur_.state < 0) return kNoState;
  return controller_->StateAt(size_t(cur_.state)).name;
}

static double Normalized(const AnimatorController& c, int state, double time, bool fresh) {
  const auto& st = c.StateAt(size_t(state));
  double len = st.length;
  // A zero-length state has no fraction to report: it is at its start until first advanced, then
  // finished.
  if (len <= 0) return fresh ? 0 : 1;
  // Time is not wrapped, so a 2 second state at time 5 gives 2.5: two passes and half of a third.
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
  // A zero fade makes Enter cut, which also drops any fade in progress.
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
  // An offset of 0.5 in a 2 second state starts at 1 second; negative offsets start at 0. prevTime
  // matches so the skipped part does not count as played.
  next.time = next.prevTime = std::max(0.0f, normalizedTime) * len;
  next.fresh = true;
  // With no current state there is nothing to fade from, so a requested fade becomes a cut.
  if (fade > 0 && cur_.state >= 0) {
    if (fading_) {
      // A fade interrupted: freeze the pose as it is and fade from that.
      srcSnapshot_ = true;
      src_ = {};
      if (Binding* b = binding_.value.get())
        for (auto& ch : b->channels) {
          // A channel not yet written falls back to its rest value; one with neither has no
          // snapshot.
          ch.hasSnap = ch.hasLast || ch.hasDef;
          ch.snap = ch.hasLast ? ch.last : ch.def;
        }
    } else {
      srcSnapshot_ = false;
      // Copied with its clock, before cur_ is replaced, so the outgoing state keeps advancing
      // during the fade.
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
  // Lets DeliverEvents notice that a receiver started a state, even the same one again.
  ++playGen_;
}

void Animator::Advance(Layer& l, double step, std::vector<PendingEvent>& events) {
  const auto& st = controller_->StateAt(size_t(l.state));
  double prev = l.time;
  double next = prev + step * std::max(0.0f, st.speed);
  if (st.clip && !st.clip->events.empty()) {
    double len = st.length;
    for (const AnimEvent& ev : st.clip->events) {
      // An event placed past the end is pulled back to it and so can still fire.
      double e = Clamp(ev.time, 0.0f, float(len));
      double at = e;
      if (st.loop && len > 0) {
        // The first pass of the event at or after `prev`: e + k * len.
        // (k >= 0: an event at the very end belongs to the end of a pass, not to the start.)
        at = e + std::max(0.0, std::ceil((prev - e) / len)) * len;
        // A fresh layer includes its starting point and later steps exclude it, so an event
        // exactly on a frame boundary fires once. With length 1 and a step from 0.9 to 1.1, an
        // event at 0 gets ceil(0.9) = 1 pass, so it is queued at 1, 0.1 into the step.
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
  // Zero length counts as moving from 0 to 1, so an exit time up to 1 is met at once.
  double n1 = len > 0 ? l.time / len : 1;
  double n0 = len > 0 ? l.prevTime / len : 0;
  // An exit time of 2 on a loop means after two passes, and stays reached. Below 1, only the
  // crossing frame counts: for 0.75, moving from 0.7 to 0.8 gives floors of 0 and -1, but the
  // frame after gives 0 and 0.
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
    // Without this test, an any-state transition whose conditions stay true would restart its own
    // target every frame.
    if (t.from == AnimatorController::kAnyState && t.to == cur_.state && !t.canTransitionToSelf)
      return false;
    if (t.hasExitTime && !ExitReached(cur_, t.exitTime)) return false;
    if (!ConditionsHold(t)) return false;
    // Cleared before Enter, so a value the target state sets on entry is not wiped.
    for (auto& cond : t.conditions)  // triggers are used up by the transition they fire
      if (c.Params()[size_t(cond.param)].type == AnimParamType::Trigger) params_[size_t(cond.param)] = 0;
    Enter(t.to, t.offset, t.duration);
    return true;
  };
  // Any-state transitions are tried before the state's own, and the first that fits ends the
  // search.
  for (int i : c.AnyStateTransitions())
    if (attempt(i)) return true;
  for (int i : c.TransitionsFrom(cur_.state))
    if (attempt(i)) return true;
  return false;
}

void Animator::Tick(float dt) {
  if (!controller_ || cur_.state < 0 || !GetObject() || Obj().IsDestroying()) return;
  // A negative speed holds the animation still rather than rewinding it.
  double step = std::max(0.0, double(dt) * double(speed));
  std::vector<PendingEvent> events;
  Advance(cur_, step, events);
  if (fading_) {
    if (!srcSnapshot_ && src_.state >= 0) Advance(src_, step, events);
    // The fade follows the animator's speed but not the state's: 0.1 seconds at speed 2 adds 0.2.
    fadeElapsed_ += float(step);
  }
  TryTransitions();
  // Read after TryTransitions, so a fade begun in this frame starts at weight 0 and a cut at 1.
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
  // Taken after this frame's transition, so events queued by the state just left are still
  // delivered.
  const uint32_t gen = playGen_;
  std::vector<Ref<Component>> receivers;
  for (auto& pe : events) {
    Object* obj = GetObject();
    receivers.clear();
    // Receivers are gathered before any is called, because a callback may add or remove
    // components.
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

}  // namespace sb
