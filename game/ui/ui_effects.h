// Two reusable UI effects and a keep-alive marker.
//   UIShine  a highlight that sweeps across a button from -offset to +offset along its local x,
//            after a random pause between minDelay and maxDelay, again and again (or once, for a
//            pop); put it on a masked button so the sweep is clipped to it. A repeating shine
//            whose button was hidden takes up again when the button shows.
//   UIScale  a gentle pulse: while its parent shows, the scale breathes around the scale it was
//            given (sin of a growing angle times `distance`); started by Animate(), or every
//            time it shows when callOnStart is set.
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
  void OnEnable() override;
  void AnimateButtonShine();
  void AnimateButtonShineUI();
  bool Repeating() const { return repeating_; }

 private:
  void Sweep(bool repeat);
  bool started_ = false;
  bool repeating_ = false;  // a repeating sweep is under way
};

class UIScale final : public ComponentOf<UIScale> {
 public:
  Vec2 sizes{1.25f, 1};
  float duration = 0.25f;
  bool callOnStart = false;
  Vec3 currentScale = Vec3::One();
  float angle = 0;
  float speed = 2;
  float distance = 2;

  void OnCreate() override { AssignScale(); }
  void OnEnable() override { if (callOnStart) Animate(); }
  void AssignScale() { currentScale = Obj().LocalScale(); }
  void Animate() { pulsing_ = true; }
  bool Pulsing() const { return pulsing_; }
  void Update() override;

 private:
  bool pulsing_ = false;
};

class DontDestroyObject final : public ComponentOf<DontDestroyObject> {
 public:
  void OnCreate() override { Obj().Root()->SetSurvivesSceneLoad(true); }
};

}  // namespace sb::game
