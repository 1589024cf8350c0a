// Input state kept from the event queue. Each engine has its own, made with the engine and gone
// with it; the static calls read and write the state of the current engine.
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "engine/core/core.h"

namespace sb {
namespace {

// Stick movement under this share of full travel is noise from a resting pad.
constexpr float kControllerDeadZone = 0.25f;

// Two kinds of fields live here. Per-frame ones (pressed and released flags, deltas, wheel, text
// events) are cleared by BeginFrame; the rest, such as held keys, the script stick, focus and
// quit, last until an event or a call changes them. A new per-frame field must be added to the
// resets in BeginFrame.
struct State {
  int hookId = 0;  // the engine's input hook, once installed

  std::vector<PointerState> pointers;
  // A pointer id, not an index into `pointers`; -1 when no pointer is held.
  int primary = -1;
  Vec2 lastPrimaryPos;
  Vec2 primaryDelta;
  bool primaryPressed = false;
  int primaryPressId = -1;
  bool primaryReleased = false;
  Vec2 wheel;
  bool mouseActive = false;

  std::array<bool, 32> keyHeld{};
  std::array<bool, 32> keyPressed{};
  bool backPressed = false;
  bool backConsumed = false;
  bool confirmPressed = false;
  bool pausePressed = false;
  std::vector<TextEditEvent> textEvents;

  bool scriptHeld = false;
  Vec2 scriptStick;

  std::map<int, Vec2> controllerRaw;  // id -> left stick, y down as delivered
  // Counted apart from controllerRaw, because an axis event alone can create an entry there.
  int controllers = 0;

  bool wantsText = false;
  bool focused = true;
  Vec2 windowSize;
  bool quit = false;
};

State& S() { return Engine::Current().ModuleState<State>(); }

// Key values of 32 and up share slot 0, which keeps the array accesses in bounds.
size_t KeyIndex(Key k) { return size_t(k) < 32 ? size_t(k) : 0; }

// The result points into the vector, so it goes stale once a pointer is added or BeginFrame erases
// the lifted ones.
PointerState* Find(int id) {
  for (auto& p : S().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

// Unlike OnPointerUp, this hands the primary role to no other finger. The records stay, marked
// cancelled, until the next BeginFrame, so readers still see the release.
void ReleaseAllHeld() {
  State& s = S();
  for (auto& p : s.pointers)
    if (p.held) {
      p.held = false;
      p.releasedThisFrame = true;
      p.cancelled = true;
      if (p.id == s.primary) s.primaryReleased = true;
    }
  // Cleared after the loop, which compares each id with the old primary.
  s.primary = -1;
  s.keyHeld.fill(false);
}

// A pointer lifted and pressed again within one frame reuses its record, which then shows both a
// release and a press.
void OnPointerDown(const InputEvent& e) {
  State& s = S();
  PointerState* p = Find(e.pointerId);
  if (!p) {
    s.pointers.push_back({});
    p = &s.pointers.back();
    p->id = e.pointerId;
  }
  p->position = p->startPosition = e.position;
  p->held = true;
  p->cancelled = false;
  p->pressedThisFrame = true;
  // With finger 1 down, finger 2 gets its own record but changes none of the primary fields.
  if (s.primary < 0) {
    s.primary = e.pointerId;
    s.primaryPressed = true;
    s.primaryPressId = e.pointerId;
    // Starting from the press point keeps the next move from counting the distance since the
    // previous touch.
    s.lastPrimaryPos = e.position;
  }
}

void OnPointerMove(const InputEvent& e) {
  State& s = S();
  PointerState* p = Find(e.pointerId);
  if (!p) {
    // A mouse moving with no button down still has a position (hover).
    if (e.pointerId == 0 && s.primary < 0) s.lastPrimaryPos = e.position;
    return;
  }
  // Several moves can arrive in one frame, so they add up: x going 10, 14, 19 gives a delta of 9.
  p->delta += e.position - p->position;
  p->position = e.position;
  if (e.pointerId == s.primary) {
    s.primaryDelta += e.position - s.lastPrimaryPos;
    s.lastPrimaryPos = e.position;
  }
}

void OnPointerUp(const InputEvent& e) {
  State& s = S();
  PointerState* p = Find(e.pointerId);
  // A release that arrives after focus loss already let the pointer go is ignored, so it stays
  // cancelled.
  if (!p || !p->held) return;
  // The release may carry a new position; this last bit of travel counts too.
  p->delta += e.position - p->position;
  p->position = e.position;
  p->held = false;
  p->releasedThisFrame = true;
  if (e.pointerId == s.primary) {
    s.primaryDelta += e.position - s.lastPrimaryPos;
    s.lastPrimaryPos = e.position;
    s.primaryReleased = true;
    s.primary = -1;
    // Another finger still down takes over, so the screen stays held while any finger is on it.
    for (auto& q : s.pointers)
      if (q.held) {
        s.primary = q.id;
        // The position jumps to the other finger without touching primaryDelta: going from x = 100
        // to x = 400 does not read as a drag of 300.
        s.lastPrimaryPos = q.position;
        break;
      }
  }
}

void OnKey(const InputEvent& e, bool down) {
  State& s = S();
  size_t i = KeyIndex(e.key);
  if (down) {
    // A repeat that arrives after focus loss cleared keyHeld marks the key held again, but is not
    // a new press.
    if (!e.repeat && !s.keyHeld[i]) {
      s.keyPressed[i] = true;
      if (e.key == Key::Escape) s.backPressed = true;
      if (e.key == Key::Space || e.key == Key::Enter) s.confirmPressed = true;
    }
    s.keyHeld[i] = true;
    TextEditEvent te;
    te.key = e.key;
    s.textEvents.push_back(te);
  } else {
    // keyPressed is left alone, so a key tapped down and up within one frame still reads as
    // pressed.
    s.keyHeld[i] = false;
  }
}

Vec2 KeyboardStick() {
  State& s = S();
  if (s.wantsText) return {};  // letters and arrows belong to the text field
  auto held = [&](Key a, Key b) { return s.keyHeld[KeyIndex(a)] || s.keyHeld[KeyIndex(b)]; };
  // Opposite keys cancel out (1 - 1 = 0), and holding both D and Right still gives 1.
  float h = float(held(Key::D, Key::Right)) - float(held(Key::A, Key::Left));
  float v = float(held(Key::W, Key::Up)) - float(held(Key::S, Key::Down));
  if (h != 0 && v != 0) {
    // Diagonals sit on the unit circle, as a thumb stick pushed to its rim would.
    const float d = 0.70710678f;
    h *= d;
    v *= d;
  }
  return {h, v};
}

}  // namespace

Vec2 StickFromOffset(Vec2 o, float radius) {
  // Also keeps the division below away from zero.
  if (radius <= 0) return {};
  Vec2 v = o / radius;
  float len = v.Length();
  // Offset (60, 80) with radius 50 gives (1.2, 1.6), length 2, and is scaled back to (0.6, 0.8).
  // Shorter offsets keep their length.
  if (len > 1) v = v / len;
  // Keep exact zeros exact (and never -0).
  if (o.x == 0) v.x = 0;
  if (o.y == 0) v.y = 0;
  v.x = Clamp(v.x, -1, 1) + 0.0f;
  v.y = Clamp(v.y, -1, 1) + 0.0f;
  return v;
}

void Input::Install(Engine& engine) {
  State& s = engine.ModuleState<State>();
  if (s.hookId) return;
  // Must come before AddHook's result is stored, since the reset would wipe the id.
  s = State{};
  // The hook works on the current engine, so `engine` has to be current when its input phase runs.
  s.hookId = engine.AddHook(Phase::Input, [](float) { Input::BeginFrame(); });
}

void Input::Uninstall() {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  State* s = engine.FindModuleState<State>();
  if (!s) return;
  // The id is needed here, so the state is reset afterwards.
  if (s->hookId) engine.RemoveHook(s->hookId);
  *s = State{};
}

bool Input::Installed(const Engine& engine) {
  const State* s = engine.FindModuleState<State>();
  return s && s->hookId;
}

// Clearing comes before draining, so events queued since the last frame show up in this one.
void Input::BeginFrame() {
  State& s = S();
  // Pointers lifted last frame are gone now.
  s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(),
                                  [](const PointerState& p) { return !p.held; }),
                   s.pointers.end());
  for (auto& p : s.pointers) {
    p.pressedThisFrame = p.releasedThisFrame = false;
    p.delta = {};
  }
  s.primaryPressed = s.primaryReleased = false;
  s.primaryPressId = -1;
  s.primaryDelta = {};
  s.wheel = {};
  s.keyPressed.fill(false);
  s.backPressed = s.backConsumed = s.confirmPressed = s.pausePressed = false;
  s.textEvents.clear();
  InputQueue::Drain([](const InputEvent& e) { Input::Process(e); });
}

void Input::Process(const InputEvent& e) {
  State& s = S();
  if (e.kind == InputEventKind::PointerDown || e.kind == InputEventKind::PointerMove ||
      e.kind == InputEventKind::PointerUp)
    s.mouseActive = e.pointerId == 0;
  switch (e.kind) {
    case InputEventKind::PointerDown: OnPointerDown(e); break;
    case InputEventKind::PointerMove: OnPointerMove(e); break;
    case InputEventKind::PointerUp: OnPointerUp(e); break;
    case InputEventKind::Wheel: s.wheel += e.delta; break;
    case InputEventKind::KeyDown: OnKey(e, true); break;
    case InputEventKind::KeyUp: OnKey(e, false); break;
    case InputEventKind::TextInput: {
      TextEditEvent te;
      te.isText = true;
      te.text = e.text;
      s.textEvents.push_back(te);
      break;
    }
    case InputEventKind::ControllerAxis:
      if (e.axis == 0) s.controllerRaw[e.controllerId].x = Clamp(e.value, -1, 1);
      if (e.axis == 1) s.controllerRaw[e.controllerId].y = Clamp(e.value, -1, 1);
      break;
    // Button releases are ignored; no held state is kept for buttons.
    case InputEventKind::ControllerButton:
      if (e.down && e.button == 0) s.confirmPressed = true;
      if (e.down && e.button == 1) s.backPressed = true;
      if (e.down && e.button == 2) s.pausePressed = true;
      break;
    case InputEventKind::ControllerAdded:
      ++s.controllers;
      s.controllerRaw[e.controllerId] = {};
      break;
    case InputEventKind::ControllerRemoved:
      s.controllers = std::max(0, s.controllers - 1);
      // Dropping the entry stops a pad unplugged mid-push from steering on.
      s.controllerRaw.erase(e.controllerId);
      break;
    case InputEventKind::FocusLost:
    case InputEventKind::FocusGained: {
      bool on = e.kind == InputEventKind::FocusGained;
      // Keys and fingers held while the window lost focus never report their release; let go
      // of them so nothing stays stuck down.
      if (!on) ReleaseAllHeld();
      if (s.focused != on) {
        // Set before the dispatch, so a handler that asks HasFocus() gets the new value.
        s.focused = on;
        if (s.hookId) Engine::Current().DispatchFocus(on);
      }
      break;
    }
    case InputEventKind::WindowResized: s.windowSize = e.size; break;
    // BeginFrame does not clear this; it stays set until the whole state is reset.
    case InputEventKind::Quit: s.quit = true; break;
  }
}

bool Input::PointerHeld() { return S().primary >= 0; }
bool Input::PointerPressed() { return S().primaryPressed; }
bool Input::PointerReleased() { return S().primaryReleased; }
Vec2 Input::PointerPosition() { return S().lastPrimaryPos; }
Vec2 Input::PointerDelta() { return S().primaryDelta; }
int Input::PrimaryPointerId() { return S().primary; }
int Input::PrimaryPressPointerId() { return S().primaryPressId; }
const std::vector<PointerState>& Input::Pointers() { return S().pointers; }
const PointerState* Input::FindPointer(int id) { return Find(id); }
Vec2 Input::WheelDelta() { return S().wheel; }
bool Input::MouseActive() { return S().mouseActive; }

// KeyIndex gives every key a slot, so Key::Other has to be ruled out here.
bool Input::KeyHeld(Key k) { return k != Key::Other && S().keyHeld[KeyIndex(k)]; }
bool Input::KeyPressed(Key k) { return k != Key::Other && S().keyPressed[KeyIndex(k)]; }
// Once consumed, back stays hidden until the next BeginFrame, even if it is pressed again.
bool Input::BackPressed() { return S().backPressed && !S().backConsumed; }
void Input::ConsumeBack() { S().backConsumed = true; }
bool Input::ConfirmPressed() { return S().confirmPressed; }
bool Input::PausePressed() { return S().pausePressed; }
const std::vector<TextEditEvent>& Input::TextEvents() { return S().textEvents; }

// With several pads, the one pushed furthest steers, so a resting pad cannot mask one in use.
Vec2 Input::ControllerStick() {
  Vec2 best;
  for (auto& [id, raw] : S().controllerRaw) {
    Vec2 v{raw.x, -raw.y};
    if (v.Length() > best.Length()) best = v;
  }
  float len = best.Length();
  if (len < kControllerDeadZone) return {};
  // Rescale so travel starts at 0 just past the dead zone and reaches 1 at the rim.
  float t = std::min(1.0f, (len - kControllerDeadZone) / (1 - kControllerDeadZone));
  // A push of 0.625 gives t = 0.375 / 0.75 = 0.5, in the same direction. `len` is at least the
  // dead zone here, so it is not zero.
  return best * (t / len);
}

int Input::ControllerCount() { return S().controllers; }

bool Input::VirtualStickActive() {
  Vec2 k = KeyboardStick();
  Vec2 c = ControllerStick();
  // A script hold counts even at (0, 0), so a script can hold the screen without steering.
  return S().scriptHeld || c.x != 0 || c.y != 0 || k.x != 0 || k.y != 0;
}

bool Input::DeviceStickActive() {
  Vec2 k = KeyboardStick();
  Vec2 c = ControllerStick();
  return c.x != 0 || c.y != 0 || k.x != 0 || k.y != 0;
}

Vec2 Input::VirtualStick() {
  // A script holding (0, 0) therefore overrides a deflected pad or key.
  if (S().scriptHeld) return S().scriptStick;
  Vec2 c = ControllerStick();
  if (c.x != 0 || c.y != 0) return c;
  return KeyboardStick();
}

bool Input::ScreenHeld() { return PointerHeld() || VirtualStickActive(); }

void Input::SetScriptJoystick(float h, float v) {
  S().scriptHeld = true;
  // Adding 0.0f turns -0 into plain 0.
  S().scriptStick = {Clamp(h, -1, 1) + 0.0f, Clamp(v, -1, 1) + 0.0f};
}
void Input::ReleaseScriptJoystick() {
  S().scriptHeld = false;
  S().scriptStick = {};
}
bool Input::ScriptJoystickHeld() { return S().scriptHeld; }

// Key state is still tracked meanwhile, so a direction key still down steers again once this is
// turned off.
void Input::SetWantsTextInput(bool on) { S().wantsText = on; }
bool Input::WantsTextInput() { return S().wantsText; }
bool Input::HasFocus() { return S().focused; }
Vec2 Input::LastWindowSize() { return S().windowSize; }
bool Input::QuitRequested() { return S().quit; }

}  // namespace sb
