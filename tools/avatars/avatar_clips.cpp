// The clip set every avatar carries: the fighter states (idle, run, attack, won, each also
// holding a bomb overhead), the lobby and shop dances, and sitting in a bumper car. Each clip is
// a pose function of time; looping clips use whole periods so their ends meet.
//
// Angle conventions (engine Euler degrees, bones hang down or point up in the bind pose):
//   arm or leg forward: -x     knee bend: +x     elbow bend forward: -x
//   right arm out sideways: +z, left arm: -z     chest or head lean forward: +x
//   turn towards the right: +y
#include <cmath>

#include "tools/avatars/avatar_gen.h"

namespace sb::avatars {
namespace {

constexpr float kTau = 2 * kPi;
float Sin(float t, float period, float phase = 0) { return std::sin(kTau * (t / period + phase)); }
float Cos(float t, float period, float phase = 0) { return std::cos(kTau * (t / period + phase)); }
float Smooth(float x) { x = Clamp01(x); return x * x * (3 - 2 * x); }

// Relaxed arms and a hint of bend.
void RestArms(Pose& p) {
  p.euler[kRUpperArm] = {4, 0, 7};
  p.euler[kLUpperArm] = {4, 0, -7};
  p.euler[kRForeArm] = {-14, 0, 0};
  p.euler[kLForeArm] = {-14, 0, 0};
}

// Both hands above the head, holding a bomb between them; `lift` raises the arms a little more
// and `lean` tips them forward.
void BombArms(Pose& p, float lift = 0, float lean = 0) {
  p.euler[kRShoulder] = {0, 0, 26};
  p.euler[kLShoulder] = {0, 0, -26};
  p.euler[kRUpperArm] = {14 + lean, 0, 146 + lift};
  p.euler[kLUpperArm] = {14 + lean, 0, -146 - lift};
  p.euler[kRForeArm] = {0, 0, 26 - lift * 0.5f};
  p.euler[kLForeArm] = {0, 0, -26 + lift * 0.5f};
  p.euler[kRHand] = {0, 0, 25};
  p.euler[kLHand] = {0, 0, -25};
}

void Breathe(Pose& p, float t, float period) {
  float b = Sin(t, period);
  p.euler[kSpine].x += 1.5f * b;
  p.euler[kNeck].x -= 1.0f * b;
  p.belly = 1.0f + 0.035f * b;
  p.hips.y += -0.004f + 0.004f * b;
}

// Legs of a run cycle, phase in 0..1 per two steps.
void RunLegs(Pose& p, float ph) {
  float s = std::sin(kTau * ph);
  p.euler[kRUpLeg].x = -38 * s;
  p.euler[kLUpLeg].x = 38 * s;
  p.euler[kRLeg].x = 12 + 58 * std::max(0.0f, std::sin(kTau * ph + 1.3f));
  p.euler[kLLeg].x = 12 + 58 * std::max(0.0f, std::sin(kTau * ph + 1.3f + kPi));
  p.euler[kRFoot].x = -10 * s;
  p.euler[kLFoot].x = 10 * s;
  p.hips.y += 0.055f * std::fabs(std::sin(kTau * ph)) - 0.035f;
  p.euler[kHips].y = 9 * s;
  p.euler[kSpine].y = -12 * s;
}

Pose Idle(float t) {
  Pose p;
  RestArms(p);
  Breathe(p, t, 2.4f);
  p.euler[kRUpperArm].z += 2.5f * Sin(t, 2.4f, 0.1f);
  p.euler[kLUpperArm].z -= 2.5f * Sin(t, 2.4f, 0.1f);
  p.euler[kHead].y = 6 * Sin(t, 4.8f);
  p.euler[kHead].z = 3 * Sin(t, 2.4f, 0.25f);
  p.euler[kHips].z = 1.5f * Sin(t, 4.8f);
  return p;
}

Pose IdleB(float t) {
  Pose p;
  BombArms(p, 3 * Sin(t, 2.4f));
  Breathe(p, t, 2.4f);
  p.euler[kRUpLeg].x = p.euler[kLUpLeg].x = -8;
  p.euler[kRLeg].x = p.euler[kLLeg].x = 14;
  p.hips.y -= 0.012f;
  p.euler[kHead].y = 5 * Sin(t, 4.8f);
  p.euler[kHead].x = -6;
  return p;
}

Pose Run(float t) {
  Pose p;
  float ph = t / 0.6f;
  RunLegs(p, ph);
  float s = std::sin(kTau * ph);
  p.euler[kRUpperArm] = {42 * s, 0, 12};
  p.euler[kLUpperArm] = {-42 * s, 0, -12};
  p.euler[kRForeArm] = {-75 - 15 * s, 0, 0};
  p.euler[kLForeArm] = {-75 + 15 * s, 0, 0};
  p.euler[kSpine].x = 12 + 3 * std::cos(2 * kTau * ph);
  p.euler[kHead].x = -8;
  p.euler[kHead].y = 6 * s;
  return p;
}

Pose RunB(float t) {
  Pose p;
  float ph = t / 0.6f;
  RunLegs(p, ph);
  BombArms(p, 4 * std::cos(2 * kTau * ph));
  p.euler[kSpine].x = 5;
  p.euler[kSpine].y *= 0.4f;
  p.euler[kHead].x = -4;
  return p;
}

// Key poses blended with an ease in and out; keys are (time, pose) in order.
Pose Keys(float t, const std::vector<std::pair<float, Pose>>& keys) {
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const auto& [t0, a] = keys[i];
    const auto& [t1, b] = keys[i + 1];
    if (t > t1) continue;
    float u = Smooth((t - t0) / (t1 - t0));
    Pose p;
    for (int k = 0; k < kBoneCount; ++k) p.euler[size_t(k)] = LerpUnclamped(a.euler[size_t(k)], b.euler[size_t(k)], u);
    p.hips = LerpUnclamped(a.hips, b.hips, u);
    p.belly = LerpUnclamped(a.belly, b.belly, u);
    return p;
  }
  return keys.back().second;
}

Pose Guard() {
  Pose p;
  RestArms(p);
  p.euler[kRUpLeg].x = -10;
  p.euler[kRLeg].x = 14;
  p.euler[kLUpLeg].x = 6;
  p.euler[kLLeg].x = 10;
  return p;
}

Pose Attack(float t) {
  Pose rest = Guard();
  Pose wind = rest;  // right shoulder back, fist cocked, weight on the back foot
  wind.euler[kSpine] = {-6, 28, 0};
  wind.euler[kHips].y = 12;
  wind.euler[kRUpperArm] = {38, 0, 28};
  wind.euler[kRForeArm] = {-118, 0, 0};
  wind.euler[kLUpperArm] = {-45, 0, -18};
  wind.euler[kLForeArm] = {-105, 0, 0};
  wind.euler[kLUpLeg].x = -18;
  wind.euler[kLLeg].x = 24;
  wind.hips = {0, -0.04f, -0.03f};
  Pose hit = wind;  // the punch lands: twist through, arm straight out
  hit.euler[kSpine] = {16, -30, 0};
  hit.euler[kHips].y = -14;
  hit.euler[kRUpperArm] = {-88, 0, 8};
  hit.euler[kRForeArm] = {-6, 0, 0};
  hit.euler[kRHand] = {-8, 0, 0};
  hit.euler[kLUpperArm] = {28, 0, -14};
  hit.euler[kLForeArm] = {-95, 0, 0};
  hit.euler[kLUpLeg].x = -32;
  hit.euler[kLLeg].x = 22;
  hit.euler[kRUpLeg].x = 18;
  hit.euler[kRLeg].x = 10;
  hit.hips = {0, -0.06f, 0.08f};
  Pose follow = hit;  // carry on past the target
  follow.euler[kSpine] = {22, -38, 0};
  follow.euler[kRUpperArm] = {-96, 0, 2};
  follow.euler[kRForeArm] = {0, 0, 0};
  follow.euler[kHead].x = 6;
  follow.hips = {0, -0.07f, 0.11f};
  return Keys(t, {{0.0f, rest}, {0.18f, wind}, {0.29f, hit}, {0.4f, follow}, {0.75f, rest}});
}

Pose AttackB(float t) {
  Pose rest;
  BombArms(rest);
  Pose back = rest;  // rear back with the bomb
  back.euler[kSpine].x = -16;
  BombArms(back, 6, -18);
  back.euler[kRUpLeg].x = back.euler[kLUpLeg].x = -14;
  back.euler[kRLeg].x = back.euler[kLLeg].x = 26;
  back.hips = {0, -0.05f, -0.05f};
  Pose slam = rest;  // lunge and swing the bomb forward
  slam.euler[kSpine].x = 30;
  BombArms(slam, -6, 20);
  slam.euler[kHead].x = -10;
  slam.euler[kRUpLeg].x = -36;
  slam.euler[kRLeg].x = 28;
  slam.euler[kLUpLeg].x = 22;
  slam.euler[kLLeg].x = 8;
  slam.hips = {0, -0.07f, 0.12f};
  Pose over = slam;
  over.euler[kSpine].x = 36;
  BombArms(over, -8, 26);
  over.hips = {0, -0.08f, 0.14f};
  return Keys(t, {{0.0f, rest}, {0.2f, back}, {0.33f, slam}, {0.45f, over}, {0.75f, rest}});
}

// A hop per period with a crouch between hops.
void Hop(Pose& p, float t, float period, float height) {
  float s = Sin(t, period);
  float air = std::max(0.0f, s), crouch = std::max(0.0f, -s);
  p.hips.y += height * air - 0.09f * crouch;
  p.euler[kRUpLeg].x = p.euler[kLUpLeg].x = -34 * crouch - 6 * air;
  p.euler[kRLeg].x = p.euler[kLLeg].x = 62 * crouch + 14 * air;
  p.euler[kRFoot].x = p.euler[kLFoot].x = -26 * crouch + 20 * air;
  p.euler[kSpine].x = 10 * crouch - 6 * air;
}

Pose Won(float t) {
  Pose p;
  Hop(p, t, 1.0f, 0.16f);
  float pump = Sin(t, 0.5f);
  p.euler[kRUpperArm] = {-10, 0, 150 + 8 * pump};
  p.euler[kLUpperArm] = {-10, 0, -150 - 8 * pump};
  p.euler[kRForeArm] = {-25 - 25 * pump, 0, 10};
  p.euler[kLForeArm] = {-25 - 25 * pump, 0, -10};
  p.euler[kHead].x = -12;
  p.euler[kHead].z = 6 * Sin(t, 1.0f);
  return p;
}

Pose WonB(float t) {
  Pose p;
  Hop(p, t, 1.0f, 0.14f);
  BombArms(p, 8 * Sin(t, 0.5f));
  p.euler[kSpine].z = 6 * Sin(t, 1.0f, 0.25f);
  p.euler[kHead].x = -10;
  return p;
}

// The stored dance "Won" plays "Dance": a side-step groove raising the roof.
Pose Dance(float t) {
  Pose p;
  float beat = Sin(t, 0.5f);
  p.hips.x = 0.07f * Sin(t, 2.0f);
  p.hips.y = -0.035f * (0.5f + 0.5f * Cos(t, 0.5f));
  p.euler[kHips].z = -7 * Sin(t, 2.0f);
  p.euler[kSpine].z = 10 * Sin(t, 2.0f);
  p.euler[kRUpperArm] = {-20, 0, 100 + 18 * beat};
  p.euler[kLUpperArm] = {-20, 0, -100 - 18 * beat};
  p.euler[kRForeArm] = {0, 0, 75};
  p.euler[kLForeArm] = {0, 0, -75};
  p.euler[kRUpLeg].z = 4 + 6 * std::max(0.0f, Sin(t, 2.0f));
  p.euler[kLUpLeg].z = -4 + 6 * std::min(0.0f, Sin(t, 2.0f));
  p.euler[kRLeg].x = p.euler[kLLeg].x = 12 + 10 * (0.5f + 0.5f * Cos(t, 0.5f));
  p.euler[kRUpLeg].x = p.euler[kLUpLeg].x = -6 - 5 * (0.5f + 0.5f * Cos(t, 0.5f));
  p.euler[kHead].x = 9 * beat;
  p.euler[kHead].z = -6 * Sin(t, 2.0f);
  return p;
}

// Disco point: up to the right, down across to the left, hand on hip.
Pose Dance0(float t) {
  Pose p;
  float side = Sin(t, 1.6f);
  float up = Smooth(0.5f + 0.5f * side * 1.6f);
  p.euler[kRUpperArm] = {LerpUnclamped(-55, -25, up), 0, LerpUnclamped(-20, 150, up)};
  p.euler[kRForeArm] = {LerpUnclamped(-25, 0, up), 0, 0};
  p.euler[kRHand] = {0, 0, 10};
  p.euler[kLUpperArm] = {5, 0, -42};
  p.euler[kLForeArm] = {-20, -60, -80};
  p.euler[kHips].y = 14 * side;
  p.euler[kSpine].z = -10 * side;
  p.euler[kHead].z = -8 * side;
  p.euler[kHead].x = -6 * side;
  p.hips.x = 0.06f * side;
  p.hips.y = -0.03f * (0.5f + 0.5f * Cos(t, 0.4f));
  p.euler[kRUpLeg].z = 10 * std::max(0.0f, side);
  p.euler[kLUpLeg].z = -10 * std::max(0.0f, -side);
  p.euler[kRLeg].x = p.euler[kLLeg].x = 10 + 8 * (0.5f + 0.5f * Cos(t, 0.4f));
  return p;
}

// Robot: sharp moves between held poses.
Pose Dance1(float t) {
  Pose a;
  a.euler[kRUpperArm] = {0, 0, 88};
  a.euler[kRForeArm] = {-90, 0, 0};
  a.euler[kLUpperArm] = {0, 0, -88};
  a.euler[kLForeArm] = {-90, 0, 0};
  a.euler[kHead].y = 25;
  Pose b;
  b.euler[kRUpperArm] = {-88, 0, 0};
  b.euler[kRForeArm] = {0, 0, 90};
  b.euler[kLUpperArm] = {-88, 0, 0};
  b.euler[kLForeArm] = {0, 0, -90};
  b.euler[kSpine].y = -25;
  b.euler[kHead].y = -25;
  b.hips.y = -0.05f;
  b.euler[kRLeg].x = b.euler[kLLeg].x = 20;
  b.euler[kRUpLeg].x = b.euler[kLUpLeg].x = -10;
  Pose c;
  c.euler[kRUpperArm] = {0, 0, 170};
  c.euler[kRForeArm] = {0, 0, 0};
  c.euler[kLUpperArm] = {-88, 0, 0};
  c.euler[kLForeArm] = {-90, 0, 0};
  c.euler[kSpine].z = -12;
  c.euler[kHead].z = 15;
  Pose d;
  d.euler[kRUpperArm] = {-40, 0, 40};
  d.euler[kRForeArm] = {-90, 0, 0};
  d.euler[kLUpperArm] = {-40, 0, -40};
  d.euler[kLForeArm] = {-90, 0, 0};
  d.euler[kSpine].y = 25;
  d.euler[kHead].y = -20;
  d.hips.y = -0.05f;
  d.euler[kRLeg].x = d.euler[kLLeg].x = 20;
  d.euler[kRUpLeg].x = d.euler[kLUpLeg].x = -10;
  const float hold = 0.5f, snap = 0.08f;
  return Keys(t, {{0.0f, a}, {hold - snap, a}, {hold, b}, {2 * hold - snap, b}, {2 * hold, c},
                  {3 * hold - snap, c}, {3 * hold, d}, {4 * hold - snap, d}, {4 * hold, a}});
}

// Chicken: elbows flap, knees bounce, head pecks.
Pose Dance2(float t) {
  Pose p;
  float flap = std::fabs(Sin(t, 0.8f));
  float bounce = std::fabs(Sin(t, 0.8f, 0.25f));
  p.euler[kRUpperArm] = {20, 0, 38 + 40 * flap};
  p.euler[kLUpperArm] = {20, 0, -38 - 40 * flap};
  p.euler[kRForeArm] = {-150, 0, 0};
  p.euler[kLForeArm] = {-150, 0, 0};
  p.euler[kNeck].x = 16 * Sin(t, 0.4f);
  p.euler[kHead].x = -8 * Sin(t, 0.4f);
  p.hips.y = -0.07f * bounce;
  p.euler[kRUpLeg].x = p.euler[kLUpLeg].x = -26 * bounce;
  p.euler[kRLeg].x = p.euler[kLLeg].x = 48 * bounce;
  p.euler[kRFoot].x = p.euler[kLFoot].x = -20 * bounce;
  p.euler[kSpine].x = 14 * bounce;
  p.euler[kHips].y = 12 * Sin(t, 1.6f);
  return p;
}

// Spin and hop with arms out wide.
Pose Dance3(float t) {
  Pose p;
  float ph = t / 2.4f;
  p.euler[kHips].y = 360 * Smooth(ph);
  float hop = std::fabs(Sin(t, 1.2f));
  p.hips.y = 0.09f * hop - 0.02f;
  float wave = Sin(t, 0.6f);
  p.euler[kRUpperArm] = {0, 0, 95 + 22 * wave};
  p.euler[kLUpperArm] = {0, 0, -95 + 22 * wave};
  p.euler[kRForeArm] = {0, 0, 15 * wave};
  p.euler[kLForeArm] = {0, 0, 15 * wave};
  p.euler[kRUpLeg].x = -18 * hop;
  p.euler[kRLeg].x = 40 * hop;
  p.euler[kLUpLeg].z = -10 * hop;
  p.euler[kHead].x = -14 * hop;
  p.euler[kSpine].z = 6 * wave;
  return p;
}

// Floss: straight arms swing side to side, one in front and one behind, hips the other way.
Pose Dance4(float t) {
  Pose p;
  float s = Sin(t, 0.8f);
  float c = Cos(t, 1.6f);
  float fb = std::fabs(c) < 0.3f ? c / 0.3f : (c > 0 ? 1.0f : -1.0f);
  p.euler[kRUpperArm] = {-28 * fb, 0, 18 + 30 * s};
  p.euler[kLUpperArm] = {28 * fb, 0, -18 + 30 * s};
  p.euler[kRForeArm] = {-6, 0, 0};
  p.euler[kLForeArm] = {-6, 0, 0};
  p.hips.x = -0.08f * s;
  p.euler[kHips].z = 8 * s;
  p.euler[kSpine].z = -12 * s;
  p.euler[kHead].z = 6 * s;
  p.euler[kRLeg].x = p.euler[kLLeg].x = 8;
  p.euler[kRUpLeg].z = 6 * s;
  p.euler[kLUpLeg].z = 6 * s;
  return p;
}

// Seated in a bumper car, both hands on the wheel, steering and bobbing.
Pose CarSitting(float t) {
  Pose p;
  p.hips.y = -0.3f + 0.01f * Sin(t, 0.5f);
  p.euler[kRUpLeg] = {-86, 0, 4};
  p.euler[kLUpLeg] = {-86, 0, -4};
  p.euler[kRLeg].x = p.euler[kLLeg].x = 84;
  float steer = Sin(t, 2.0f);
  p.euler[kRUpperArm] = {-55 + 8 * steer, 0, 12};
  p.euler[kLUpperArm] = {-55 - 8 * steer, 0, -12};
  p.euler[kRForeArm] = {-38, 0, 0};
  p.euler[kLForeArm] = {-38, 0, 0};
  p.euler[kSpine].x = 4;
  p.euler[kSpine].z = -4 * steer;
  p.euler[kHead].y = 8 * steer;
  p.euler[kHead].z = 4 * steer;
  return p;
}

}  // namespace

std::vector<ClipDef> AvatarClips() {
  return {
      {"Idle", 4.8f, true, Idle},       {"IdleB", 4.8f, true, IdleB},
      {"Run", 0.6f, true, Run},         {"RunB", 0.6f, true, RunB},
      {"Attack", 0.75f, false, Attack}, {"AttackB", 0.75f, false, AttackB},
      {"Won", 1.0f, true, Won},         {"WonB", 1.0f, true, WonB},
      {"Dance", 2.0f, true, Dance},     {"Dance0", 3.2f, true, Dance0},
      {"Dance1", 2.0f, true, Dance1},   {"Dance2", 1.6f, true, Dance2},
      {"Dance3", 2.4f, true, Dance3},   {"Dance4", 1.6f, true, Dance4},
      {"CarSitting", 2.0f, true, CarSitting},
  };
}

std::array<Mat4, kBoneCount> PoseWorld(const Pose& pose) {
  std::array<Mat4, kBoneCount> world;
  const auto& sk = Skeleton();
  for (int i = 0; i < kBoneCount; ++i) {
    const BoneDef& b = sk[size_t(i)];
    Vec3 local = b.parent >= 0 ? b.pos - sk[size_t(b.parent)].pos : b.pos;
    if (i == kHips) local += pose.hips;
    Vec3 scale = i == kBelly ? Vec3::One() * pose.belly : Vec3::One();
    Mat4 m = Mat4::TRS(local, Quat::Euler(pose.euler[size_t(i)]), scale);
    world[size_t(i)] = b.parent >= 0 ? world[size_t(b.parent)] * m : m;
  }
  return world;
}

}  // namespace sb::avatars
