// Player input: pointers and touches, keyboard, game controllers and the virtual stick they share
// with script steps.
//
// `Input::Install(engine)` adds a Phase::Input hook that drains InputQueue once a frame and keeps
// the state below; every query answers for the current frame. The state belongs to the engine
// (made with it, gone with it); the static calls answer for the current engine. Window events,
// script steps and tests all arrive through the same queue, so every path works headless.
//
// The primary pointer is the mouse, or the first finger that goes down while no other finger is
// primary; it stays primary until it is lifted, and then a finger still down takes over (without
// a new "pressed"). "Screen held" is the primary pointer held, or any
// of the virtual-stick sources being active (WASD/arrow keys, a controller's left stick, or a
// script's `joystick H V` step), so a fighter that steers "while the screen is touched" also
// steers from the keyboard, a pad or a script.
//
// Focus: FocusLost / FocusGained events (from the window, or pushed by the script's `focus lost`
// and `focus back` steps) reach components through Engine::DispatchFocus, once per real change;
// losing focus also lets go of every held key and finger, since their releases never arrive.
//
// Text entry: while a text field is focused WantsTextInput() is true; the window should then turn
// on its text-input mode (SDL_StartTextInput), and letters and arrows stop driving the stick.
//
// Coordinates are window pixels, origin top-left, y down. Stick values use y up: Vertical > 0 is
// "up" on screen, and an axis that is exactly centred reads exactly 0.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb {

// One pointer (the mouse is id 0, fingers 1+). Kept for the frame it was released in.
struct PointerState {
  int id = 0;
  Vec2 position;
  Vec2 startPosition;   // where it went down
  Vec2 delta;           // movement this frame
  bool held = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool cancelled = false;  // let go because the window lost focus, not lifted: no click
};

// Keys and text typed this frame, in arrival order (text fields replay them).
struct TextEditEvent {
  bool isText = false;
  std::string text;     // isText: UTF-8 typed text
  Key key = Key::Other; // otherwise a key press (repeats included)
};

class Input {
 public:
  // Adds the input hook to `engine` and clears all state. Installing again on the same engine
  // does nothing; installing on a new engine moves the hook there.
  static void Install(Engine& engine);
  // Removes the hook (when the engine is still alive) and clears all state.
  static void Uninstall();
  static bool Installed(const Engine& engine);
  // Processes one event now (the hook calls this for every queued event; tests may call it
  // directly between frames). Usually events go through InputQueue::Push.
  static void Process(const InputEvent& e);
  // Starts a new frame: clears the per-frame flags and drains the queue. The hook calls it.
  static void BeginFrame();

  // ---- primary pointer (raw: UI presses included) ----
  static bool PointerHeld();
  static bool PointerPressed();   // went down this frame
  static bool PointerReleased();  // went up this frame
  static Vec2 PointerPosition();  // last known position (kept after release)
  static Vec2 PointerDelta();     // movement this frame
  static int PrimaryPointerId();  // -1 when none is held
  // The pointer whose press this frame made it primary (-1 when there was none); still set when
  // that pointer was also lifted within the frame.
  static int PrimaryPressPointerId();
  // Every pointer that is down, or went up this frame.
  static const std::vector<PointerState>& Pointers();
  static const PointerState* FindPointer(int id);
  static Vec2 WheelDelta();  // summed this frame; y > 0 scrolls up
  // The last pointer event came from the mouse (so a hover look makes sense).
  static bool MouseActive();

  // ---- keyboard ----
  static bool KeyHeld(Key k);
  static bool KeyPressed(Key k);  // went down this frame (repeats not counted)
  // Esc, or a controller's B button, pressed this frame and not consumed by the UI.
  static bool BackPressed();
  // A text field that used Esc to leave editing calls this so the game does not also go back.
  static void ConsumeBack();
  // Space, Enter or a controller's A button pressed this frame.
  static bool ConfirmPressed();
  // A controller's Start button pressed this frame (pauses a round).
  static bool PausePressed();
  static const std::vector<TextEditEvent>& TextEvents();

  // ---- the virtual stick (keyboard, controller, script), y up, each axis -1..1 ----
  // Active when any source is deflected; the script value wins, then the controller, then keys.
  static bool VirtualStickActive();
  // Whether a person is steering with a device right now (direction keys or a controller's
  // stick), whatever a script holds.
  static bool DeviceStickActive();
  static Vec2 VirtualStick();
  // Held when the primary pointer is held or the virtual stick is active.
  static bool ScreenHeld();

  // ---- script hooks (the runner's `joystick H V` and `release` steps) ----
  // Holds the stick and the screen at H, V until changed or released. Values are clamped to
  // -1..1 on each axis.
  static void SetScriptJoystick(float h, float v);
  static void ReleaseScriptJoystick();
  static bool ScriptJoystickHeld();

  // ---- controllers ----
  static int ControllerCount();
  static Vec2 ControllerStick();  // left stick after the dead zone, y up

  // ---- text entry (the window turns its text-input mode on while a field wants it) ----
  static void SetWantsTextInput(bool on);
  static bool WantsTextInput();

  // ---- focus ----
  static bool HasFocus();

  // Window size changes arrive as events; the last one is kept here (0,0 when none came).
  static Vec2 LastWindowSize();
  // A Quit event arrived (window closed).
  static bool QuitRequested();
};

// Maps a stick offset (y up) within `radius` to stick values: the length is clamped to 1 and an
// axis whose offset is exactly 0 reads exactly 0.
Vec2 StickFromOffset(Vec2 offsetYUp, float radius);

}  // namespace sb
