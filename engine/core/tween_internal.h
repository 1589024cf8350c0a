// Tween records, shared by the tween factories and the engine's tween pass.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/tween.h"

namespace sb {

struct TweenRec {
  uint64_t id = 0;
  ObjRef target;
  bool hasTarget = false;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1 forever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool killed = false;
  bool started = false;
  bool finished = false;
  double elapsed = 0;  // seconds since creation, delay included
  int appliedLoop = -1;
  std::function<void()> onStart;                 // reads start values
  std::function<void(float t, int loop)> apply;  // t eased 0..1 within a loop
  std::function<void()> onComplete;
  // Sequences: children placed on the sequence's own timeline.
  struct Child {
    float at = 0;
    std::unique_ptr<TweenRec> tween;  // null for a callback
    std::function<void()> callback;
    bool fired = false;      // callback called in the current loop
    bool completed = false;  // tween's completion called in the current loop
  };
  std::vector<Child> children;
  bool isSequence = false;
  float lastChildStart = 0;
  bool inSequence = false;

  float PlayLength() const { return duration; }
  float TotalLength() const { return delay + duration * float(loops < 0 ? 1 : loops); }
  // Moves the tween to `elapsed` seconds; returns true when it has finished.
  bool Advance(double newElapsed);
  // Sequences: moves every child to `tl` on the sequence's own timeline.
  void PlaceChildren(double tl, bool backwards);
};

}  // namespace sb
