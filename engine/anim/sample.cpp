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

// Slerp for keys far apart; near neighbours (the usual case at 30 keys a second) are
// indistinguishable from a normalised lerp.
static Vec4 QuatSlerp(Vec4 a, Vec4 b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (std::fabs(d) > 0.9995f) return QuatNlerp(a, b, t);
  Quat q = Slerp(ToQuat(a), ToQuat(b), t);
  return {q.x, q.y, q.z, q.w};
}

Vec4 SampleCurve(const Curve& c, float t) {
  const size_t n = c.times.size();
  if (n == 0) return {};
  if (n == 1 || t <= c.times[0]) return c.values[0];
  if (t >= c.times[n - 1]) return c.values[n - 1];
  size_t hi = size_t(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin());
  size_t lo = hi - 1;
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
