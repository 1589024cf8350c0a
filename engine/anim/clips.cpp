// Clips made in code: a key-by-key builder and the stock panel animations (pop, pulse, fades,
// slide-ins, fills). Eased segments are baked into linear keys because curves interpolate only
// linearly or in steps.
#include <algorithm>
#include <numeric>

#include "engine/anim/anim.h"

namespace sb {

// Builds immutable clips from keys added in any order. The typed methods pack their values into a
// Vec4 and pass them to Key, directly or through Eased, which samples an easing curve into several
// keys; CurveFor keeps one curve per path and property. Until Build runs, times may be unsorted or
// repeated; Build sorts them, merges equal times, settles the length and returns a shared copy.
// The stock clips at the end are short chains of these calls.
static Vec4 V(Vec3 v) { return {v.x, v.y, v.z, 0}; }
static Vec4 V(Quat q) { return {q.x, q.y, q.z, q.w}; }
static Vec4 V(Color c) { return {c.r, c.g, c.b, c.a}; }
static Vec4 V(float f) { return {f, 0, 0, 0}; }

ClipBuilder::ClipBuilder(std::string name) { clip_.name = std::move(name); }

ClipBuilder& ClipBuilder::Length(float seconds) {
  // An explicit length takes precedence in Build, even when keys or events lie beyond it.
  clip_.length = std::max(0.0f, seconds);
  lengthSet_ = true;
  return *this;
}

ClipBuilder& ClipBuilder::Loop(bool on) {
  clip_.loop = on;
  return *this;
}

// The interpolation given with a curve's first key stays; later keys for the same path and
// property cannot change it. The returned reference points into clip_.curves, so it must be used
// before another curve is added.
Curve& ClipBuilder::CurveFor(const std::string& path, CurveProperty prop, CurveInterp interp) {
  for (auto& c : clip_.curves)
    if (c.path == path && c.property == prop) return c;
  Curve c;
  c.path = path;
  c.property = prop;
  // Visibility has no in-between values, so it is stepped whatever the caller asked for.
  c.interp = prop == CurveProperty::Active ? CurveInterp::Step : interp;
  clip_.curves.push_back(std::move(c));
  return clip_.curves.back();
}

ClipBuilder& ClipBuilder::Key(const std::string& path, CurveProperty prop, float t, Vec4 v,
                              CurveInterp interp) {
  Curve& c = CurveFor(path, prop, interp);
  // Times and values are pushed in pairs and must stay equally long, since they are matched by
  // index.
  c.times.push_back(std::max(0.0f, t));
  c.values.push_back(v);
  return *this;
}

ClipBuilder& ClipBuilder::Position(const std::string& path,
                                   std::initializer_list<std::pair<float, Vec3>> keys) {
  for (auto& [t, v] : keys) Key(path, CurveProperty::LocalPosition, t, V(v));
  return *this;
}
ClipBuilder& ClipBuilder::Rotation(const std::string& path,
                                   std::initializer_list<std::pair<float, Quat>> keys) {
  // Normalized so that each stored key is a pure rotation, whatever the caller's scale.
  for (auto& [t, v] : keys) Key(path, CurveProperty::LocalRotation, t, V(v.Normalized()));
  return *this;
}
ClipBuilder& ClipBuilder::Scale(const std::string& path,
                                std::initializer_list<std::pair<float, Vec3>> keys) {
  for (auto& [t, v] : keys) Key(path, CurveProperty::LocalScale, t, V(v));
  return *this;
}
ClipBuilder& ClipBuilder::Active(const std::string& path,
                                 std::initializer_list<std::pair<float, bool>> keys) {
  // Stored as 1 or 0 in x, on either side of the 0.5 threshold that decides whether the object
  // shows.
  for (auto& [t, v] : keys) Key(path, CurveProperty::Active, t, V(v ? 1.0f : 0.0f), CurveInterp::Step);
  return *this;
}
ClipBuilder& ClipBuilder::ColorKeys(const std::string& path,
                                    std::initializer_list<std::pair<float, Color>> keys) {
  for (auto& [t, v] : keys) Key(path, CurveProperty::Color, t, V(v));
  return *this;
}
ClipBuilder& ClipBuilder::Alpha(const std::string& path,
                                std::initializer_list<std::pair<float, float>> keys) {
  for (auto& [t, v] : keys) Key(path, CurveProperty::Alpha, t, V(v));
  return *this;
}
ClipBuilder& ClipBuilder::Fill(const std::string& path,
                               std::initializer_list<std::pair<float, float>> keys) {
  for (auto& [t, v] : keys) Key(path, CurveProperty::Fill, t, V(v));
  return *this;
}

ClipBuilder& ClipBuilder::Eased(const std::string& path, CurveProperty prop, Vec4 from, Vec4 to,
                                float t0, float t1, Ease ease, int samples) {
  // At least one sample keeps the division below valid and gives a key at both ends; n samples add
  // n + 1 keys.
  samples = std::max(1, samples);
  // Only the times are swapped, so `from` still belongs to the earlier one.
  if (t1 < t0) std::swap(t0, t1);
  for (int i = 0; i <= samples; ++i) {
    float u = float(i) / float(samples);
    float e = ease == Ease::Linear ? u : EaseValue(ease, u);
    Vec4 v;
    if (prop == CurveProperty::LocalRotation) {
      // Eased angle along the arc; overshoot is clamped to the end rotations.
      Quat a{from.x, from.y, from.z, from.w}, b{to.x, to.y, to.z, to.w};
      v = V(Slerp(a, b, e));
    } else {
      // An ease that goes past 1 carries the value beyond `to`, which is how an overshoot gets
      // into the keys.
      v = {from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, from.z + (to.z - from.z) * e,
           from.w + (to.w - from.w) * e};
    }
    // Keys are evenly spaced in time and the easing lies only in their values: 4 samples from 0 to
    // 1 second give keys at 0, 0.25, 0.5, 0.75 and 1.
    Key(path, prop, t0 + (t1 - t0) * u, v);
  }
  return *this;
}

ClipBuilder& ClipBuilder::PositionEased(const std::string& path, Vec3 from, Vec3 to, float t0,
                                        float t1, Ease ease, int samples) {
  return Eased(path, CurveProperty::LocalPosition, V(from), V(to), t0, t1, ease, samples);
}
ClipBuilder& ClipBuilder::ScaleEased(const std::string& path, Vec3 from, Vec3 to, float t0,
                                     float t1, Ease ease, int samples) {
  return Eased(path, CurveProperty::LocalScale, V(from), V(to), t0, t1, ease, samples);
}
ClipBuilder& ClipBuilder::RotationEased(const std::string& path, Quat from, Quat to, float t0,
                                        float t1, Ease ease, int samples) {
  return Eased(path, CurveProperty::LocalRotation, V(from.Normalized()), V(to.Normalized()), t0, t1,
               ease, samples);
}
ClipBuilder& ClipBuilder::ColorEased(const std::string& path, Color from, Color to, float t0,
                                     float t1, Ease ease, int samples) {
  return Eased(path, CurveProperty::Color, V(from), V(to), t0, t1, ease, samples);
}
ClipBuilder& ClipBuilder::AlphaEased(const std::string& path, float from, float to, float t0,
                                     float t1, Ease ease, int samples) {
  return Eased(path, CurveProperty::Alpha, V(from), V(to), t0, t1, ease, samples);
}
ClipBuilder& ClipBuilder::FillEased(const std::string& path, float from, float to, float t0,
                                    float t1, Ease ease, int samples) {
  return Eased(path, CurveProperty::Fill, V(from), V(to), t0, t1, ease, samples);
}

// Negative times move to 0. The string argument stays empty here, as the int stays 0 in the
// overload below.
ClipBuilder& ClipBuilder::Event(float t, std::string function, int intArg) {
  AnimEvent e;
  e.time = std::max(0.0f, t);
  e.function = std::move(function);
  e.intArg = intArg;
  clip_.events.push_back(std::move(e));
  return *this;
}

ClipBuilder& ClipBuilder::Event(float t, std::string function, std::string stringArg) {
  AnimEvent e;
  e.time = std::max(0.0f, t);
  e.function = std::move(function);
  e.stringArg = std::move(stringArg);
  clip_.events.push_back(std::move(e));
  return *this;
}

ClipPtr ClipBuilder::Build() {
  float last = 0;
  for (auto& c : clip_.curves) {
    // Sort keys by time (stable, so keys given twice at one time keep their order), then drop
    // exact duplicates in time except the last, which wins: segments joined end to start.
    std::vector<size_t> order(c.times.size());
    // Sorting indices instead of the times lets each value follow its own time.
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return c.times[a] < c.times[b]; });
    std::vector<float> times;
    std::vector<Vec4> values;
    for (size_t i : order) {
      if (!times.empty() && times.back() == c.times[i]) {
        // Pop relies on this: its second segment starts at the time its first one ends, so the 5
        // and 7 keys added for a positive duration become 11.
        values.back() = c.values[i];
        continue;
      }
      times.push_back(c.times[i]);
      values.push_back(c.values[i]);
    }
    c.times = std::move(times);
    c.values = std::move(values);
    if (!c.times.empty()) last = std::max(last, c.times.back());
  }
  // Stable, so events at the same time keep the order they were added in.
  std::stable_sort(clip_.events.begin(), clip_.events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  for (auto& e : clip_.events) last = std::max(last, e.time);
  // Without an explicit length the clip ends at its latest key or event, or at 0 when it has
  // neither.
  if (!lengthSet_) clip_.length = last;
  // The clip is copied, so the builder can be extended and built again without changing clips
  // already handed out.
  return std::make_shared<const Clip>(clip_);
}

// ---- stock panel clips --------------------------------------------------------------------------

namespace Clips {

// Grows for the first 35% of the time and settles over the rest: in a 1 second pop the peak comes
// at 0.35. With a duration of 0 all keys share time 0 and Build keeps only the last, the end of
// the settling segment.
ClipPtr Pop(float duration, float peak, const std::string& path, Vec3 rest) {
  float up = duration * 0.35f;
  return ClipBuilder("Pop")
      .ScaleEased(path, rest, rest * peak, 0, up, Ease::OutQuad, 4)
      .ScaleEased(path, rest * peak, rest, up, duration, Ease::OutBack, 6)
      .Length(duration)
      .Build();
}

// Starts and ends at the rest scale so the loop wraps without a jump; an amount of 0.1 peaks
// halfway at 1.1 times rest.
ClipPtr Pulse(float period, float amount, const std::string& path, Vec3 rest) {
  float half = period * 0.5f;
  return ClipBuilder("Pulse")
      .ScaleEased(path, rest, rest * (1 + amount), 0, half, Ease::InOutSine, 6)
      .ScaleEased(path, rest * (1 + amount), rest, half, period, Ease::InOutSine, 6)
      .Length(period)
      .Loop()
      .Build();
}

ClipPtr FadeIn(float duration, const std::string& path) {
  return ClipBuilder("FadeIn").AlphaEased(path, 0, 1, 0, duration, Ease::OutQuad, 4).Length(duration).Build();
}

ClipPtr FadeOut(float duration, const std::string& path) {
  return ClipBuilder("FadeOut").AlphaEased(path, 1, 0, 0, duration, Ease::InQuad, 4).Length(duration).Build();
}

// Eight samples make nine linear keys, so a sharply bending ease is followed only as closely as
// those allow.
ClipPtr SlideIn(Vec3 from, Vec3 to, float duration, const std::string& path, Ease ease) {
  return ClipBuilder("SlideIn").PositionEased(path, from, to, 0, duration, ease, 8).Length(duration).Build();
}

ClipPtr FillTo(float from, float to, float duration, const std::string& path) {
  return ClipBuilder("Fill").FillEased(path, from, to, 0, duration, Ease::OutQuad, 6).Length(duration).Build();
}

// The hiding key sits exactly at the clip's end. If `at` is 0, both keys share one time and Build
// keeps the later, so the object is hidden from the start.
ClipPtr ShowFor(float at, const std::string& path) {
  return ClipBuilder("ShowFor").Active(path, {{0, true}, {at, false}}).Length(at).Build();
}

ClipPtr Countdown(const std::string& function, int from, int to, float every, const std::string& atEnd) {
  ClipBuilder b("Countdown");
  // The direction makes the step count non-negative whether counting up or down; equal ends give
  // one event.
  int dir = to >= from ? 1 : -1;
  int steps = (to - from) * dir;
  // From 3 to 1 at one per second, this adds 3 at time 0, 2 at 1 and 1 at 2. The event at 0 can
  // fire because a fresh layer includes its starting point.
  for (int i = 0; i <= steps; ++i) b.Event(every * float(i), function, from + dir * i);
  // One interval past the last number, so that number gets its full time too: 3 seconds in the
  // example above, with or without a closing event.
  float end = every * float(steps + 1);
  if (!atEnd.empty()) b.Event(end, atEnd);
  return b.Length(end).Build();
}

}  // namespace Clips
}  // namespace sb
