// Tweens: values moved over time with easing, delays, loops and sequences.
//
//   Tweens::Scale(obj, {1.2f, 1.2f, 1.2f}, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//   auto seq = Tweens::NewSequence(obj);
//   seq.Append(Tweens::MoveLocal(obj, {0, 5, 0}, 1)).Join(Tweens::Scale(obj, {2, 2, 2}, 1))
//      .AppendInterval(0.5f).AppendCallback([] { ... });
//
// Start values are read when a tween actually starts (after its delay). A tween with a target
// object is killed, without its completion callback, when the target is destroyed. Tweens run on
// game time unless SetUnscaled() is called, and are advanced once a frame after the task pass.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace sb {

class Engine;
class Object;

enum class Ease {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack, OutBounce, OutElastic, InExpo, OutExpo
};
// Eased value of t in 0..1 (overshooting eases may leave 0..1 in between).
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
 public:
  Tween() = default;
  Tween(uint64_t id, Engine* e) : id_(id), engine_(e) {}
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: total number of plays; -1 loops forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUnscaled(bool unscaled = true);
  Tween& OnComplete(std::function<void()> fn);
  // Stops the tween; with complete=true it jumps to its end and calls its completion callback.
  void Kill(bool complete = false);
  bool Active() const;
  uint64_t Id() const { return id_; }
  // Seconds of one play plus the delay, times the loop count (forever counts as one play).
  float Duration() const;

 private:
  friend class Sequence;
  uint64_t id_ = 0;
  Engine* engine_ = nullptr;
};

class Sequence {
 public:
  Sequence() = default;
  Sequence(uint64_t id, Engine* e) : id_(id), engine_(e) {}
  // Appends after everything so far.
  Sequence& Append(Tween t);
  // Runs together with the last appended item.
  Sequence& Join(Tween t);
  // Starts at an absolute time inside the sequence.
  Sequence& Insert(float at, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& SetUnscaled(bool unscaled = true);
  Sequence& SetDelay(float seconds);
  Sequence& OnComplete(std::function<void()> fn);
  void Kill(bool complete = false);
  bool Active() const;
  Tween AsTween() const { return Tween(id_, engine_); }

 private:
  uint64_t id_ = 0;
  Engine* engine_ = nullptr;
};

// Factory functions. The target may be null for free-standing value tweens.
namespace Tweens {
Tween Move(Object* target, Vec3 to, float duration);
Tween MoveLocal(Object* target, Vec3 to, float duration);
Tween MoveLocalY(Object* target, float to, float duration);
Tween Rotate(Object* target, Vec3 eulerTo, float duration);       // world Euler angles
Tween RotateLocal(Object* target, Vec3 eulerTo, float duration);  // local Euler angles
// Turns by `eulerBy` degrees relative to the rotation at start (spins of any size).
Tween RotateBy(Object* target, Vec3 eulerBy, float duration);
Tween Scale(Object* target, Vec3 to, float duration);
Tween Scale(Object* target, float to, float duration);
Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween FloatFromTo(Object* target, float from, float to, float duration, std::function<void(float)> set);
Tween ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
Tween Vec3To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
Sequence NewSequence(Object* target = nullptr);
// Kills every tween whose target is `target`.
void KillAll(Object* target, bool complete = false);
}  // namespace Tweens

}  // namespace sb
