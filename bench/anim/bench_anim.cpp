// Animation cost per frame: 20 avatar-like skeletons (25 bones, 3 curves per bone, 30 keys a
// second) under one shared controller, changing state all the time so cross-fades run.
// Goal: under 0.3 ms a frame on one core for the animation pass (CPU side).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/anim/sample.h"

namespace sb {
namespace {

constexpr int kAvatars = 20;

const std::vector<std::pair<const char*, const char*>>& Bones() {  // name, parent
  static const std::vector<std::pair<const char*, const char*>> bones = {
      {"Hips", ""},          {"Spine", "Hips"},         {"Spine1", "Spine"},      {"Spine2", "Spine1"},
      {"Neck", "Spine2"},    {"Head", "Neck"},          {"HeadTop", "Head"},      {"LShoulder", "Spine2"},
      {"LArm", "LShoulder"}, {"LForeArm", "LArm"},      {"LHand", "LForeArm"},    {"LFinger", "LHand"},
      {"RShoulder", "Spine2"}, {"RArm", "RShoulder"},   {"RForeArm", "RArm"},     {"RHand", "RForeArm"},
      {"RFinger", "RHand"},  {"LUpLeg", "Hips"},        {"LLeg", "LUpLeg"},       {"LFoot", "LLeg"},
      {"LToe", "LFoot"},     {"RUpLeg", "Hips"},        {"RLeg", "RUpLeg"},       {"RFoot", "RLeg"},
      {"RToe", "RFoot"}};
  return bones;
}

// A lively clip: every bone gets position, rotation and scale curves of sine motion.
ClipPtr MakeClip(const std::string& name, float length, float amp, float phase, bool loop) {
  Clip c;
  c.name = name;
  c.length = length;
  c.loop = loop;
  int keys = int(length * 30) + 1;
  int bi = 0;
  for (auto& [bone, parent] : Bones()) {
    (void)parent;
    Curve pos, rot, scl;
    pos.path = rot.path = scl.path = bone;
    pos.property = CurveProperty::LocalPosition;
    rot.property = CurveProperty::LocalRotation;
    scl.property = CurveProperty::LocalScale;
    for (int k = 0; k < keys; ++k) {
      float t = length * float(k) / float(keys - 1);
      float w = 2 * kPi * t / length + phase + float(bi);
      pos.times.push_back(t);
      rot.times.push_back(t);
      scl.times.push_back(t);
      pos.values.push_back({0.02f * std::sin(w), 0.1f + 0.02f * std::cos(w), 0, 0});
      Quat q = Quat::Euler(amp * std::sin(w), amp * 0.5f * std::cos(w), amp * 0.25f * std::sin(2 * w));
      rot.values.push_back({q.x, q.y, q.z, q.w});
      float s = 1 + 0.02f * std::sin(w);
      scl.values.push_back({s, s, s, 0});
    }
    c.curves.push_back(std::move(pos));
    c.curves.push_back(std::move(rot));
    c.curves.push_back(std::move(scl));
    ++bi;
  }
  c.events.push_back({length * 0.5f, "Step", 1, ""});
  return std::make_shared<const Clip>(std::move(c));
}

ControllerPtr MakeController() {
  AnimatorControllerBuilder b("Fighter");
  b.Bool("Run").Bool("Won").Trigger("Punch");
  b.State("Idle", MakeClip("Idle", 2.0f, 5, 0, true));
  b.State("Run", MakeClip("Run", 0.8f, 35, 1, true)).SetsBool("Run", true);
  b.State("Attack", MakeClip("Attack", 0.6f, 50, 2, false));
  b.State("Dance", MakeClip("Dance", 1.6f, 45, 3, true));
  b.Transition("Idle", "Run").WhenBool("Run", true).Fade(0.15f);
  b.Transition("Run", "Idle").WhenBool("Run", false).Fade(0.15f);
  b.AnyTransition("Attack").WhenTrigger("Punch").Fade(0.1f);
  b.Transition("Attack", "Run").ExitTime(0.9f).Fade(0.1f);
  b.AnyTransition("Dance").WhenBool("Won", true).Fade(0.25f);
  b.Transition("Dance", "Idle").WhenBool("Won", false).Fade(0.25f);
  return b.Build();
}

struct Scene {
  Engine engine{3};
  std::vector<Animator*> animators;
  std::vector<std::vector<Object*>> bones;
  explicit Scene(ControllerPtr c) {
    Log::Of(engine).SetToStderr(false);
    for (int i = 0; i < kAvatars; ++i) {
      Object* root = engine.Create("Avatar" + std::to_string(i));
      Object* avatar = engine.Create("AVATAR", root);
      std::vector<Object*> made;
      for (auto& [bone, parent] : Bones()) {
        Object* p = avatar;
        for (Object* m : made)
          if (m->Name() == parent) p = m;
        made.push_back(engine.Create(bone, p));
      }
      bones.push_back(made);
      animators.push_back(avatar->Add<Animator>(c));
    }
  }
  // Game-like driving: each avatar changes what it does every few frames, out of step with
  // the others, so fades start (and interrupt each other) all the time.
  void Drive(uint64_t frame, int every) {
    for (int i = 0; i < kAvatars; ++i) {
      if ((frame + uint64_t(i) * 7) % uint64_t(every) != 0) continue;
      Animator* a = animators[size_t(i)];
      switch ((frame / uint64_t(every) + uint64_t(i)) % 4) {
        case 0: a->SetBool("Run", true); a->SetBool("Won", false); break;
        case 1: a->SetTrigger("Punch"); break;
        case 2: a->SetBool("Run", false); break;
        case 3: a->SetBool("Won", true); break;
      }
    }
  }
};

void RunScene(benchmark::State& state, int every, bool joints) {
  Scene s(MakeController());
  uint64_t frame = 0;
  for (int i = 0; i < 120; ++i) { s.Drive(frame++, every); s.engine.Frame(1.0 / 60); }  // warm up
  size_t fading = 0, frames = 0;
  float sink = 0;
  for (auto _ : state) {
    s.Drive(frame++, every);
    s.engine.Frame(1.0 / 60);
    if (joints)  // what skinning needs on the CPU: every bone's world matrix
      for (auto& avatar : s.bones)
        for (Object* b : avatar) sink += b->WorldMatrix().m[12];
    for (Animator* a : s.animators) fading += a->IsInTransition();
    ++frames;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["avatars"] = kAvatars;
  state.counters["bones"] = double(kAvatars * Bones().size());
  state.counters["fading_share"] = frames ? double(fading) / double(frames * kAvatars) : 0;
}

// A change every 12 frames per avatar (5 a second): about a third of avatars mid-fade.
void BM_TwentyAvatars(benchmark::State& state) { RunScene(state, 12, false); }
// A change every 4 frames: nearly every avatar is fading at every frame, many interrupted.
void BM_TwentyAvatarsAlwaysFading(benchmark::State& state) { RunScene(state, 4, false); }
// As the first, plus every bone's world matrix (the CPU half of skinning).
void BM_TwentyAvatarsWithJointMatrices(benchmark::State& state) { RunScene(state, 12, true); }
// No changes at all: steady looping clips.
void BM_TwentyAvatarsSteady(benchmark::State& state) { RunScene(state, 1 << 30, false); }

// Sampling alone: the 1500 curves of 20 avatars' run clip at one time.
void BM_SampleCurves(benchmark::State& state) {
  ClipPtr run = MakeClip("Run", 0.8f, 35, 1, true);
  float t = 0;
  Vec4 sink;
  std::vector<uint32_t> cursors(run->curves.size() * kAvatars, 0);
  for (auto _ : state) {
    t = std::fmod(t + 1.0f / 60, 0.8f);
    size_t k = 0;
    for (int i = 0; i < kAvatars; ++i)
      for (const Curve& c : run->curves) {
        Vec4 v = SampleCurve(c, t, &cursors[k++]);
        sink.x += v.x;
      }
  }
  benchmark::DoNotOptimize(sink);
}

BENCHMARK(BM_SampleCurves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyAvatars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyAvatarsAlwaysFading)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyAvatarsWithJointMatrices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyAvatarsSteady)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sb

BENCHMARK_MAIN();
