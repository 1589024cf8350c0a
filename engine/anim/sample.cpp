// Curve sampling and blending: a binary search for the key pair, then the property's mix.
#include "engine/anim/sample.h"

#include <algorithm>
#include <cmath>

namespace sb {

static Vec4 Mix(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Normalised lerp along the shorter arc, inline: this runs for every rotation channel of every
// bone each frame, so it stays out of the general math library's call path.
static Vec4 QuatNlerp(Vec4 a, Vec4 b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Vec4 q = Mix(a, b, t);
  float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (len2 < 1e-12f) return a;
  float inv = 1.0f / std::sqrt(len2);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

// Slerp for keys far apart. Neighbours less than about 16 degrees apart (the usual case at 30
// keys a second) take the normalised lerp: its angle is off by under 0.05 degrees there, and it
// costs a fraction of the trigonometry.
static Vec4 QuatSlerp(Vec4 a, Vec4 b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d > 0.99f) return Mix(a, b, t);  // within 0.3% of unit length; poses normalise on write
  if (d < -0.99f) return Mix(a, {-b.x, -b.y, -b.z, -b.w}, t);
  Quat q = Slerp(ToQuat(a), ToQuat(b), t);
  return {q.x, q.y, q.z, q.w};
}

// Index lo with times[lo] <= t < times[lo + 1]; the caller has ruled out t outside the keys.
static size_t FindKey(const std::vector<float>& times, float t, uint32_t* cursor) {
  const size_t n = times.size();
  if (cursor) {
    size_t k = *cursor;
    if (k + 1 < n && times[k] <= t) {
      if (t < times[k + 1]) return k;
      if (k + 2 < n && t < times[k + 2]) {
        *cursor = uint32_t(k + 1);
        return k + 1;
      }
    }
  }
  size_t hi = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  size_t lo = hi == 0 ? 0 : std::min(hi - 1, n - 2);  // in range even for keys out of order
  if (cursor) *cursor = uint32_t(lo);
  return lo;
}

Vec4 SampleCurve(const Curve& c, float t, uint32_t* cursor) {
  const size_t n = c.times.size();
  if (n == 0) return {};
  if (n == 1 || t <= c.times[0]) return c.values[0];
  if (t >= c.times[n - 1]) return c.values[n - 1];
  size_t lo = FindKey(c.times, t, cursor);
  size_t hi = lo + 1;
  if (c.interp == CurveInterp::Step || c.property == CurveProperty::Active) return c.values[lo];
  float span = c.times[hi] - c.times[lo];
  float u = span > 0 ? (t - c.times[lo]) / span : 1.0f;
  const Vec4 a = c.values[lo], b = c.values[hi];
  if (c.property == CurveProperty::LocalRotation) return QuatSlerp(a, b, u);
  return Mix(a, b, u);
}

Vec4 BlendValue(CurveProperty p, Vec4 a, Vec4 b, float w) {
  w = Clamp01(w);
  if (w <= 0) return a;
  if (w >= 1) return b;
  switch (p) {
    case CurveProperty::LocalRotation: return QuatNlerp(a, b, w);
    case CurveProperty::Active: return w < 0.5f ? a : b;
    default: return Mix(a, b, w);
  }
}

}  // namespace sb
