// The body of a stock avatar: a chunky toy with a big round head, dot eyes with highlights,
// blush and a smile, rounded limbs and mitten hands, built from blobs and capsules around the
// shared skeleton. Styles vary skin, hair, outfit colours and a few shapes.
#include <cmath>

#include "tools/avatars/avatar_gen.h"

namespace sb::avatars {
namespace {

// Assembles a skinned avatar mesh from overlapping primitives, each appended with a colour and a
// bone weighting. The part functions share one MeshBuilder, whose detail is set before the first
// of them runs. Face and hair are mostly placed by direction on the head ellipsoid through
// HeadPoint, while the body uses rest-pose bone positions and fixed heights that have to agree
// between parts. The low-detail variant repeats the whole build at falling detail until the
// triangle count fits.
const Vec3 kHeadCentre{0, 1.5f, 0.02f};
const Vec3 kHeadRadii{0.285f, 0.265f, 0.265f};

// Bone position in the shared skeleton, the pose the mesh is modelled in.
Vec3 P(int bone) { return Skeleton()[size_t(bone)].pos; }

// A point on the head surface in direction d (from the head centre), pushed out by `out`.
Vec3 HeadPoint(Vec3 d, float out = 0) {
  d = d.Normalized();
  // Solves the ellipsoid equation for the distance along d: straight sideways it gives 0.285, the
  // x radius. The offset is then added along d rather than along the surface normal, and a
  // negative one sinks a feature into the head.
  float s = 1.0f / std::sqrt((d.x / kHeadRadii.x) * (d.x / kHeadRadii.x) + (d.y / kHeadRadii.y) * (d.y / kHeadRadii.y) +
                             (d.z / kHeadRadii.z) * (d.z / kHeadRadii.z));
  return kHeadCentre + d * (s + out);
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void Head(MeshBuilder& b, const AvatarStyle& s) {
  WeightFn head = Rigid(kHead);
  // Uses the same centre and radii as HeadPoint, so changing the constants moves the features with
  // the surface.
  b.Blob(kHeadCentre, kHeadRadii, 2.0f, Flat(s.skin), head, 18, 12);
  // Ears.
  for (float side : {-1.0f, 1.0f})
    b.Blob(HeadPoint({side, -0.05f, 0}, -0.01f), {0.04f, 0.06f, 0.045f}, 2.0f, Flat(Darker(s.skin, 0.95f)), head, 8, 6);
  // Eyes: tall dark ovals with a white highlight.
  Color eye = Color::Hex(0x22201f);
  for (float side : {-1.0f, 1.0f}) {
    Vec3 d{side * 0.36f, 0.05f, 1.0f};
    Vec3 c = HeadPoint(d, -0.012f);
    // Turns the blob's thin z axis outwards, so the oval lies flat against the curved face.
    Quat face = Quat::LookRotation(d.Normalized());
    b.Blob(c, {0.032f, 0.046f, 0.022f}, 2.0f, Flat(eye), head, 10, 7, face);
    // Only the small 0.004 term is mirrored. The x offsets are 0.016 and 0.008, so both highlights
    // shift the same way, as if lit by one light.
    b.Blob(c + face * Vec3{side * 0.004f + 0.012f, 0.018f, 0.018f}, {0.011f, 0.011f, 0.008f}, 2.0f,
           Flat(Color::White()), head, 6, 4, face);
    // Eyebrow.
    Vec3 e0 = HeadPoint({side * 0.5f, 0.32f, 1.0f}, 0.004f), e1 = HeadPoint({side * 0.2f, 0.36f, 1.0f}, 0.004f);
    b.Capsule(e0, e1, 0.011f, 0.011f, Flat(s.hair), head, 6, 2);
    // Blush.
    Vec3 bd{side * 0.62f, -0.22f, 1.0f};
    b.Blob(HeadPoint(bd, -0.008f), {0.045f, 0.028f, 0.014f}, 2.0f, Flat(Color::Hex(0xf29a9a)), head, 8, 5,
           Quat::LookRotation(bd.Normalized()));
  }
  // Nose and smile.
  b.Blob(HeadPoint({0, -0.12f, 1.0f}, -0.01f), {0.028f, 0.022f, 0.026f}, 2.0f, Flat(Darker(s.skin, 0.93f)), head, 8, 6);
  Color mouth = Color::Hex(0x7a2e2e);
  const int kSmile = b.Seg(5, 2);
  Vec3 prev;
  for (int i = 0; i <= kSmile; ++i) {
    float a = -0.55f + 1.1f * float(i) / float(kSmile);
    // The middle of the mouth is at y = -0.33 - 0.12 = -0.45 and the ends, at a = ±0.55, near
    // -0.37, so the corners turn up.
    Vec3 p = HeadPoint({std::sin(a) * 0.55f, -0.33f - 0.12f * std::cos(a * 2.2f), 1.0f}, -0.003f);
    if (i > 0) b.Capsule(prev, p, 0.012f, 0.012f, Flat(mouth), head, 6, 2);
    prev = p;
  }
  if (s.glasses) {
    Color frame = Color::Hex(0x1d1d2b);
    for (float side : {-1.0f, 1.0f}) {
      Vec3 d{side * 0.36f, 0.05f, 1.0f};
      Quat face = Quat::LookRotation(d.Normalized());
      // Same direction as the eye but lifted 0.012 instead of sunk, which keeps the rim in front
      // of it.
      Vec3 c = HeadPoint(d, 0.012f);
      const int n = b.Seg(10, 4);
      Vec3 first, last;
      // Runs to n inclusive so that the last point meets the first and closes the ring.
      for (int i = 0; i <= n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        Vec3 p = c + face * Vec3{std::cos(a) * 0.07f, std::sin(a) * 0.06f, 0};
        if (i > 0) b.Capsule(last, p, 0.009f, 0.009f, Flat(frame), head, 5, 1);
        last = p;
      }
    }
    b.Capsule(HeadPoint({-0.12f, 0.08f, 1.0f}, 0.015f), HeadPoint({0.12f, 0.08f, 1.0f}, 0.015f), 0.008f, 0.008f,
              Flat(frame), head, 5, 1);
  }
}

void HairPart(MeshBuilder& b, const AvatarStyle& s) {
  WeightFn head = Rigid(kHead);
  ColorFn col = Flat(s.hair);
  // Hairline: high over the face, low at the back.
  auto cap = [](float front, float back) {
    // Captures by value because the returned test outlives this call's parameters.
    return [front, back](Vec3 d) {
      float t = Clamp01((d.z + 1) * 0.5f);  // 0 back, 1 front
      // Squaring t keeps the line low along the sides and lifts it near the face. For Short it
      // runs from -0.35 at the back through -0.15 at the side to 0.45 in front.
      float line = back + (front - back) * t * t;
      return d.y > line;
    };
  };
  switch (s.hairStyle) {
    case Hair::Short:
      b.Shell(kHeadCentre, kHeadRadii, 1.07f, cap(0.45f, -0.35f), col, head);
      b.Blob(HeadPoint({0.25f, 0.8f, 0.6f}, -0.02f), {0.12f, 0.06f, 0.09f}, 2.0f, col, head, 10, 6,
             Quat::Euler(0, 0, -20));
      break;
    case Hair::Spiky:
      b.Shell(kHeadCentre, kHeadRadii, 1.06f, cap(0.5f, -0.3f), col, head);
      for (int i = 0; i < 7; ++i) {
        float a = -1.2f + 2.4f * float(i) / 6.0f;
        Vec3 d{std::sin(a) * 0.6f, 0.85f, std::cos(a) * 0.5f - 0.1f};
        Vec3 base = HeadPoint(d, 0.0f);
        Quat tilt = Quat::FromTo(Vec3::Up(), (d.Normalized() + Vec3{0, 0.6f, -0.2f}).Normalized());
        // The base starts 0.03 inside the head along the spike's own axis, so no gap shows under a
        // tilted cone.
        b.Cone(base - tilt * Vec3{0, 0.03f, 0}, 0.065f, 0.17f, 0.0f, col, head, 7, tilt);
      }
      break;
    case Hair::Bun:
      b.Shell(kHeadCentre, kHeadRadii, 1.06f, cap(0.5f, -0.4f), col, head);
      b.Blob(HeadPoint({0, 0.9f, -0.45f}, 0.05f), {0.11f, 0.10f, 0.11f}, 2.0f, col, head, 12, 8);
      break;
    case Hair::Long:
      b.Shell(kHeadCentre, kHeadRadii, 1.08f, cap(0.5f, -0.95f), col, head);
      // Shares its weights between head and neck so the long back hair bends with the neck; the
      // side locks follow the head alone.
      b.Blob(kHeadCentre + Vec3{0, -0.2f, -0.12f}, {0.25f, 0.26f, 0.14f}, 2.4f, col, Segments({kHead, kNeck}), 14, 9);
      for (float side : {-1.0f, 1.0f})
        b.Blob(kHeadCentre + Vec3{side * 0.24f, -0.16f, 0.02f}, {0.06f, 0.2f, 0.12f}, 2.2f, col, head, 10, 7);
      break;
    case Hair::Afro:
      b.Shell(kHeadCentre + Vec3{0, 0.05f, -0.03f}, kHeadRadii, 1.32f, cap(0.55f, -0.5f), col, head, 22, 14);
      break;
    case Hair::Mohawk:
      b.Shell(kHeadCentre, kHeadRadii, 1.025f, cap(0.5f, -0.3f), Flat(Darker(s.hair, 0.75f)), head);
      for (int i = 0; i < 5; ++i) {
        float a = -0.9f + 1.8f * float(i) / 4.0f;
        // Sweeps an arc in the x = 0 plane from back to front over the crown, with each tuft's
        // long axis turned outwards.
        Vec3 d{0, std::cos(a), std::sin(a)};
        b.Blob(HeadPoint(d, 0.04f), {0.035f, 0.09f, 0.07f}, 2.0f, col, head, 8, 6, Quat::FromTo(Vec3::Up(), d));
      }
      break;
    case Hair::Ponytail:
      b.Shell(kHeadCentre, kHeadRadii, 1.06f, cap(0.5f, -0.4f), col, head);
      b.Blob(HeadPoint({0, 0.35f, -1.0f}, 0.02f), {0.06f, 0.05f, 0.05f}, 2.0f, Flat(s.shirtAccent), head, 8, 6);
      b.Capsule(HeadPoint({0, 0.3f, -1.0f}, 0.06f), kHeadCentre + Vec3{0, -0.3f, -0.36f}, 0.075f, 0.04f, col, head, 9, 3);
      break;
    case Hair::Curly:
      b.Shell(kHeadCentre, kHeadRadii, 1.05f, cap(0.5f, -0.35f), col, head);
      for (int i = 0; i < 16; ++i) {
        float a = 2 * kPi * float(i) / 16.0f;
        // Alternate curls form two rings of eight. HeadPoint normalises d, so a higher ring value
        // with less sideways spread puts a curl nearer the crown.
        float ring = i % 2 ? 0.55f : 0.85f;
        Vec3 d{std::sin(a) * (1 - ring) * 1.6f, ring, std::cos(a) * (1 - ring) * 1.6f - 0.15f};
        b.Blob(HeadPoint(d, 0.02f), {0.07f, 0.06f, 0.07f}, 2.0f, col, head, 8, 6);
      }
      break;
  }
}

void Torso(MeshBuilder& b, const AvatarStyle& s) {
  // Lower torso follows the hips, upper torso the chest; the belly front breathes.
  WeightFn torso = [](Vec3 p, std::array<uint8_t, 4>& j, std::array<float, 4>& w) {
    float chest = Clamp01((p.y - 0.76f) / 0.2f);
    float belly = p.z > 0.05f ? 0.45f * Clamp01(1 - std::fabs(p.y - 0.84f) / 0.15f) : 0.0f;
    // Hips and spine split what the belly leaves, so the weights sum to 1. At y = 0.86 on the
    // front, chest is 0.5 and belly 0.39, leaving 0.305 each.
    float hips = (1 - chest) * (1 - belly), spine = chest * (1 - belly);
    j = {uint8_t(kHips), uint8_t(kSpine), uint8_t(kBelly), 0};
    w = {hips, spine, belly, 0};
  };
  ColorFn cloth = [s](Vec3 p, Vec3) {
    // The tests run from the bottom up and the first match wins, so the belt only needs its upper
    // limit. Without a belt, 0.66 to 0.71 takes the shirt colour.
    if (p.y < 0.66f) return s.pants;
    if (s.belt && p.y < 0.71f) return Color::Hex(0x3b2a1e);
    if (s.stripe && p.y > 0.9f && p.y < 0.99f) return s.shirtAccent;
    if (p.y > 1.17f) return s.shirtAccent;  // collar
    return s.shirt;
  };
  b.Blob({0, 0.9f, 0}, {0.24f * s.bodyWidth, 0.31f, 0.18f}, 2.6f, cloth, torso, 18, 22);
  b.Capsule(P(kNeck) + Vec3{0, -0.06f, 0}, P(kHead) + Vec3{0, 0.04f, 0}, 0.065f, 0.065f, Flat(s.skin),
            Segments({kNeck, kHead}), 8, 2);
  if (s.emblem) {
    Quat face = Quat::LookRotation({0, 0.1f, 1});
    b.Blob({0.08f, 1.0f, 0.17f}, {0.05f, 0.05f, 0.018f}, 2.0f, Flat(s.shirtAccent), Rigid(kSpine), 10, 6, face);
  }
  // The top edge, at 0.44 + 0.27 = 0.71, lines up with the belt's upper limit and scales with the
  // body width like the torso.
  if (s.skirt)
    b.Cone({0, 0.44f, 0}, 0.33f, 0.27f, 0.24f * s.bodyWidth, Flat(s.pants), Rigid(kHips), 16);
}

void Arm(MeshBuilder& b, const AvatarStyle& s, bool right) {
  int up = right ? kRUpperArm : kLUpperArm, fore = right ? kRForeArm : kLForeArm, hand = right ? kRHand : kLHand;
  Color sleeve = s.shirt;
  Color lower = s.longSleeves ? s.shirt : s.skin;
  b.Blob(P(up), {0.09f, 0.09f, 0.09f}, 2.0f, Flat(sleeve), Segments({up, right ? kRShoulder : kLShoulder}), 10, 7);
  ColorFn upper = [=](Vec3 p, Vec3) {
    // Fraction of the way from shoulder to elbow. Short sleeves end at 0.55; with long ones both
    // colours are the same.
    float t = Dot(p - P(up), (P(fore) - P(up)).Normalized()) / Distance(P(fore), P(up));
    return t < 0.55f ? sleeve : lower;
  };
  b.Capsule(P(up), P(fore), 0.082f, 0.072f, upper, Segments({up, fore}), 10, 3);
  // Starts at the radius the upper arm ends with, so the elbow has no step.
  b.Capsule(P(fore), P(hand), 0.072f, 0.064f, Flat(lower), Segments({up, fore, hand}), 10, 3);
  // Mitten hand with a thumb.
  Vec3 dir = (P(hand) - P(fore)).Normalized();
  float side = right ? 1.0f : -1.0f;
  b.Blob(P(hand) + dir * 0.065f, {0.07f, 0.085f, 0.062f}, 2.2f, Flat(s.skin), Segments({hand, fore}), 10, 7);
  b.Capsule(P(hand) + dir * 0.03f + Vec3{-side * 0.02f, 0, 0.04f}, P(hand) + dir * 0.06f + Vec3{-side * 0.03f, 0, 0.07f},
            0.022f, 0.02f, Flat(s.skin), Rigid(hand), 6, 2);
}

void Leg(MeshBuilder& b, const AvatarStyle& s, bool right) {
  int up = right ? kRUpLeg : kLUpLeg, low = right ? kRLeg : kLLeg, foot = right ? kRFoot : kLFoot;
  // Either shorts or a skirt bares the shin, but only shorts bare the thigh below 0.45, since the
  // skirt's hem already reaches 0.44.
  Color thigh = s.pants, shin = s.shorts || s.skirt ? s.skin : s.pants;
  ColorFn upper = [=](Vec3 p, Vec3) { return s.shorts && p.y < 0.45f ? s.skin : thigh; };
  // Begins above the hip joint and includes the hips in its weights, so the thigh stays joined to
  // the torso when the leg swings.
  b.Capsule(P(up) + Vec3{0, 0.04f, 0}, P(low), 0.125f, 0.105f, upper, Segments({kHips, up, low}), 10, 3);
  b.Capsule(P(low), P(foot), 0.105f, 0.09f, Flat(shin), Segments({up, low, foot}), 10, 3);
  // Chunky shoe with a pale sole.
  Color sole = Color::Hex(0xf2efe9);
  ColorFn shoe = [=](Vec3 p, Vec3) { return p.y < 0.03f ? sole : s.shoes; };
  b.Blob(P(foot) + Vec3{0, -0.035f, 0.05f}, {0.11f, 0.065f, 0.16f}, 3.0f, shoe, Rigid(foot), 12, 8);
}

}  // namespace

Mesh BuildAvatarMesh(const AvatarStyle& s, float detail) {
  Mesh m;
  MeshBuilder b(&m);
  // Must come before the parts, which read the detail as they add their segments.
  b.SetDetail(detail);
  Head(b, s);
  HairPart(b, s);
  Torso(b, s);
  Arm(b, s, true);
  Arm(b, s, false);
  Leg(b, s, true);
  Leg(b, s, false);
  return m;
}

// The triangle limit is a target: if no step meets it, the coarsest mesh, at a detail of about
// 0.36, is returned still over it. The worst case costs 23 full builds.
Mesh BuildLowDetailAvatarMesh(const AvatarStyle& s, size_t maxTriangles) {
  Mesh m;
  // Below about a third of the segments the head and body lose their round shapes; an avatar with
  // many small parts (glasses, curls) then keeps a few more triangles instead.
  for (float detail = 0.8f; detail > 0.35f; detail -= 0.02f) {
    m = BuildAvatarMesh(s, detail);
    // Three indices make a triangle. Detail only falls, so the first mesh that fits is the finest
    // one tried that does.
    if (m.indices.size() / 3 <= maxTriangles) break;
  }
  return m;
}

}  // namespace sb::avatars
