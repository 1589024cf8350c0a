/*
 * Keeps one shared record of who steers the script stick and serves it from an input-phase hook.
 * Installing clears the previous record before filling it, the hook turns the stored function's
 * answers into stick positions, and uninstalling undoes both the hook and a held stick before it
 * resets the record.
 */
#include "game/minigames/common/policy_hook.h"

#include "engine/input/input.h"

namespace sb::game::minigames {

namespace {

struct State {
  Engine* engine = nullptr;
  int hook = 0;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // who installed it, even once destroyed
  std::function<Steer(float)> decide;
  bool holding = false;
  int sinceDecision = 0;
  float sinceAsked = 0;
  Steer last;
};

State& S() {
  static State s;
  return s;
}

void Hook(float dt) {
  State& s = S();
  Component* owner = s.owner.Get();
  if (!owner) {
    // This empties the record s refers to, decide included, so the hook has to return at once.
    UninstallPolicy();
    return;
  }
  if (!owner->Obj().ActiveInHierarchy()) return;
  s.sinceAsked += dt;
  // While holding, calls one and two after a decision repeat the last stick and call three asks
  // again.
  if (++s.sinceDecision >= 3 || !s.last.hold) {
    s.sinceDecision = 0;
    s.last = s.decide(s.sinceAsked);
    s.sinceAsked = 0;
  }
  if (s.last.hold) {
    Input::SetScriptJoystick(s.last.stick.x, s.last.stick.y);
    s.holding = true;
  } else if (s.holding) {
    Input::ReleaseScriptJoystick();
    s.holding = false;
  }
}

}  // namespace

void InstallPolicy(Engine& e, Component& owner, std::function<Steer(float dt)> decide) {
  State& s = S();
  if (s.engine == &e && s.ownerKey == &owner && s.owner && s.hook) return;
  UninstallPolicy();
  s.engine = &e;
  s.owner = &owner;
  s.ownerKey = &owner;
  s.decide = std::move(decide);
  s.hook = e.AddHook(Phase::Input, Hook);
}

void UninstallPolicy(const Component* owner) {
  State& s = S();
  if (owner && s.ownerKey != owner) return;
  // The stored engine may be gone, so its pointer is compared with the current engine before it is
  // used.
  if (s.engine && s.hook && Engine::HasCurrent() && &Engine::Current() == s.engine) s.engine->RemoveHook(s.hook);
  if (s.holding) Input::ReleaseScriptJoystick();
  s = State{};
}

bool PolicyInstalled(const Component* owner) {
  const State& s = S();
  return owner && s.ownerKey == owner && s.hook;
}

}  // namespace sb::game::minigames
