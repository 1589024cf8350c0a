// Curve sampling and blending shared by the animator and its tests (internal to engine/anim).
#pragma once

#include <cstdint>

#include "engine/anim/clip.h"

namespace sb {

inline Vec3 ToVec3(Vec4 v) { return {v.x, v.y, v.z}; }
inline Quat ToQuat(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

// Value of a curve at time t (clamped to its first and last keys). Rotations interpolate by
// slerp along the shorter arc (keys close together by a plain lerp, within 0.3% of unit length;
// whoever writes the pose normalises); Active is stepped whatever the curve says.
// `cursor`, when given, remembers the key pair last used: playback moves forward a little each
// frame, so the next sample usually finds its keys without a search.
Vec4 SampleCurve(const Curve& c, float t, uint32_t* cursor = nullptr);

// Blend of a (weight 0) and b (weight 1) for one property: rotations by normalised lerp, Active
// switches at the half-way point, everything else linearly.
Vec4 BlendValue(CurveProperty p, Vec4 a, Vec4 b, float w);

}  // namespace sb
