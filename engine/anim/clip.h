// Animation clips: keyed curves on objects found by path below the animator's object, plus
// animation events. Skeletal clips (bones by name) and property clips (panels, UI, props) share
// this one format, so one controller drives every avatar that has the same bone names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb {

enum class CurveProperty {
  LocalPosition,  // Vec3 in value.xyz
  LocalRotation,  // quaternion in value (x, y, z, w)
  LocalScale,     // Vec3
  Active,         // value.x >= 0.5 shows the object (stepped)
  Color,          // RGBA of the object's UI graphic or renderer
  Alpha,          // value.x: alpha of the object's UI graphic or renderer
  Fill,           // value.x: fill amount of the object's UI image
};

enum class CurveInterp { Step, Linear };

struct Curve {
  // Object path relative to the animator's object: names joined by '/'; "" is the object itself.
  // For skeletal clips a bare bone name is also accepted: it is looked up anywhere below.
  std::string path;
  CurveProperty property = CurveProperty::LocalPosition;
  CurveInterp interp = CurveInterp::Linear;
  std::vector<float> times;   // ascending seconds
  std::vector<Vec4> values;   // one per time
};

// A named call into a component on the animated object, with an int or string argument.
struct AnimEvent {
  float time = 0;
  std::string function;
  int intArg = 0;
  std::string stringArg;
};

struct Clip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<Curve> curves;
  std::vector<AnimEvent> events;
};

using ClipPtr = std::shared_ptr<const Clip>;

}  // namespace sb
