/*
 * Keeps a single steering policy in static state and runs it from a hook in the engine's input
 * phase. Each frame the hook renews or reuses the last choice, then sets or releases the script
 * stick. The holding flag records that the stick was set here, so a stick this policy did not set
 * is not released.
 */
#include "game/minigames/common/stick_policy.h"

#include <algorithm>

#include "engine/input/input.h"

namespace sb::game::minigames {

namespace {

struct State {
  Engine* engine = nullptr;
  int hook = 0;
  Ref<Component> director;
  std::function<StickChoice(float)> decide;
  int every = 1;
  int sinceDecision = 0;
  float sinceAsked = 0;
  StickChoice last;
  bool holding = false;
};

State& S() {
  static State s;
  return s;
}

void Hook(float dt) {
  State& s = S();
  Component* d = s.director.Get();
  if (!d) {
    // Clears the whole state, the decide function included, so the hook has to return straight
    // after it.
    UninstallStickPolicy();
    return;
  }
  // Hidden frames count neither towards the next decision nor towards the seconds passed to it.
  if (!d->Obj().ActiveInHierarchy()) return;
  s.sinceAsked += dt;
  // With every at 3, a held choice steers three frames before the next question; a choice that
  // holds nothing is asked again on the next frame.
  if (++s.sinceDecision >= s.every || !s.last.hold) {
    s.sinceDecision = 0;
    s.last = s.decide(s.sinceAsked);
    s.sinceAsked = 0;
  }
  const StickChoice& c = s.last;
  // A person who steers with keys or a controller takes the fighter over while they do.
  if (c.hold && !Input::DeviceStickActive()) {
    Input::SetScriptJoystick(c.stick.x, c.stick.y);
    s.holding = true;
  } else if (s.holding) {
    Input::ReleaseScriptJoystick();
    s.holding = false;
  }
}

}  // namespace

void InstallStickPolicy(Engine& e, Component& director, const std::string& game,
                        std::function<StickChoice(float dt)> decide, int every) {
  State& s = S();
  if (s.engine == &e && s.director.Get() == &director && s.hook) return;
  UninstallStickPolicy();
  s.engine = &e;
  s.director = &director;
  s.decide = std::move(decide);
  s.every = std::max(every, 1);
  s.hook = e.AddHook(Phase::Input, Hook);
  LogInfo("autoplay", "the built-in player takes on ", game);
}

void UninstallStickPolicy(const Component* director) {
  State& s = S();
  if (director && s.director.Get() != director) return;
  // The stored engine is called only if it is still the current one; otherwise its pointer is
  // merely compared.
  if (s.engine && s.hook && Engine::HasCurrent() && &Engine::Current() == s.engine) s.engine->RemoveHook(s.hook);
  if (s.holding) Input::ReleaseScriptJoystick();
  s = State{};
}

bool StickPolicyInstalled(const Component* director) {
  const State& s = S();
  return director && s.director.Get() == director && s.hook;
}

}  // namespace sb::game::minigames
