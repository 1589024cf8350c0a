// Two reusable UI effects and a keep-alive marker.
//   UIShine  a highlight that sweeps across a button from -offset to +offset along its local x,
//            after a random pause between minDelay and maxDelay, again and again (or once, for a
//            pop); put it on a masked button so the sweep is clipped to it.
//   UIScale  a gentle pulse: while its parent shows, the scale breathes around the scale it was
//            given (sin of a growing angle times `distance`).
//   DontDestroyObject  its root survives scene loads.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class UIShine final : public ComponentOf<UIShine> {
 public:
  ObjRef shine;
  float offset = 400;
  float speed = 0.6f;  // seconds per sweep
  float minDelay = 1.5f, maxDelay = 3.5f;
  bool callAtStart = true;

  void Start() override;
  void AnimateButtonShine();
  void AnimateButtonShineUI();

 private:
  void Sweep(bool repeat);
};

class UIScale final : public ComponentOf<UIScale> {
 public:
  Vec2 sizes{1.25f, 1};
  float duration = 0.25f;
  bool callOnStart = true;
  Vec3 currentScale = Vec3::One();
  float angle = 0;
  float speed = 2;
  float distance = 2;

  void OnCreate() override { AssignScale(); }
  void OnEnable() override { if (callOnStart) Animate(); }
  void AssignScale() { currentScale = Obj().LocalScale(); }
  void Animate() { pulsing_ = true; }
  void Update() override;

 private:
  bool pulsing_ = false;
};

class DontDestroyObject final : public ComponentOf<DontDestroyObject> {
 public:
  void OnCreate() override { Obj().Root()->SetSurvivesSceneLoad(true); }
};

}  // namespace sb::game
