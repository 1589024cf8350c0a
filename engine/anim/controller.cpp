// Animator controllers and their builder: names resolve to indices once, at Build(), so animators
// never look anything up by name while they play.
#include <algorithm>
#include <cmath>

#include "engine/anim/anim.h"

namespace sb {

// Scans in declaration order and returns the index, or -1 when no name matches. Build() calls it
// on the controller it is still filling, so there it sees just the states accepted so far.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

// The index returned here is what Build() stores in conditions and entry actions, so the order of
// params_ must not change once those exist.
int AnimatorController::FindParam(std::string_view name) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return int(i);
  return -1;
}

// Reports each missing name once per controller, not once per call: "kind:name" is the key, so a
// parameter and a state of the same name still get a warning each. The list sits on the
// controller, so animators sharing it share the warnings too.
void AnimatorController::WarnMissing(std::string_view kind, std::string_view name) const {
  std::string key = std::string(kind) + ":" + std::string(name);
  for (auto& w : warned_)
    if (w == key) return;
  warned_.push_back(std::move(key));
  LogWarn("anim", "controller '", name_, "' has no ", kind, " '", name, "'");
}

// ---- builder ------------------------------------------------------------------------------------

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : name_(std::move(name)) {}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
  // Every parameter type keeps its default in the same integer slot, so a bool goes in as 1 or 0.
  params_.push_back({std::move(name), AnimParamType::Bool, defaultValue ? 1 : 0});
  return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int defaultValue) {
  params_.push_back({std::move(name), AnimParamType::Int, defaultValue});
  return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
  params_.push_back({std::move(name), AnimParamType::Trigger, 0});
  return *this;
}

// The returned spec holds the builder and an index, not a reference to the record, so it stays
// usable when a later State() call makes the vector reallocate. It must not outlive the builder.
AnimatorControllerBuilder::StateSpec AnimatorControllerBuilder::State(std::string name, ClipPtr clip) {
  states_.push_back({std::move(name), std::move(clip)});
  return StateSpec(this, states_.size() - 1);
}

// Each clip's own name becomes its state's name and null entries are skipped. Clips sharing a name
// are all recorded here; Build() keeps the first.
AnimatorControllerBuilder& AnimatorControllerBuilder::StatesFromClips(const std::vector<ClipPtr>& clips) {
  for (auto& c : clips)
    if (c) State(c->name, c);
  return *this;
}

// Only the names are recorded. Build() looks them up after all states are in, so a transition may
// be declared before the states it joins.
AnimatorControllerBuilder::TransitionSpec AnimatorControllerBuilder::Transition(std::string from,
                                                                               std::string to) {
  TransRec t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return TransitionSpec(this, transitions_.size() - 1);
}

AnimatorControllerBuilder::TransitionSpec AnimatorControllerBuilder::AnyTransition(std::string to) {
  TransRec t;
  // With this flag set, Build() uses kAnyState and never looks at the empty `from` name.
  t.any = true;
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return TransitionSpec(this, transitions_.size() - 1);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string name) {
  default_ = std::move(name);
  return *this;
}

using StateSpec = AnimatorControllerBuilder::StateSpec;
using TransitionSpec = AnimatorControllerBuilder::TransitionSpec;

StateSpec& StateSpec::Speed(float s) { b_->states_[i_].speed = s; return *this; }
// Stored as 1 or 0 because the record has a third case: a negative value means the flag was not
// set, and Build() then takes it from the clip.
StateSpec& StateSpec::Loop(bool on) { b_->states_[i_].loop = on ? 1 : 0; return *this; }
StateSpec& StateSpec::SetsBool(std::string param, bool value) {
  b_->states_[i_].onEntry.emplace_back(std::move(param), value ? 1 : 0);
  return *this;
}
StateSpec& StateSpec::SetsInt(std::string param, int value) {
  b_->states_[i_].onEntry.emplace_back(std::move(param), value);
  return *this;
}
StateSpec& StateSpec::SetsTrigger(std::string param) {
  b_->states_[i_].onEntry.emplace_back(std::move(param), 1);
  return *this;
}

// The last field marks the condition as trigger-only, so Build() refuses it on a Bool parameter
// even though the mode True would fit.
TransitionSpec& TransitionSpec::WhenTrigger(std::string param) {
  b_->transitions_[i_].conds.push_back({std::move(param), AnimCondition::True, 0, true});
  return *this;
}
// The comparison value is unused by True and False. On a Trigger parameter, `true` passes the
// checks in Build() while `false` gets the transition dropped.
TransitionSpec& TransitionSpec::WhenBool(std::string param, bool value) {
  b_->transitions_[i_].conds.push_back(
      {std::move(param), value ? AnimCondition::True : AnimCondition::False, 0, false});
  return *this;
}
TransitionSpec& TransitionSpec::WhenInt(std::string param, AnimCondition mode, int value) {
  b_->transitions_[i_].conds.push_back({std::move(param), mode, value, false});
  return *this;
}
TransitionSpec& TransitionSpec::ExitTime(float normalized) {
  b_->transitions_[i_].hasExitTime = true;
  // Bounded below only: -0.5 becomes 0, while 2.5 is kept. NaN also becomes 0, because std::max
  // returns its first argument when the comparison fails.
  b_->transitions_[i_].exitTime = std::max(0.0f, normalized);
  return *this;
}
TransitionSpec& TransitionSpec::Fade(float seconds) {
  b_->transitions_[i_].duration = std::max(0.0f, seconds);
  return *this;
}
TransitionSpec& TransitionSpec::Offset(float normalized) {
  b_->transitions_[i_].offset = Clamp01(normalized);
  return *this;
}
TransitionSpec& TransitionSpec::ToSelf(bool on) {
  b_->transitions_[i_].toSelf = on;
  return *this;
}

// Bool takes True or False, Trigger takes True alone, and Int takes every mode except those two.
// An enum value outside the three types fits nothing.
static bool ConditionFits(AnimParamType type, AnimCondition mode) {
  switch (type) {
    case AnimParamType::Bool: return mode == AnimCondition::True || mode == AnimCondition::False;
    case AnimParamType::Trigger: return mode == AnimCondition::True;
    case AnimParamType::Int: return mode != AnimCondition::True && mode != AnimCondition::False;
  }
  return false;
}

// The order matters: parameters first, then states, whose entry actions need parameter indices,
// then the default state and transitions, which need state indices. A bad declaration is logged
// and dropped, so a controller always comes back. The builder is left unchanged, so a further call
// makes a separate controller that shares the same clips.
ControllerPtr AnimatorControllerBuilder::Build() const {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name_;
  const char* tag = "anim";

  for (auto& p : params_) {
    if (c->FindParam(p.name) >= 0) {
      LogWarn(tag, "controller '", name_, "': parameter '", p.name, "' declared twice; first kept");
      continue;
    }
    c->params_.push_back(p);
  }

  for (auto& s : states_) {
    // The duplicate goes with everything set through its StateSpec, and transitions naming it lead
    // to the first state of that name.
    if (c->FindState(s.name) >= 0) {
      LogWarn(tag, "controller '", name_, "': state '", s.name, "' declared twice; first kept");
      continue;
    }
    AnimatorController::State st;
    st.name = s.name;
    st.clip = s.clip;
    st.speed = s.speed;
    // An explicit Loop() wins over the clip: Loop(false) on a looping clip gives false. Unset and
    // without a clip, the state does not loop.
    st.loop = s.loop >= 0 ? s.loop == 1 : (s.clip && s.clip->loop);
    for (auto& [param, value] : s.onEntry) {
      int p = c->FindParam(param);
      if (p < 0) {
        LogWarn(tag, "controller '", name_, "': state '", s.name, "' sets unknown parameter '", param, "'");
        continue;
      }
      st.onEntry.push_back({p, value});
    }
    if (s.clip) {
      // NaN, infinite and negative lengths all become 0, which sends them through the fallback
      // below.
      st.length = std::isfinite(s.clip->length) ? std::max(0.0f, s.clip->length) : 0.0f;
      // The fallback takes the latest finite key or event: keys at 0, 0.5 and 1.2 with an event at
      // 1.5 give 1.5. If nothing lies above 0 the length stays 0, and posing then samples the
      // state at time 0.
      if (st.length <= 0) {
        for (auto& cv : s.clip->curves)
          for (float t : cv.times)
            if (std::isfinite(t)) st.length = std::max(st.length, t);
        for (auto& e : s.clip->events)
          if (std::isfinite(e.time)) st.length = std::max(st.length, e.time);
        if (st.length > 0)
          LogWarn(tag, "clip '", s.clip->name, "' has no length; using its last key, ", st.length, " s");
      }
      // This pass only warns; the curve stays in the clip, and the skipping happens when the clip
      // is bound. Equal neighbouring times count as ascending.
      for (auto& cv : s.clip->curves) {
        bool ascending = std::is_sorted(cv.times.begin(), cv.times.end());
        bool finite = std::all_of(cv.times.begin(), cv.times.end(), [](float t) { return std::isfinite(t); });
        if (cv.times.size() != cv.values.size() || !ascending || !finite)
          LogWarn(tag, "clip '", s.clip->name, "': curve '", cv.path,
                  "' has mismatched, unordered or non-finite keys and will be skipped");
      }
    }
    c->states_.push_back(std::move(st));
  }

  if (!c->states_.empty()) {
    // The first declared state is the fallback, both when no default was named and when the named
    // one is unknown.
    c->defaultState_ = 0;
    if (!default_.empty()) {
      int d = c->FindState(default_);
      if (d >= 0) c->defaultState_ = d;
      else LogWarn(tag, "controller '", name_, "': default state '", default_, "' not found");
    }
  }

  // Sized to the final state count, so a state without outgoing transitions has an empty list and
  // can be indexed like the others.
  c->fromState_.assign(c->states_.size(), {});
  for (auto& t : transitions_) {
    AnimatorController::Transition tr;
    tr.from = AnimatorController::kAnyState;
    if (!t.any) {
      tr.from = c->FindState(t.from);
      if (tr.from < 0) {
        LogWarn(tag, "controller '", name_, "': transition from unknown state '", t.from, "' dropped");
        continue;
      }
    }
    tr.to = c->FindState(t.to);
    if (tr.to < 0) {
      LogWarn(tag, "controller '", name_, "': transition to unknown state '", t.to, "' dropped");
      continue;
    }
    // One bad condition drops the whole transition; keeping it without that condition would let it
    // fire more readily than declared.
    bool ok = true;
    for (auto& cond : t.conds) {
      int p = c->FindParam(cond.param);
      // The p < 0 test must stay first, since the other two index params_ with p.
      if (p < 0 || !ConditionFits(c->params_[size_t(p)].type, cond.mode) ||
          (cond.trigger && c->params_[size_t(p)].type != AnimParamType::Trigger)) {
        LogWarn(tag, "controller '", name_, "': transition to '", t.to, "' has a bad condition on '",
                cond.param, "'; dropped");
        ok = false;
        break;
      }
      tr.conditions.push_back({p, cond.mode, cond.value});
    }
    if (!ok) continue;
    tr.hasExitTime = t.hasExitTime;
    tr.exitTime = t.exitTime;
    if (!tr.hasExitTime && tr.conditions.empty()) {
      // Would fire every frame; the only sensible reading is "when the state ends".
      LogWarn(tag, "controller '", name_, "': transition to '", t.to,
              "' has no condition and no exit time; using exit time 1");
      tr.hasExitTime = true;
      tr.exitTime = 1;
    }
    tr.duration = t.duration;
    tr.offset = t.offset;
    tr.canTransitionToSelf = t.toSelf;
    // Taken just before the push, so it is the slot `tr` is about to fill. Dropped transitions
    // leave no gap: if the second of three is dropped, the third gets index 1. Both lists keep
    // declaration order.
    int index = int(c->transitions_.size());
    if (tr.from == AnimatorController::kAnyState) c->anyState_.push_back(index);
    else c->fromState_[size_t(tr.from)].push_back(index);
    c->transitions_.push_back(std::move(tr));
  }
  return c;
}

// Builds a controller that rests in a clipless "Idle" and has one trigger per shot, with the
// trigger and its state sharing a name. Shot names must differ from each other and from "Idle",
// since Build() keeps only the first state of a name.
ControllerPtr MakeOneShotController(std::string name,
                                    std::vector<std::pair<std::string, ClipPtr>> shots) {
  AnimatorControllerBuilder b(std::move(name));
  b.State("Idle");
  for (auto& [trigger, clip] : shots) {
    b.Trigger(trigger);
    b.State(trigger, clip).Loop(false);
    // ToSelf() lets a trigger restart the shot that is already playing.
    b.AnyTransition(trigger).WhenTrigger(trigger).ToSelf();
  }
  b.DefaultState("Idle");
  return b.Build();
}

}  // namespace sb
