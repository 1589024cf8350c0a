/*
 * Moves values over time through records the engine owns, while Tween and Sequence are light
 * handles that find their record by id. A factory creates a record with NewTween and fills in how
 * to read the start value and apply progress. RunTweens then advances the live records, calls
 * completions and sweeps out finished ones. Inserting a tween into a sequence moves its record out
 * of the engine's list, and from then on PlaceChildren drives it. Killing only marks a record, so
 * pointers to it hold until the sweep.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween_internal.h"

namespace sb {

float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutBounce: {
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
      if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      constexpr float c4 = (2 * kPi) / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    // The exact ends are returned directly because the power never gets there: 2^-10 would leave
    // about 0.001 at t = 0.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
  }
  return t;
}

// Takes an absolute time on the tween's own clock, delay included, not a step, so a sequence can
// also move a child back. Returns true once the given number of loops has been played.
bool TweenRec::Advance(double newElapsed) {
  elapsed = newElapsed;
  double local = elapsed - delay;
  if (local < 0) return false;
  if (!started) {
    started = true;
    if (onStart) onStart();
  }
  if (isSequence) {
    // The sequence's own timeline; each child is placed at its offset on it.
    double len = std::max(duration, 1e-6f);
    // With a length of 2, 3 loops and local at 6.5, loop is 3, so the sequence is done and is held
    // at the end of loop 2, its last.
    int loop = int(std::floor(local / len));
    bool done = loops >= 0 && loop >= loops;
    if (done) loop = loops - 1;
    double inLoop = done ? len : local - loop * len;
    if (loop != appliedLoop) {
      // Finish the loop that just ended first, so its last callbacks and completions are not
      // skipped by a frame that crosses the loop's end.
      if (appliedLoop >= 0 && loop > appliedLoop) {
        bool prevBackwards = loopType == LoopType::Yoyo && (appliedLoop % 2 == 1);
        PlaceChildren(prevBackwards ? 0.0 : len, prevBackwards);
      }
      // Re-arms callbacks and completions for the new loop. The children's started flags stay set,
      // so each keeps the start value it read the first time.
      for (auto& c : children) c.fired = c.completed = false;
    }
    appliedLoop = loop;
    bool backwards = loopType == LoopType::Yoyo && (loop % 2 == 1);
    PlaceChildren(backwards ? len - inLoop : inLoop, backwards);
    return done;
  }
  // Handled apart because the division below needs a positive duration. The end value is applied
  // and the tween is done, whatever its loop count.
  if (duration <= 0) {
    if (apply) apply(1.0f, 0);
    return true;
  }
  int loop = int(std::floor(local / duration));
  bool done = loops >= 0 && loop >= loops;
  float t;
  if (done) {
    loop = loops - 1;
    t = 1.0f;
  } else {
    t = float((local - loop * double(duration)) / duration);
  }
  float raw = t;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) raw = 1.0f - t;
  appliedLoop = loop;
  // Incremental passes the loop number on, so each play starts where the last one ended: from 0 to
  // 10, loop 2 at t = 0.5 gives 25 in Make.
  if (apply) apply(EaseValue(ease, raw), loopType == LoopType::Incremental ? loop : 0);
  return done;
}

// Places each child for timeline position tl. Callbacks and completions run only while going
// forwards, and the fired and completed flags hold them to once per loop.
void TweenRec::PlaceChildren(double tl, bool backwards) {
  for (size_t i = 0; i < children.size(); ++i) {
    Child& c = children[i];
    if (c.tween) {
      if (c.tween->hasTarget && !c.tween->target) continue;  // its target is gone: it stays put
      if (tl + 1e-9 >= c.at) {
        // A child whose time is over is still advanced, so the cap holds it just past its end.
        // children is indexed again afterwards because a callback may add items and move the
        // array.
        bool ended = c.tween->Advance(std::min<double>(tl - c.at, c.tween->TotalLength() + 1e-4));
        if (ended && !backwards && !children[i].completed) {
          children[i].completed = true;
          if (auto fn = children[i].tween->onComplete) fn();
        }
      } else if (c.tween->started) {
        // The timeline is before this child's start, after a restart or while running backwards,
        // so its clock returns to the end of its delay, local time 0.
        c.tween->Advance(c.tween->delay);
      }
    } else if (!c.fired && !backwards && tl + 1e-9 >= c.at) {
      c.fired = true;
      if (auto fn = c.callback) fn();
    }
  }
}

// ---- engine pass ------------------------------------------------------------------------------

TweenRec* Engine::NewTween(Object* target) {
  auto rec = std::make_unique<TweenRec>();
  rec->id = nextTweenId_++;
  rec->target = target;
  // A destroyed target later reads as null, so this records whether there ever was one; a
  // free-standing tween must not be killed for lacking it.
  rec->hasTarget = target != nullptr;
  TweenRec* raw = rec.get();
  tweens_.push_back(std::move(rec));
  tweenById_[raw->id] = raw;
  return raw;
}

// Gives null once a tween has been swept or taken into a sequence, which turns later calls through
// its handle into no-ops.
TweenRec* Engine::FindTween(uint64_t id) const {
  auto it = tweenById_.find(id);
  return it == tweenById_.end() ? nullptr : it->second;
}

size_t Engine::TweenCount() const { return tweenById_.size(); }

void Engine::KillTweens(Object* target, bool complete) {
  // The size is read again each round because a completion callback may add tweens; those on the
  // same target are killed too. Children of a sequence are not in this list.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenRec* r = tweens_[i].get();
    if (r && !r->killed && r->hasTarget && r->target.Get() == target) {
      if (complete) {
        r->Advance(r->TotalLength() + 1);
        r->killed = true;
        if (r->onComplete) r->onComplete();
      }
      r->killed = true;
    }
  }
}

std::unique_ptr<TweenRec> Engine::TakeTween(uint64_t id) {
  for (auto& u : tweens_)
    if (u && u->id == id && !u->killed) {
      tweenById_.erase(id);
      u->inSequence = true;
      return std::move(u);  // the empty slot is swept at the end of the tween pass
    }
  return nullptr;
}

void Engine::RunTweens() {
  // Tweens created by callbacks during the pass lie beyond n and get their first step in the next
  // pass.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRec* r = tweens_[i].get();
    if (!r || r->killed) continue;
    if (r->hasTarget && !r->target) {
      r->killed = true;
      continue;
    }
    float dt = r->unscaled ? time_.unscaledDeltaTime : time_.deltaTime;
    // A tween that has not started yet goes on even when dt is 0, so one without a delay applies
    // its start value while game time stands still.
    if (dt <= 0 && r->started) continue;
    if (r->Advance(r->elapsed + dt)) {
      r->killed = true;
      r->finished = true;
      if (r->onComplete) {
        // Called through a copy, because the callback may set a new OnComplete on this same tween,
        // which would replace the function while it runs.
        auto fn = r->onComplete;
        fn();
      }
    }
  }
  for (auto& r : tweens_)
    if (r && r->killed) tweenById_.erase(r->id);
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::unique_ptr<TweenRec>& r) { return !r || r->killed; }),
                tweens_.end());
}

// ---- handles ----------------------------------------------------------------------------------

#define SB_TWEEN_REC() TweenRec* r = engine_ ? engine_->FindTween(id_) : nullptr

// The setters look the record up on each call and do nothing when it is gone. Settings must
// therefore be made before the tween is added to a sequence.
Tween& Tween::SetEase(Ease ease) { SB_TWEEN_REC(); if (r) r->ease = ease; return *this; }
Tween& Tween::SetDelay(float s) { SB_TWEEN_REC(); if (r) r->delay = std::max(0.0f, s); return *this; }
Tween& Tween::SetLoops(int loops, LoopType type) {
  SB_TWEEN_REC();
  // With 0 loops, Advance would be done at once with loop at -1, so 0 is played once. Any negative
  // count runs forever.
  if (r) { r->loops = loops == 0 ? 1 : loops; r->loopType = type; }
  return *this;
}
Tween& Tween::SetUnscaled(bool u) { SB_TWEEN_REC(); if (r) r->unscaled = u; return *this; }
Tween& Tween::OnComplete(std::function<void()> fn) { SB_TWEEN_REC(); if (r) r->onComplete = std::move(fn); return *this; }
bool Tween::Active() const {
  SB_TWEEN_REC();
  return r && !r->killed && !(r->hasTarget && !r->target);  // a dead target ends it at once
}
float Tween::Duration() const { SB_TWEEN_REC(); return r ? r->TotalLength() : 0.0f; }
void Tween::Kill(bool complete) {
  SB_TWEEN_REC();
  if (!r || r->killed) return;
  if (complete) {
    r->Advance(r->TotalLength() + 1);
    // Set before the callback so that a Kill from inside it returns at once and cannot complete
    // the tween twice.
    r->killed = true;
    if (r->onComplete) r->onComplete();
  }
  r->killed = true;
}

#undef SB_TWEEN_REC
#define SB_SEQ_REC() TweenRec* r = engine_ ? engine_->FindTween(id_) : nullptr

// Takes over the tween's record and lengthens the sequence if needed. With 1 s so far, a 2 s tween
// at 0.5 ends at 2.5, where the next Append starts. Nothing changes when the tween is gone or is
// this sequence itself.
Sequence& Sequence::Insert(float at, Tween t) {
  SB_SEQ_REC();
  if (!r || t.id_ == id_) return *this;
  auto child = engine_->TakeTween(t.id_);
  if (!child) return *this;
  float end = at + child->TotalLength();
  r->lastChildStart = at;
  r->duration = std::max(r->duration, end);
  r->children.push_back({at, std::move(child), nullptr, false});
  return *this;
}

Sequence& Sequence::Append(Tween t) {
  SB_SEQ_REC();
  return r ? Insert(r->duration, t) : *this;
}

Sequence& Sequence::Join(Tween t) {
  SB_SEQ_REC();
  return r ? Insert(r->lastChildStart, t) : *this;
}

Sequence& Sequence::AppendInterval(float s) {
  SB_SEQ_REC();
  // lastChildStart is left alone, so a Join after the gap still starts with the item before it.
  if (r) r->duration += std::max(0.0f, s);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  SB_SEQ_REC();
  if (r) {
    // A following Join starts at the callback's time; the callback itself adds no length.
    r->lastChildStart = r->duration;
    r->children.push_back({r->duration, nullptr, std::move(fn), false});
  }
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) { AsTween().SetLoops(loops, type); return *this; }
Sequence& Sequence::SetUnscaled(bool u) { AsTween().SetUnscaled(u); return *this; }
Sequence& Sequence::SetDelay(float s) { AsTween().SetDelay(s); return *this; }
Sequence& Sequence::OnComplete(std::function<void()> fn) { AsTween().OnComplete(std::move(fn)); return *this; }
void Sequence::Kill(bool complete) { AsTween().Kill(complete); }
bool Sequence::Active() const { return AsTween().Active(); }

#undef SB_SEQ_REC

// ---- factories --------------------------------------------------------------------------------

namespace Tweens {

static Engine& EngineOf(Object* target) { return target ? target->GetEngine() : Engine::Current(); }

template <class V, class Get, class Set>
static Tween Make(Object* target, Get get, Set set, V to, float duration) {
  Engine& e = EngineOf(target);
  TweenRec* r = e.NewTween(target);
  r->duration = std::max(0.0f, duration);
  struct State { V from{}; V to{}; };
  auto st = std::make_shared<State>();
  st->to = to;
  r->onStart = [st, get] { st->from = get(); };
  r->apply = [st, set](float t, int loop) {
    V delta = st->to - st->from;
    set(st->from + delta * (float(loop) + t));
  };
  return Tween(r->id, &e);
}

Tween Move(Object* o, Vec3 to, float d) {
  ObjRef ref(o);
  return Make<Vec3>(o, [ref] { return ref ? ref->Position() : Vec3{}; },
                    [ref](Vec3 v) { if (ref) ref->SetPosition(v); }, to, d);
}
Tween MoveLocal(Object* o, Vec3 to, float d) {
  ObjRef ref(o);
  return Make<Vec3>(o, [ref] { return ref ? ref->LocalPosition() : Vec3{}; },
                    [ref](Vec3 v) { if (ref) ref->SetLocalPosition(v); }, to, d);
}
Tween MoveLocalY(Object* o, float to, float d) {
  ObjRef ref(o);
  return Make<float>(o, [ref] { return ref ? ref->LocalPosition().y : 0.0f; },
                     [ref](float y) {
                       if (!ref) return;
                       // x and z are read again at each step, so other tweens may move them
                       // meanwhile.
                       Vec3 p = ref->LocalPosition();
                       p.y = y;
                       ref->SetLocalPosition(p);
                     }, to, d);
}

static Tween RotateImpl(Object* o, Vec3 eulerTo, float d, bool local, bool relative) {
  Engine& e = EngineOf(o);
  TweenRec* r = e.NewTween(o);
  r->duration = std::max(0.0f, d);
  ObjRef ref(o);
  struct State { Quat from; Vec3 fromEuler; };
  auto st = std::make_shared<State>();
  r->onStart = [st, ref, local] {
    if (!ref) return;
    st->from = local ? ref->LocalRotation() : ref->Rotation();
    st->fromEuler = st->from.EulerAngles();
  };
  r->apply = [st, ref, eulerTo, local, relative](float t, int loop) {
    if (!ref) return;
    Quat q;
    // With Incremental loops of 90 degrees, loop 2 at t = 0.5 stands 225 degrees from the start.
    if (relative) {
      // Relative turns interpolate the angles themselves, so 360 degrees spins once.
      q = st->from * Quat::Euler(eulerTo * (float(loop) + t));
    } else {
      Vec3 delta{DeltaAngle(st->fromEuler.x, eulerTo.x), DeltaAngle(st->fromEuler.y, eulerTo.y),
                 DeltaAngle(st->fromEuler.z, eulerTo.z)};
      q = Quat::Euler(st->fromEuler + delta * (float(loop) + t));
    }
    if (local) ref->SetLocalRotation(q);
    else ref->SetRotation(q);
  };
  return Tween(r->id, &e);
}

Tween Rotate(Object* o, Vec3 eulerTo, float d) { return RotateImpl(o, eulerTo, d, false, false); }
Tween RotateLocal(Object* o, Vec3 eulerTo, float d) { return RotateImpl(o, eulerTo, d, true, false); }
Tween RotateBy(Object* o, Vec3 eulerBy, float d) { return RotateImpl(o, eulerBy, d, true, true); }

Tween Scale(Object* o, Vec3 to, float d) {
  ObjRef ref(o);
  return Make<Vec3>(o, [ref] { return ref ? ref->LocalScale() : Vec3::One(); },
                    [ref](Vec3 v) { if (ref) ref->SetLocalScale(v); }, to, d);
}
Tween Scale(Object* o, float to, float d) { return Scale(o, Vec3{to, to, to}, d); }

Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return Make<float>(target, std::move(get), std::move(set), to, d);
}

Tween FloatFromTo(Object* target, float from, float to, float d, std::function<void(float)> set) {
  // The start is the value given here, not one read when the tween starts.
  return Make<float>(target, [from] { return from; }, std::move(set), to, d);
}

Tween ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
  Engine& e = EngineOf(target);
  TweenRec* r = e.NewTween(target);
  r->duration = std::max(0.0f, d);
  auto from = std::make_shared<Color>();
  r->onStart = [from, get] { *from = get(); };
  // The loop number is ignored, so Incremental repeats like Restart for colours.
  r->apply = [from, set, to](float t, int) { set(Lerp(*from, to, t)); };
  return Tween(r->id, &e);
}

Tween Vec3To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
  return Make<Vec3>(target, std::move(get), std::move(set), to, d);
}

Sequence NewSequence(Object* target) {
  Engine& e = EngineOf(target);
  TweenRec* r = e.NewTween(target);
  r->isSequence = true;
  r->ease = Ease::Linear;
  return Sequence(r->id, &e);
}

void KillAll(Object* target, bool complete) {
  // A null target does nothing, so free-standing tweens cannot be killed this way.
  if (target) target->GetEngine().KillTweens(target, complete);
}

}  // namespace Tweens
}  // namespace sb
