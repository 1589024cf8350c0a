/*
 * Implements the angle, vector, quaternion and matrix operations that are too long to inline.
 * Rotations are built as quaternions from half angles, and Mat4::Rotate turns them into matrices
 * for TRS and View. Products apply the right-hand operand first, for quaternions and matrices
 * alike. Degenerate input such as a zero axis or a singular matrix mostly falls back to the
 * identity or the unchanged value, so callers get no error signal.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <iterator>

namespace sb {

float WrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which must read as 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float DeltaAngle(float a, float b) {
  // From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20. Exact opposites give +180.
  float d = WrapDegrees(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float len = d.Length();
  // Arriving returns the target itself, free of rounding error; the second test keeps the division
  // below away from a zero length.
  if (len <= maxDelta || len < 1e-12f) return target;
  return cur + d / len * maxDelta;
}

float Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.LengthSq() * b.LengthSq());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return NaN.
  return std::acos(Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 a, Vec3 b, Vec3 n) {
  float angle = Angle(a, b);
  // With n up, turning from +z to +x gives +90, matching positive yaw.
  return Dot(n, Cross(a, b)) < 0.0f ? -angle : angle;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 n) {
  float nn = n.LengthSq();
  if (nn < 1e-15f) return v;
  // Dividing by the squared length lets n have any length; a zero n has returned v already.
  return v - n * (Dot(v, n) / nn);
}

Vec3 ClampLength(Vec3 v, float maxLength) {
  float l = v.Length();
  // The l > 0 test matters when maxLength is negative, since a zero vector would otherwise divide
  // by zero.
  return l > maxLength && l > 0 ? v * (maxLength / l) : v;
}

Color Color::Hex(uint32_t rgb, float alpha) {
  // 0xFF8000 gives red 1, green 128/255 or about 0.502, and blue 0.
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// ---- quaternions ------------------------------------------------------------------------------

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
  Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  // The rightmost factor acts first, which gives the z, x, y order. EulerAngles relies on this
  // same order when it reads the angles back.
  return qy * qx * qz;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.LengthSq() < 1e-12f) return Identity();
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Expects unit, mutually perpendicular axes. Each branch computes s as four times one quaternion
// component and divides by it, so the branch is chosen to keep that component well away from zero.
// For a half turn about y the diagonal is -1, 1, -1: the trace is negative, the m11 branch gives s
// = 4, and y comes out as 1.
static Quat FromBasis(Vec3 x, Vec3 y, Vec3 z) {
  // Columns x, y, z form the rotation matrix.
  float m00 = x.x, m01 = y.x, m02 = z.x;
  float m10 = x.y, m11 = y.y, m12 = z.y;
  float m20 = x.z, m21 = y.z, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = forward.Normalized();
  if (z.LengthSq() < 1e-12f) return Identity();
  Vec3 x = Cross(up, z);
  // A zero up vector lands here too.
  if (x.LengthSq() < 1e-10f) {
    // Forward is parallel to up: any perpendicular will do.
    x = Cross(std::fabs(z.y) < 0.9f ? Vec3::Up() : Vec3::Right(), z);
  }
  x = x.Normalized();
  // Already unit length, because z and x are unit and perpendicular.
  Vec3 y = Cross(z, x);
  return FromBasis(x, y, z);
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = sb::Dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite directions both the cross product and 1 + d vanish, so the half turn needs an
  // explicit perpendicular axis. Right fails when a itself lies along x, hence the second try with
  // Up.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.LengthSq() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  // The cross product has length sin and w is 1 + cos, the same ratio as the sine and cosine of
  // the half angle, so normalising gives the rotation without trigonometry. A zero input vector
  // ends up as the identity here.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Vec3 Quat::EulerAngles() const {
  Quat q = Normalized();
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r20 = 2 * (q.x * q.z - q.w * q.y);
  // In the y * x * z order, r12 is minus the sine of the x angle.
  float sx = Clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart, so
    // the whole turn goes to y and z is set to 0.
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products. This holds only for a unit quaternion; the
// length is not corrected here.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Nlerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping b when the dot product is negative picks the shorter
  // arc.
  if (a.Dot(b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.Dot(b);
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Nearly equal rotations make s close to zero, and Nlerp gives practically the same result
  // without that division.
  if (d > 0.9995f) return Nlerp(a, b, t);
  float th = std::acos(Clamp(d, -1.0f, 1.0f));
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal. The dot product is the cosine of half the angle,
  // hence the doubling below.
  float d = std::fabs(a.Normalized().Dot(b.Normalized()));
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDeg) {
  float ang = Angle(from, to);
  if (ang <= maxDeg || ang < 1e-4f) return to;
  // With 90 degrees between them and maxDeg 30, this interpolates by one third.
  return Slerp(from, to, maxDeg / ang);
}

bool Approx(Quat a, Quat b, float eps) { return std::fabs(std::fabs(a.Dot(b)) - 1.0f) <= eps; }

// ---- matrices ---------------------------------------------------------------------------------

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Rotate(Quat q) {
  q = q.Normalized();
  Mat4 r;
  r.At(0, 0) = 1 - 2 * (q.y * q.y + q.z * q.z);
  r.At(0, 1) = 2 * (q.x * q.y - q.w * q.z);
  r.At(0, 2) = 2 * (q.x * q.z + q.w * q.y);
  r.At(1, 0) = 2 * (q.x * q.y + q.w * q.z);
  r.At(1, 1) = 1 - 2 * (q.x * q.x + q.z * q.z);
  r.At(1, 2) = 2 * (q.y * q.z - q.w * q.x);
  r.At(2, 0) = 2 * (q.x * q.z - q.w * q.y);
  r.At(2, 1) = 2 * (q.y * q.z + q.w * q.x);
  r.At(2, 2) = 1 - 2 * (q.x * q.x + q.y * q.y);
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotate(q);
  // Scaling the three rotation columns equals Translate * Rotate * Scale without the full
  // products: points are scaled, then rotated, then moved.
  for (int i = 0; i < 3; ++i) { r.m[i] *= s.x; r.m[4 + i] *= s.y; r.m[8 + i] *= s.z; }
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // The default matrix is the identity, and its bottom-right 1 must go so that clip w equals view
  // z alone.
  for (float& v : r.m) v = 0.0f;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  r.At(2, 2) = (f + n) / (f - n);
  // With n = 1 and f = 3 the depth row is 2z - 3: z = 1 gives -1 and z = 3 gives 3, which divided
  // by w = z map to -1 and 1.
  r.At(2, 3) = -2.0f * f * n / (f - n);
  r.At(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.At(0, 0) = 2.0f / (rt - l);
  r.At(1, 1) = 2.0f / (t - b);
  r.At(2, 2) = 2.0f / (f - n);
  // For l = 0 and rt = 800, x = 0 maps to -1 and x = 800 to 1. The bottom row stays that of the
  // identity, so w is unchanged.
  r.At(0, 3) = -(rt + l) / (rt - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::View(Vec3 eye, Quat rotation) {
  Mat4 rinv = Rotate(rotation.Inverse());
  // Undoing the camera transform means moving by -eye before rotating back, so the offset itself
  // has to be rotated.
  Vec3 t = rinv.TransformDirection(-eye);
  rinv.m[12] = t.x; rinv.m[13] = t.y; rinv.m[14] = t.z;
  return rinv;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
      r.At(rr, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Takes w as 1 and ignores the bottom row, so there is no perspective divide; use the Vec4 product
// with projection matrices.
Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out translation but keeps scale, so a unit direction may not stay unit.
Vec3 Mat4::TransformDirection(Vec3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.At(i, j) = At(j, i);
  return r;
}

// Builds the transposed cofactors, then divides by the determinant, taken from the inverse's first
// row times this matrix's first column.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A near-singular matrix returns the identity. A uniform scale of 1e-7 already falls here, as
  // its determinant is 1e-21.
  if (std::fabs(det) < 1e-20f) return r;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
  return r;
}

}  // namespace sb
