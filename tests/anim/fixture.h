// Small helpers shared by the animation tests: an engine, bone-like object trees and clips whose
// pose tells which state is playing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/anim.h"

namespace sb::testing {

// A clip that holds the object at `path` at local x = `x` (so a position shows the state).
inline ClipPtr HoldX(const std::string& name, float x, float length = 1.0f, bool loop = true,
                     const std::string& path = "") {
  return ClipBuilder(name).Position(path, {{0, {x, 0, 0}}, {length, {x, 0, 0}}}).Length(length).Loop(loop).Build();
}

// A clip that moves local x from `from` to `to` over its length.
inline ClipPtr MoveX(const std::string& name, float from, float to, float length = 1.0f,
                     bool loop = false, const std::string& path = "") {
  return ClipBuilder(name).Position(path, {{0, {from, 0, 0}}, {length, {to, 0, 0}}}).Length(length).Loop(loop).Build();
}

// A humanoid-like skeleton below `root`: Hips > Spine > Chest > Head, Chest > LeftArm > LeftHand,
// Chest > RightArm > RightHand, Hips > LeftLeg, Hips > RightLeg. With `extraLevel` the bones sit
// one object deeper ("Armature"), as in a downloaded model.
inline Object* MakeSkeleton(Engine& e, Object* root, bool extraLevel = false) {
  Object* base = extraLevel ? e.Create("Armature", root) : root;
  Object* hips = e.Create("Hips", base);
  Object* spine = e.Create("Spine", hips);
  Object* chest = e.Create("Chest", spine);
  e.Create("Head", chest);
  Object* la = e.Create("LeftArm", chest);
  e.Create("LeftHand", la);
  Object* ra = e.Create("RightArm", chest);
  e.Create("RightHand", ra);
  e.Create("LeftLeg", hips);
  e.Create("RightLeg", hips);
  return hips;
}

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Of(engine).SetToStderr(false); }
  // Runs frames of `dt` real seconds until `seconds` have passed.
  void Run(float seconds, float dt = 0.05f) {
    int n = int(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  Engine engine{7};
};

}  // namespace sb::testing
