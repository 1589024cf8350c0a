// Neutral input events: the window backend (engine/render) translates its native events into
// these, and engine/input turns them into pointer, keyboard, controller and joystick state.
// Script steps and tests feed the same stream, so every path is exercised headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace sb {

enum class InputEventKind {
  PointerDown,   // mouse button or finger down; `pointerId` 0 is the mouse
  PointerMove,
  PointerUp,
  Wheel,         // `delta.y` > 0 scrolls up
  KeyDown,
  KeyUp,
  TextInput,     // `text` holds UTF-8 typed text
  ControllerAxis,    // `axis` 0 = left x, 1 = left y (down positive), `value` -1..1
  ControllerButton,  // `button` (0 = A/confirm, 1 = B/back, 2 = start), `down`
  ControllerAdded,
  ControllerRemoved,
  FocusLost,
  FocusGained,
  WindowResized,  // `size` in pixels
  Quit,
};

// Keys the game cares about; anything else arrives as Key::Other.
enum class Key { Other, W, A, S, D, Up, Down, Left, Right, Space, Escape, Enter, Backspace, Delete, Home, End, Tab };

struct InputEvent {
  InputEventKind kind = InputEventKind::PointerMove;
  int pointerId = 0;  // 0 = mouse, 1+ = touch fingers
  Vec2 position;      // window pixels, origin top-left
  Vec2 delta;
  Key key = Key::Other;
  bool repeat = false;
  std::string text;
  int axis = 0;
  int button = 0;
  bool down = false;
  float value = 0;
  int controllerId = 0;
  Vec2 size;
};

class Engine;

// One place where events are queued for an engine's input phase. Each engine has its own queue;
// the forms without an engine use the current one.
class InputQueue {
 public:
  static void Push(Engine& engine, const InputEvent& e);
  static void Push(const InputEvent& e);
  // Hands every queued event to `fn` in arrival order and empties the queue.
  static void Drain(Engine& engine, const std::function<void(const InputEvent&)>& fn);
  static void Drain(const std::function<void(const InputEvent&)>& fn);
};

}  // namespace sb
