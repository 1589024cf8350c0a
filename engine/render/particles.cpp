// CPU particle simulation and the preset looks.
#include <algorithm>
#include <cmath>

#include "engine/render/effects.h"
#include "engine/render/registry.h"

namespace sb {

// The clamp keeps m strictly between 0 and 1, so neither division can be by zero, even for a
// midPoint of 0 or 1. With midPoint 0.3, t = 0.65 gives (0.65 - 0.3) / 0.7 = 0.5, halfway from mid
// to end.
Color ParticleGradient::At(float t) const {
  float m = Clamp(midPoint, 0.01f, 0.99f);
  if (t <= m) return Lerp(start, mid, t / m);
  return Lerp(mid, end, (t - m) / (1.0f - m));
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return EnabledList<ParticleSystem>(); }

float ParticleSystem::Rand01() {
  // xorshift64*: a private stream, so effects never draw from the game's random numbers.
  uint64_t& x = sim_->rng;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  // The shift keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and
  // cannot round up to 1.
  return float((x * 2685821657736338717ull) >> 40) / float(1ull << 24);
}

// Playing is only requested here and happens in the next Update, so fields set in between still
// shape the opening burst.
void ParticleSystem::OnEnable() {
  AddEnabled(this);
  if (playOnEnable) sim_->pendingPlay = true;
}

void ParticleSystem::OnDisable() {
  RemoveEnabled(this);
  sim_->particles.clear();
  sim_->emitting = false;
  sim_->pendingPlay = false;
}

// Restarts the clocks and the emission but keeps particles already in flight; they count towards
// maxParticles and can leave less room for the new burst.
void ParticleSystem::Play() {
  Sim& s = sim_.value;
  s.pendingPlay = false;
  // Seeded from where and when it plays: deterministic for a run, different between effects.
  uint64_t frame = Engine::HasCurrent() ? Engine::Current().GetTime().frame : 0;
  // The play counter goes into the high half so that two plays of one effect within the same frame
  // get different seeds.
  s.rng = (uint64_t(HandleSlot()) * 0x9E3779B97F4A7C15ull) ^ (frame * 0xBF58476D1CE4E5B9ull) ^ (uint64_t(++s.plays) << 32) ^ 0x2545F4914F6CDD1Dull;
  // Zero is a fixed point of the xorshift steps: the stream would return 0 for ever.
  if (s.rng == 0) s.rng = 1;
  s.emitting = true;
  s.time = 0;
  s.alive = 0;
  s.emitCarry = 0;
  if (burst > 0) Emit(burst);
}

// Without clearParticles the living ones fly on, and Simulate calls Finish when the last one dies.
// With it, Update finds nothing to do and returns early, so endAction does not run from there.
void ParticleSystem::Stop(bool clearParticles) {
  sim_->emitting = false;
  sim_->pendingPlay = false;
  if (clearParticles) sim_->particles.clear();
}

// Adds up to count particles and silently drops those beyond maxParticles. It does not touch the
// emitting state, so it also works on a stopped system.
void ParticleSystem::Emit(int count) {
  Sim& s = sim_.value;
  if (!GetObject()) return;
  Object& o = Obj();
  Vec3 dir = direction.LengthSq() > 0 ? direction.Normalized() : Vec3::Up();
  // Two axes across the emission direction for the cone.
  Vec3 side = std::fabs(dir.y) < 0.9f ? Cross(dir, Vec3::Up()).Normalized() : Cross(dir, Vec3::Right()).Normalized();
  Vec3 side2 = Cross(dir, side);
  // The spread is measured from the axis: 90 degrees gives cosMax = 0, a hemisphere, and 180 gives
  // -1, the full sphere.
  float cosMax = std::cos(Clamp(spreadDegrees, 0.0f, 180.0f) * kDeg2Rad);
  for (int i = 0; i < count && int(s.particles.size()) < maxParticles; ++i) {
    Particle p;
    // Uniform direction inside the cone.
    float cz = 1.0f - Rand01() * (1.0f - cosMax);
    // Rounding can push cz * cz slightly above 1; the max keeps the square root from returning
    // NaN.
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    float phi = Rand01() * 2 * kPi;
    Vec3 d = dir * cz + side * (sz * std::cos(phi)) + side2 * (sz * std::sin(phi));
    Vec3 offset{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
    offset = ClampLength(offset, 1.0f) * shapeRadius;
    float speed = speedMin + (speedMax - speedMin) * Rand01();
    // World-space particles are placed once and then ignore the object's movement; the others stay
    // in its local space and follow it.
    if (worldSpace) {
      p.pos = o.TransformPoint(offset);
      p.vel = o.TransformDirection(d) * speed;
    } else {
      p.pos = offset;
      p.vel = d * speed;
    }
    p.life = std::max(0.01f, lifeMin + (lifeMax - lifeMin) * Rand01());
    // A factor around 1: a sizeJitter of 0.4 gives 0.6 to 1.4.
    p.size = 1.0f + (Rand01() * 2 - 1) * sizeJitter;
    p.spin = (Rand01() * 2 - 1) * spinDegrees * kDeg2Rad;
    p.angle = Rand01() * 2 * kPi;
    if (randomHue && !palette.empty()) p.tint = palette[size_t(Rand01() * palette.size()) % palette.size()];
    s.particles.push_back(p);
  }
}

// Emission comes before movement, so particles emitted by rate already age and move by dt in this
// same step.
void ParticleSystem::Simulate(float dt) {
  Sim& s = sim_.value;
  if (dt <= 0) return;
  s.time += dt;
  s.alive += dt;
  if (s.emitting) {
    if (rate > 0) {
      // The fraction left over is carried to later steps, so low rates still emit. At rate 14 and
      // 60 steps a second each step adds 0.233; the fifth reaches 1.167, emits one and keeps
      // 0.167.
      s.emitCarry += rate * dt;
      int n = int(s.emitCarry);
      s.emitCarry -= float(n);
      if (n > 0) Emit(n);
    }
    if (!loop && s.time >= duration) s.emitting = false;
  }
  // Local particles need gravity turned into the object's space, or a tilted object would make
  // them fall sideways.
  Vec3 g = worldSpace || !GetObject() ? gravity * gravityScale
                                      : Obj().InverseTransformDirection(gravity * gravityScale);
  // A long step could make 1 - drag * dt negative and reverse the velocities; the floor just stops
  // the particles. Drag 2.5 with dt 0.1 keeps 0.75.
  float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (Particle& p : s.particles) {
    p.age += dt;
    p.vel = (p.vel + g * dt) * keep;
    p.pos += p.vel * dt;
    p.angle += p.spin * dt;
  }
  s.particles.erase(std::remove_if(s.particles.begin(), s.particles.end(),
                                   [](const Particle& p) { return p.age >= p.life; }),
                    s.particles.end());
  // Time since Play also ends looping effects, and cuts off particles still alive. The plays check
  // below keeps a system that has never played from finishing at once.
  bool timedOut = lifetime > 0 && s.alive >= lifetime;
  if (timedOut || (!s.emitting && s.particles.empty() && s.plays > 0)) Finish();
}

// The state is emptied before the end action, so with ParticleEnd::None the next Update returns
// early and does not finish again.
void ParticleSystem::Finish() {
  Sim& s = sim_.value;
  s.emitting = false;
  s.particles.clear();
  switch (endAction) {
    case ParticleEnd::None: break;
    case ParticleEnd::Disable: Obj().SetActive(false); break;
    case ParticleEnd::Destroy: Destroy(GetObject()); break;
  }
}

void ParticleSystem::Update() {
  Sim& s = sim_.value;
  if (s.pendingPlay) {
    Play();
    return;  // the new particles start moving next frame
  }
  if (!s.emitting && s.particles.empty()) return;
  Simulate(GameTime().deltaTime);
}

// ---- presets ----------------------------------------------------------------------------------

namespace ParticlePresets {

// The presets assign only the fields they name and leave the others as they were, so a preset
// applied over another can inherit settings from it.
void Explosion(ParticleSystem& ps) {
  ps.burst = 46;
  ps.rate = 0;
  ps.duration = 0.1f;
  ps.lifeMin = 0.35f; ps.lifeMax = 0.8f;
  ps.speedMin = 3.0f; ps.speedMax = 9.0f;
  ps.spreadDegrees = 180;
  ps.shapeRadius = 0.4f;
  ps.sizeStart = 1.5f; ps.sizeEnd = 0.3f; ps.sizeJitter = 0.4f;
  ps.color = {Color::Hex(0xfff6b0), Color::Hex(0xff8a1f), Color::Hex(0x5a4a48, 0.0f), 0.3f};
  ps.gravityScale = -0.15f;  // smoke drifts up a little
  ps.drag = 2.5f;
  ps.additive = false;
  ps.endAction = ParticleEnd::Destroy;
}

void Splash(ParticleSystem& ps) {
  ps.burst = 36;
  ps.duration = 0.1f;
  ps.lifeMin = 0.5f; ps.lifeMax = 0.9f;
  ps.speedMin = 3.0f; ps.speedMax = 7.0f;
  ps.direction = Vec3::Up();
  ps.spreadDegrees = 35;
  ps.shapeRadius = 0.5f;
  ps.sizeStart = 0.45f; ps.sizeEnd = 0.15f;
  ps.color = {Color::White(), Color::Hex(0xc8f4ff, 0.9f), Color::Hex(0x8fdcf5, 0.0f), 0.5f};
  ps.gravityScale = 1.2f;
  ps.endAction = ParticleEnd::Destroy;
}

void Confetti(ParticleSystem& ps) {
  ps.burst = 70;
  ps.duration = 0.1f;
  ps.lifeMin = 1.6f; ps.lifeMax = 2.6f;
  ps.speedMin = 4.0f; ps.speedMax = 9.0f;
  ps.direction = Vec3::Up();
  ps.spreadDegrees = 40;
  ps.sizeStart = 0.22f; ps.sizeEnd = 0.22f; ps.sizeJitter = 0.3f;
  ps.spinDegrees = 540;
  // The gradient stays white and only fades out after 80% of the life, leaving the colour to the
  // palette.
  ps.color = {Color::White(), Color::White(), Color::White().WithAlpha(0), 0.8f};
  ps.randomHue = true;
  ps.palette = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3ec1ff), Color::Hex(0x5ce65c),
                Color::Hex(0xb66dff), Color::Hex(0xff9a3c)};
  ps.gravityScale = 0.35f;
  ps.drag = 1.2f;
  ps.texture = BuiltinTextures::Square().id;
  ps.endAction = ParticleEnd::Destroy;
}

void Sparkles(ParticleSystem& ps) {
  ps.burst = 0;
  ps.rate = 14;
  ps.loop = true;
  ps.lifeMin = 0.5f; ps.lifeMax = 1.0f;
  ps.speedMin = 0.2f; ps.speedMax = 0.9f;
  ps.spreadDegrees = 180;
  ps.shapeRadius = 0.8f;
  ps.sizeStart = 0.05f; ps.sizeEnd = 0.0f;
  ps.color = {Color::Hex(0xfffbe0), Color::Hex(0xffe27a), Color::Hex(0xffc94a, 0.0f), 0.3f};
  ps.additive = true;
  ps.sizeJitter = 0.5f;
  ps.sizeStart = 0.28f;
  ps.endAction = ParticleEnd::None;
}

void Trail(ParticleSystem& ps) {
  ps.burst = 0;
  ps.rate = 40;
  ps.loop = true;
  ps.lifeMin = 0.3f; ps.lifeMax = 0.5f;
  ps.speedMin = 0.0f; ps.speedMax = 0.3f;
  ps.shapeRadius = 0.12f;
  ps.sizeStart = 0.35f; ps.sizeEnd = 0.05f; ps.sizeJitter = 0.1f;
  ps.color = {Color::White().WithAlpha(0.8f), Color::Hex(0xd9f2ff, 0.5f), Color::Hex(0xd9f2ff, 0.0f), 0.4f};
  // Particles stay where they were emitted, which draws the trail behind a moving object.
  ps.worldSpace = true;
  ps.endAction = ParticleEnd::None;
}

}  // namespace ParticlePresets

}  // namespace sb
