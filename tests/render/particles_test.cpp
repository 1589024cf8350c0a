// Particle systems: bursts and rates, colour and size over life, gravity, local and world space,
// playing on activation and clone, and ending by themselves or on a timer.
#include <gtest/gtest.h>

#include "engine/render/render.h"

namespace sb {
namespace {

// Runs particle systems without a renderer and reads back their counts, positions and playing
// state. A system made by Make is playing at once but emits only when a frame runs, so tests set
// its fields in between. Run advances the engine in fixed steps of 1/60 second, which keeps
// timings repeatable; some tests call Simulate or Emit directly instead.
class RenderParticles : public ::testing::Test {
 protected:
  ParticleSystem* Make(Vec3 pos = {}) {
    Object* o = engine.Create("Fx");
    o->SetPosition(pos);
    return o->Add<ParticleSystem>();
  }
  void Run(float seconds) {
    // Adding a half rounds to whole frames, so a product just under 1 still runs one frame; 0.25
    // seconds gives int(15.5), or 15 frames.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine.Frame(1.0 / 60);
  }
  Engine engine{3};
};

TEST_F(RenderParticles, BurstPlaysOnActivationAndEndsByItself) {
  ParticleSystem* ps = Make();
  ps->burst = 12;
  // Equal limits take the randomness out of the lifetime, so all 12 particles die together.
  ps->lifeMin = ps->lifeMax = 0.5f;
  ps->duration = 0.1f;
  EXPECT_TRUE(ps->IsPlaying());
  Run(1.0f / 60);
  EXPECT_EQ(ps->ParticleCount(), 12u);
  Run(0.25f);
  // 16 frames are about 0.27 seconds: emission is over, but the half-second lives are not.
  EXPECT_EQ(ps->ParticleCount(), 12u);
  Run(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(RenderParticles, EndActions) {
  ParticleSystem* dis = Make();
  dis->lifeMin = dis->lifeMax = 0.2f;
  dis->duration = 0.1f;
  dis->endAction = ParticleEnd::Disable;
  ParticleSystem* des = Make();
  des->lifeMin = des->lifeMax = 0.2f;
  des->duration = 0.1f;
  des->endAction = ParticleEnd::Destroy;
  // A Ref tests false once its object is destroyed, where a raw pointer would dangle. The disabled
  // object lives on, so a plain pointer will do for it.
  Ref<Object> destroyed = des->GetObject();
  Object* disabledObj = dis->GetObject();
  Run(0.5f);
  EXPECT_FALSE(disabledObj->ActiveSelf());
  EXPECT_FALSE(destroyed);
  // Shown again, it plays again.
  disabledObj->SetActive(true);
  Run(1.0f / 60);
  EXPECT_GT(dis->ParticleCount(), 0u);
}

TEST_F(RenderParticles, LifetimeTimerEndsALoopingSystem) {
  ParticleSystem* ps = Make();
  ps->burst = 0;
  ps->rate = 50;
  ps->loop = true;
  // This times the system as a whole, unlike lifeMin and lifeMax, which are for single particles.
  ps->lifetime = 1.0f;
  ps->endAction = ParticleEnd::Disable;
  Run(0.5f);
  EXPECT_GT(ps->ParticleCount(), 15u);
  // 30 and 36 frames make 1.1 seconds, just past the timer.
  Run(0.6f);
  EXPECT_FALSE(ps->GetObject()->ActiveSelf());
}

TEST_F(RenderParticles, RateEmitsOverTimeAndStopHalts) {
  ParticleSystem* ps = Make();
  ps->burst = 0;
  ps->rate = 60;
  ps->loop = true;
  // Lives far longer than the test mean that no particle dies, so the count equals the number
  // emitted.
  ps->lifeMin = ps->lifeMax = 10.0f;
  Run(1.0f);
  EXPECT_NEAR(double(ps->ParticleCount()), 60.0, 2.0);
  ps->Stop();
  Run(0.5f);
  EXPECT_NEAR(double(ps->ParticleCount()), 60.0, 2.0);
  // Plain Stop only ends emission and leaves living particles alone; passing true removes them
  // too.
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(RenderParticles, MaxParticlesCapsEmission) {
  ParticleSystem* ps = Make();
  ps->maxParticles = 5;
  // Emit is called without a frame, so the cap has to hold on this path as well.
  ps->Emit(50);
  EXPECT_LE(ps->ParticleCount(), 5u);
}

TEST_F(RenderParticles, GravityPullsAndWorldSpaceStaysBehind) {
  ParticleSystem* world = Make({0, 10, 0});
  world->playOnEnable = false;
  // With no starting speed and no radius, particles begin exactly at the emitter and only gravity
  // can move them.
  world->speedMin = world->speedMax = 0;
  world->shapeRadius = 0;
  world->gravityScale = 1;
  world->lifeMin = world->lifeMax = 5;
  world->Play();
  world->Simulate(1.0f);
  ASSERT_FALSE(world->State().particles.empty());
  // One whole-second step updates velocity first, to -9.8, then position, giving 0.2. Splitting it
  // into small steps would come near 5.1 and fail.
  EXPECT_NEAR(world->State().particles[0].pos.y, 10.0f - 9.8f, 0.01f);
  // Moving the emitter leaves world-space particles where they are.
  world->GetObject()->SetPosition({5, 10, 0});
  world->Simulate(0.01f);
  EXPECT_NEAR(world->State().particles[0].pos.x, 0.0f, 1e-3f);

  ParticleSystem* local = Make({0, 0, 0});
  local->playOnEnable = false;
  local->worldSpace = false;
  local->speedMin = local->speedMax = 0;
  local->shapeRadius = 0;
  local->lifeMin = local->lifeMax = 5;
  local->Play();
  local->Simulate(0.1f);
  // Local particles are stored relative to the emitter and ride along with it.
  EXPECT_TRUE(Approx(local->State().particles[0].pos, Vec3{}));
}

TEST_F(RenderParticles, ColourAndSizeOverLife) {
  ParticleGradient g{Color::Red(), Color::Green(), Color::Blue().WithAlpha(0), 0.5f};
  EXPECT_EQ(g.At(0), Color::Red());
  EXPECT_EQ(g.At(0.5f), Color::Green());
  EXPECT_TRUE(Approx(g.At(1).b, 1.0f) && Approx(g.At(1).a, 0.0f));
  // The middle colour sits at 0.5, so 0.25 is halfway from red to green.
  Color quarter = g.At(0.25f);
  EXPECT_NEAR(quarter.r, 0.5f, 1e-4f);
  EXPECT_NEAR(quarter.g, 0.5f, 1e-4f);
}

TEST_F(RenderParticles, CloneOfTemplatePlaysAndDoesNotShareParticles) {
  Object* tmpl = engine.CreateTemplate("ExplosionFx");
  auto* ps = tmpl->Add<ParticleSystem>();
  ParticlePresets::Explosion(*ps);
  EXPECT_EQ(ps->ParticleCount(), 0u);  // templates never play
  Object* a = engine.CloneAt(tmpl, {1, 0, 0}, Quat::Identity());
  Object* b = engine.CloneAt(tmpl, {-1, 0, 0}, Quat::Identity());
  Run(1.0f / 60);
  auto* pa = a->Get<ParticleSystem>();
  auto* pb = b->Get<ParticleSystem>();
  EXPECT_EQ(pa->ParticleCount(), size_t(ps->burst));
  EXPECT_EQ(pb->ParticleCount(), size_t(ps->burst));
  // The clones stand at x 1 and -1, so equal positions would point to shared particles.
  EXPECT_NE(pa->State().particles[0].pos, pb->State().particles[0].pos);
  Ref<Object> ra = a;
  Run(2.0f);
  EXPECT_FALSE(ra);  // the explosion preset destroys itself when done
}

TEST_F(RenderParticles, DoesNotDrawFromTheGameRandomStream) {
  Random ref(3);
  ASSERT_EQ(engine.Rand().Value(), ref.Value());  // the engine's stream starts like a fresh one
  ParticleSystem* ps = Make();
  ParticlePresets::Confetti(*ps);
  ps->Emit(100);
  Run(0.2f);
  // Each stream has given one value so far. Had the confetti drawn from the engine's stream, its
  // next value would no longer match.
  EXPECT_EQ(engine.Rand().Value(), ref.Value());
}

}  // namespace
}  // namespace sb
