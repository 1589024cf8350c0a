// Math: Euler angles in degrees with each angle read back in 0..360, the signed angle rule, the
// clamped normalised lerp, move-towards without overshoot, look rotations and the matrices the
// transforms are built from.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace sb {
namespace {

// Compares through DeltaAngle, so 359.995 and 0.003 count as equal although a plain difference
// would be almost 360. The tolerance is in degrees.
bool SameAngle(float a, float b, float eps = 1e-2f) { return std::fabs(DeltaAngle(a, b)) <= eps; }

TEST(MathTest, WrapAndDeltaAngles) {
  struct Case { float in, wrapped; };
  // Each result lies in 0 up to but not including 360: 725 loses two turns and gives 5, -90 gains
  // one and gives 270, and whole turns such as 360 and -720 give 0.
  for (Case c : {Case{0, 0}, Case{360, 0}, Case{-90, 270}, Case{725, 5}, Case{-720, 0}, Case{359.5f, 359.5f}})
    EXPECT_NEAR(WrapDegrees(c.in), c.wrapped, 1e-4) << c.in;
  // The result is the turn from the first angle to the second by the shorter way, so 350 to 10
  // crosses zero as +20 rather than -340.
  EXPECT_NEAR(DeltaAngle(350, 10), 20, 1e-4);
  EXPECT_NEAR(DeltaAngle(10, 350), -20, 1e-4);
  // A half turn is equally long both ways; the positive one is expected.
  EXPECT_NEAR(DeltaAngle(0, 180), 180, 1e-4);
}

TEST(MathTest, EulerAnglesRoundTripWithEachAngleIn0To360) {
  struct Case { Vec3 in, out; };
  // Every pitch here stays within 85 degrees of level, where one set of angles describes the
  // rotation, so each angle can be compared by itself. Negative inputs come back a turn higher:
  // -30, 200, -20 reads as 330, 200, 340.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 90, 0}, {0, 90, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 359.5f, 0}, {0, 359.5f, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, 200, -20}, {330, 200, 340}},
      {{80, 10, 5}, {80, 10, 5}},
      {{-85, 300, 170}, {275, 300, 170}},
  };
  for (const Case& c : cases) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z << " -> " << e.x << "," << e.y
                                      << "," << e.z);
    // SameAngle would accept 360 in place of 0, so the half-open range needs its own check.
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    EXPECT_TRUE(SameAngle(e.x, c.out.x));
    EXPECT_TRUE(SameAngle(e.y, c.out.y));
    EXPECT_TRUE(SameAngle(e.z, c.out.z));
  }
  // Angles outside the canonical range read back as the same rotation.
  for (Vec3 in : {Vec3{120, 0, 0}, Vec3{90, 30, 0}, Vec3{-90, 10, 20}, Vec3{180, 180, 180}, Vec3{95, 270, 45}}) {
    // Rotations are compared here, not angles. A pitch of 120 is the same rotation as pitch 60
    // with yaw and roll both 180, and at a pitch of 90 or -90 yaw and roll turn about the same
    // axis, so the separate values cannot be recovered.
    Quat q = Quat::Euler(in);
    EXPECT_TRUE(Approx(Quat::Euler(q.EulerAngles()), q, 1e-4f)) << in.x << "," << in.y << "," << in.z;
  }
}

TEST(MathTest, RotationConventions) {
  // A positive yaw turns +z towards +x; a positive pitch tips +z down.
  EXPECT_TRUE(Approx(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right()));
  EXPECT_TRUE(Approx(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down()));
  // A positive roll turns +x towards +y.
  EXPECT_TRUE(Approx(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up()));
  EXPECT_TRUE(Approx(Quat::AngleAxis(90, Vec3::Up()), Quat::Euler(0, 90, 0)));
  Quat q = Quat::Euler(20, 50, 70);
  EXPECT_TRUE(Approx(q * q.Inverse(), Quat::Identity()));
  // Opposite directions have a zero cross product, so the turning axis has to come from somewhere
  // else; any perpendicular axis satisfies this check.
  EXPECT_TRUE(Approx(Quat::FromTo(Vec3::Forward(), Vec3::Back()) * Vec3::Forward(), Vec3::Back()));
  // The inputs are not unit vectors. A rotation keeps length, so both sides are compared as
  // normalised directions.
  EXPECT_TRUE(Approx(Quat::FromTo({1, 2, 3}, {-3, 1, 0}) * Vec3{1, 2, 3}.Normalized(), Vec3{-3, 1, 0}.Normalized()));
}

TEST(MathTest, SignedAngleTakesTheSignOfTheTripleProduct) {
  struct Case { Vec3 a, b, n; float deg; };
  // The sign is that of Dot(Cross(a, b), n). Forward cross right is up, so that pair gives +90
  // about up; swapping the vectors or flipping the axis gives -90. A zero vector must give 0
  // rather than a NaN from dividing by its length.
  const Case cases[] = {
      {Vec3::Forward(), Vec3::Right(), Vec3::Up(), 90},
      {Vec3::Right(), Vec3::Forward(), Vec3::Up(), -90},
      {Vec3::Forward(), Vec3::Right(), Vec3::Down(), -90},
      {Vec3::Forward(), {1, 0, 1}, Vec3::Up(), 45},
      {Vec3::Forward(), Vec3::Back(), Vec3::Up(), 180},     // zero cross product counts positive
      {Vec3::Forward(), Vec3::Right(), Vec3::Right(), 90},  // axis in the plane: zero product, positive
      {Vec3::Forward(), Vec3::Forward(), Vec3::Up(), 0},
      {Vec3::Zero(), Vec3::Right(), Vec3::Up(), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(SignedAngle(c.a, c.b, c.n), c.deg, 1e-3) << c.deg;
  // Angle takes no axis and is unsigned: the cosine is -1/sqrt(2), which gives 135.
  EXPECT_NEAR(Angle(Vec3{1, 0, 0}, Vec3{-1, 1, 0}), 135, 1e-3);
}

TEST(MathTest, NlerpClampsItsFactorAndTakesTheShortArc) {
  Quat a = Quat::Identity(), b = Quat::Euler(0, 90, 0);
  struct Case { float t, yaw; };
  // Factors -1 and 3 are clamped to 0 and 1. The only inner factor tried is 0.5, because a
  // normalised lerp matches the even turn there by symmetry but not at other inner factors.
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 45}, Case{1, 90}, Case{3, 90}}) {
    Quat q = Nlerp(a, b, c.t);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5) << "normalised";
    EXPECT_TRUE(SameAngle(q.EulerAngles().y, c.yaw)) << c.t;
  }
  // The dot product with the identity is negative here, so one side must be negated before
  // blending. Without that the midpoint would have a yaw of 225 instead of 45.
  Quat negB{-b.x, -b.y, -b.z, -b.w};  // the same rotation through the other cover
  EXPECT_TRUE(SameAngle(Nlerp(a, negB, 0.5f).EulerAngles().y, 45));
  // Slerp turns at an even rate, so a quarter of 90 is 22.5. Nlerp would give about 21.6, well
  // outside the tolerance.
  EXPECT_TRUE(SameAngle(Slerp(a, b, 0.25f).EulerAngles().y, 22.5f));
  EXPECT_TRUE(SameAngle(Slerp(a, b, 7).EulerAngles().y, 90));
  // The last argument is a limit in degrees, not a factor: 30 of the 90 degrees are covered, while
  // 120 exceeds the gap and lands on the target.
  EXPECT_TRUE(SameAngle(RotateTowards(a, b, 30).EulerAngles().y, 30));
  EXPECT_TRUE(Approx(RotateTowards(a, b, 120), b));
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
  struct Case { float cur, target, step, want; };
  // Exact equality is intended: once the step covers the remaining distance, the result must be
  // the target itself, including when the two are equal as in 0 to 1 by 1.
  for (Case c : {Case{0, 10, 3, 3}, Case{0, 10, 30, 10}, Case{10, 0, 3, 7}, Case{5, 5, 1, 5}, Case{0, 1, 1, 1}})
    EXPECT_EQ(MoveTowards(c.cur, c.target, c.step), c.want);
  // The distance is 5, so a step of 2 covers two fifths of (3, 4, 0).
  EXPECT_TRUE(Approx(MoveTowards(Vec3{}, {3, 4, 0}, 2), {1.2f, 1.6f, 0}));
  EXPECT_EQ(MoveTowards(Vec3{}, {3, 4, 0}, 5), (Vec3{3, 4, 0}));
  EXPECT_EQ(MoveTowards(Vec3{}, {3, 4, 0}, 100), (Vec3{3, 4, 0}));
  // With no distance left, dividing by it to get a direction would give NaN.
  EXPECT_EQ(MoveTowards(Vec3{1, 1, 1}, {1, 1, 1}, 0), (Vec3{1, 1, 1}));
}

TEST(MathTest, LookRotationFacesTheDirectionWithUpKeptUp) {
  for (Vec3 dir : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{-1, 0, -1}, Vec3{0.3f, -0.5f, 2}, Vec3{0, 0, -5}}) {
    Quat q = Quat::LookRotation(dir);
    SCOPED_TRACE(::testing::Message() << dir.x << "," << dir.y << "," << dir.z);
    EXPECT_TRUE(Approx(q * Vec3::Forward(), dir.Normalized()));
    EXPECT_NEAR(Dot(q * Vec3::Right(), Vec3::Up()), 0, 1e-5) << "no roll";
    EXPECT_GT((q * Vec3::Up()).y, 0);
  }
  EXPECT_NEAR(Quat::LookRotation(Vec3::Right()).EulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(Quat::LookRotation(Vec3::Left()).EulerAngles().y, 270, 1e-3);
  // A direction parallel to up leaves no cross product to build the right axis from. Only the
  // facing is checked, since the roll is then a free choice.
  EXPECT_TRUE(Approx(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up())) << "parallel to up";
  EXPECT_TRUE(Approx(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
  // With an explicit up vector perpendicular to the direction, the rotated up axis must match it
  // exactly.
  EXPECT_TRUE(Approx(Quat::LookRotation(Vec3::Forward(), Vec3::Right()) * Vec3::Up(), Vec3::Right()));
}

TEST(MathTest, MatricesComposeAndInvert) {
  Vec3 t{1, 2, 3}, s{2, 3, 4};
  Quat r = Quat::Euler(10, 20, 30);
  // The scale differs per axis so that a wrong order of scaling and rotating shows up; a uniform
  // scale would hide it.
  Mat4 m = Mat4::TRS(t, r, s);
  Vec3 p{0.5f, -1, 2};
  EXPECT_TRUE(Approx(m.TransformPoint(p), t + r * Scale(s, p)));
  EXPECT_TRUE(Approx(m.Inverse().TransformPoint(m.TransformPoint(p)), p));
  Mat4 id = m * m.Inverse();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::Identity().m[i], 1e-5) << i;
  // A point one unit ahead of the eye lands on (0, 0, 1), so view space looks along +z.
  EXPECT_TRUE(Approx(Mat4::View(t, r).TransformPoint(t + r * Vec3::Forward()), Vec3::Forward()));
  EXPECT_EQ(m.Translation(), t);
}

}  // namespace
}  // namespace sb
