// Water, particles, lines and world-space sprites: the scene's moving decoration.
//
// All of them are ordinary components. Particles simulate on the CPU in Update (game time, so a
// paused game pauses them) with their own small random stream, so visual effects never change
// the game's random draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/ui_draw.h"

namespace sb {

// A moving water plane centred on its object (waves in the vertex shader, a fresnel blend of
// deep and shallow colours with the sky, sun glints, and foam rings around islands).
class WaterSurface : public ComponentOf<WaterSurface> {
 public:
  float size = 240.0f;        // width and depth of the plane
  int resolution = 48;        // grid cells a side
  float waveHeight = 0.18f;
  float waveLength = 7.0f;
  float waveSpeed = 1.0f;
  Color deepColor = Color::Hex(0x1577c9);
  Color shallowColor = Color::Hex(0x3fd0e0);
  Color foamColor = Color::White();
  // Foam rings where the water meets round islands: (x, z) centre and radius, world units.
  struct FoamCircle { float x = 0, z = 0, radius = 1; };
  std::vector<FoamCircle> foam;
  float foamWidth = 0.9f;
  // Shadow-map shadows on the water. Off by default: they are rarely seen there and cost a
  // noticeable share of a software-rendered frame.
  bool receiveShadows = false;
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<WaterSurface*>& All();
};

enum class ParticleEnd { None, Disable, Destroy };

// Colour and size over a particle's life: start, middle (at `midPoint`) and end.
struct ParticleGradient {
  Color start = Color::White();
  Color mid = Color::White();
  Color end = Color::White().WithAlpha(0);
  float midPoint = 0.5f;
  Color At(float t) const;
};

// A CPU particle system drawn as camera-facing quads.
//
// Plays when its object becomes active (so cloning an effect template plays it) unless
// `playOnEnable` is off; the first particles appear at the next Update, so fields set right
// after adding the component still count. Emits `burst` particles at once and `rate` a second while emitting, for
// `duration` seconds (or for ever with `loop`). When it has stopped emitting and its last
// particle died, it ends: `endAction` disables or destroys its object. `lifetime` > 0 ends it on
// a timer regardless.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  // emission
  int burst = 20;
  float rate = 0.0f;
  float duration = 1.0f;
  bool loop = false;
  bool playOnEnable = true;
  int maxParticles = 400;
  // a new particle
  float lifeMin = 0.6f, lifeMax = 1.0f;
  float speedMin = 2.0f, speedMax = 5.0f;
  Vec3 direction = Vec3::Up();  // local to the object
  float spreadDegrees = 180.0f; // cone half-angle around `direction`; 180 = all directions
  float shapeRadius = 0.1f;     // spawn inside a sphere of this radius
  float sizeStart = 0.4f, sizeEnd = 0.1f;
  float sizeJitter = 0.3f;      // +- fraction of the size
  float spinDegrees = 0.0f;     // random spin speed up to this, degrees a second
  ParticleGradient color;
  bool randomHue = false;       // confetti: each particle's colour picked from `palette`
  std::vector<Color> palette;
  // motion
  Vec3 gravity = {0, -9.8f, 0};
  float gravityScale = 0.0f;
  float drag = 0.0f;            // fraction of speed lost a second
  bool worldSpace = true;       // particles stay where they were emitted when the object moves
  // look
  uint32_t texture = 0;         // 0: a soft round dot
  bool additive = false;
  bool stretch = false;         // stretch along velocity (sparks, trails)
  // ending
  ParticleEnd endAction = ParticleEnd::None;
  float lifetime = 0.0f;        // > 0: end after this many seconds whatever else happens

  void Play();
  void Stop(bool clearParticles = false);
  void Emit(int count);
  bool IsPlaying() const { return sim_->pendingPlay || sim_->emitting || !sim_->particles.empty(); }
  size_t ParticleCount() const { return sim_->particles.size(); }
  void Simulate(float dt);  // one step; Update calls it with the game's delta time

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static const std::vector<ParticleSystem*>& All();

  struct Particle {
    Vec3 pos, vel;
    float age = 0, life = 1, size = 1, spin = 0, angle = 0;
    Color tint = Color::White();
  };
  struct Sim {
    std::vector<Particle> particles;
    bool emitting = false;
    bool pendingPlay = false;
    float time = 0;
    float emitCarry = 0;
    float alive = 0;
    uint64_t rng = 0;
    uint32_t plays = 0;
  };
  const Sim& State() const { return sim_.value; }

 private:
  float Rand01();
  void Finish();
  Transient<Sim> sim_;
};

// Ready-made looks. Each sets up a fresh system's fields (burst, colours, gravity, ending).
namespace ParticlePresets {
void Explosion(ParticleSystem& ps);
void Splash(ParticleSystem& ps);
void Confetti(ParticleSystem& ps);
void Sparkles(ParticleSystem& ps);
void Trail(ParticleSystem& ps);
}  // namespace ParticlePresets

// A straight line between two points, `startWidth` to `endWidth` wide, facing the camera.
class LineRenderer : public ComponentOf<LineRenderer> {
 public:
  Vec3 start, end;
  bool useWorldSpace = true;  // otherwise the points are local to the object
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();
  uint32_t texture = 0;
  void SetPositions(Vec3 a, Vec3 b) { start = a; end = b; }
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<LineRenderer*>& All();
};

enum class SpriteFacing {
  Flat,       // lies in the object's x-z plane (rings and markers on the ground)
  Billboard,  // turns to face the camera
};

// A textured quad in the world, centred on its object and scaled by its object's scale.
class WorldSprite : public ComponentOf<WorldSprite> {
 public:
  uint32_t texture = 0;  // 0: plain colour
  Color color = Color::White();
  Vec2 size = {1, 1};
  SpriteFacing facing = SpriteFacing::Flat;
  bool additive = false;
  int sortOrder = 0;     // higher draws later among sprites
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<WorldSprite*>& All();
};

// A soft dark disc on the ground under its object: the cheap shadow of a character (and the
// only one when shadow mapping is off). It lies at `groundY`, shrinks and fades as the object
// rises `fadeHeight` above it, and disappears once the object drops below the ground.
class BlobShadow : public ComponentOf<BlobShadow> {
 public:
  float radius = 0.6f;
  float opacity = 0.4f;
  float groundY = 0.0f;
  float fadeHeight = 4.0f;
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<BlobShadow*>& All();
};

// Procedural textures the effects use, made once (ids work headless too).
namespace BuiltinTextures {
TextureHandle SoftDot();  // round, soft-edged white dot (particles)
TextureHandle Ring();     // white ring with soft edges (indicators under fighters)
TextureHandle Disc();     // filled circle with an antialiased edge (area markers)
TextureHandle Square();   // confetti and sparkles' hard chips
}  // namespace BuiltinTextures

}  // namespace sb
