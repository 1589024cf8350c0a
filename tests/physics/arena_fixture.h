// A small arena for physics tests: a 20 x 20 floor on the walkable layer with its top at y = 0,
// and a water trigger (tag "OceanBed") well below it. Recorder components count callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace sb::test {

constexpr int kWaterLayer = 4;

// Remembers every callback its object receives.
class Recorder : public ComponentOf<Recorder> {
 public:
  std::vector<Collision> collisions;
  std::vector<std::string> triggerEnters;
  int triggerStays = 0;
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
  void OnTriggerEnter(Object& other) override { triggerEnters.push_back(other.Name()); }
  void OnTriggerStay(Object&) override { ++triggerStays; }
  int EntersOf(const std::string& name) const {
    int n = 0;
    for (auto& s : triggerEnters) n += s == name;
    return n;
  }
  int CollisionsWith(const Object* o) const {
    int n = 0;
    for (auto& c : collisions) n += c.other == o;
    return n;
  }
};

// Runs forward the way fighters do: the position is moved by the component every frame.
class Runner : public ComponentOf<Runner> {
 public:
  float speed = 4;
  void Update() override {
    Obj().SetPosition(Obj().Position() + Obj().Forward() * speed * GameTime().deltaTime);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Of(engine).SetToStderr(false);
    world = &PhysicsWorld::Install(engine);
    floor = engine.Create("Floor");
    floor->SetLayer(kWalkableLayer);
    floor->SetPosition({0, -0.5f, 0});
    floor->Add<BoxCollider>()->SetSize({20, 1, 20});
    water = engine.Create("Water");
    water->SetTag("OceanBed");
    water->SetLayer(kWaterLayer);
    water->SetPosition({0, -12, 0});
    auto* wc = water->Add<BoxCollider>();
    wc->SetSize({200, 10, 200});
    wc->SetTrigger(true);
    waterLog = water->Add<Recorder>();
  }

  // An upright fighter-like capsule standing with its feet at `feet`.
  Object* Capsule(const std::string& name, Vec3 feet, float height = 1.8f) {
    Object* o = engine.Create(name);
    o->SetPosition(feet);
    auto* c = o->Add<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(height);
    c->SetCenter({0, height * 0.5f, 0});
    auto* rb = o->Add<RigidBody>();
    rb->SetFreezeRotation(true);
    return o;
  }
  Object* Ball(const std::string& name, Vec3 pos, float radius = 0.5f, bool withBody = true) {
    Object* o = engine.Create(name);
    o->SetPosition(pos);
    o->Add<SphereCollider>()->SetRadius(radius);
    if (withBody) o->Add<RigidBody>();
    return o;
  }
  void Run(float seconds) {
    int frames = int(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
  }

  Engine engine{7};
  PhysicsWorld* world = nullptr;
  Object* floor = nullptr;
  Object* water = nullptr;
  Recorder* waterLog = nullptr;
};

}  // namespace sb::test
