// The animator's bindings (internal to engine/anim): one Target per bound object, one Channel
// per (object, property), and per controller state the channel each clip curve writes.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/anim/anim.h"

namespace sb {

struct Animator::Binding {
  struct Target {
    ObjRef ref;
    Object* obj = nullptr;
    int pos = -1, rot = -1, scl = -1;  // transform channels of this object
  };
  struct Channel {
    int target = 0;
    CurveProperty prop = CurveProperty::LocalPosition;
    Vec4 def;  // rest value (transforms and Active), taken when first bound
    bool hasDef = false;
    Vec4 last;  // last value written
    bool hasLast = false;
    Vec4 snap;  // frozen pose a fade starts from when it interrupts another fade
    bool hasSnap = false;
    Vec4 applied;  // last value handed to a property setter
    bool hasApplied = false;
    bool warned = false;
  };
  struct ClipBind {
    bool built = false;
    std::vector<int> curveChannel;  // per curve of the state's clip; -1: unbound or bad
    std::vector<uint32_t> cursor;   // per curve: key pair last sampled
  };
  struct Rest {
    ObjRef ref;
    CurveProperty prop;
    Vec4 def;
  };

  std::vector<Target> targets;
  std::vector<Channel> channels;
  std::vector<int> others;  // channels that are not transforms
  std::vector<ClipBind> clips;  // one per controller state
  std::unordered_map<const Object*, int> targetOf;
  bool unresolved = false;
  size_t structure = 0;  // objects below the animator when a curve failed to bind
  std::vector<Rest> rests;  // rest values carried over from the previous binding

  // per-frame scratch
  std::vector<Vec4> a, b;
  std::vector<uint8_t> hasA, hasB, written;
};

}  // namespace sb
