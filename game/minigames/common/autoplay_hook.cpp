/*
 * Keeps one autoplay policy in a single static state and feeds its answers to the script joystick.
 * Installing adds an input-phase hook, which asks the policy, holds or releases the stick, and
 * uninstalls itself once the director is gone.
 */
#include "game/minigames/common/autoplay_hook.h"

#include "engine/input/input.h"

namespace sb::game::minigames {

namespace {

struct State {
  Engine* engine = nullptr;
  int hook = 0;
  Ref<Component> director;
  std::function<AutoSteer()> decide;
  bool holding = false;
  int sinceDecision = 0;
  AutoSteer last;
};

State& S() {
  static State s;
  return s;
}

void Hook(float) {
  State& s = S();
  Component* d = s.director.Get();
  if (!d) {
    UninstallAutoplay();
    return;
  }
  if (!d->Obj().ActiveInHierarchy()) return;
  // While holding, the count runs 1, 2, 3 and the third frame asks again; the two between resend
  // the last stick.
  if (++s.sinceDecision >= 3 || !s.last.hold) {
    s.sinceDecision = 0;
    s.last = s.decide ? s.decide() : AutoSteer{};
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

void InstallAutoplay(Engine& e, Component& director, std::function<AutoSteer()> decide, const char* game) {
  State& s = S();
  if (s.engine == &e && s.director.Get() == &director && s.hook) return;
  UninstallAutoplay();
  s.engine = &e;
  s.director = &director;
  s.decide = std::move(decide);
  s.hook = e.AddHook(Phase::Input, Hook);
  LogInfo("autoplay", "the built-in player takes on ", game);
}

void UninstallAutoplay(const Component* director) {
  State& s = S();
  if (director && s.director.Get() != director) return;
  // The stored engine is compared by address first, so it is used only while it is still the
  // current one.
  if (s.engine && s.hook && Engine::HasCurrent() && &Engine::Current() == s.engine) s.engine->RemoveHook(s.hook);
  if (s.holding) Input::ReleaseScriptJoystick();
  s = State{};
}

}  // namespace sb::game::minigames
