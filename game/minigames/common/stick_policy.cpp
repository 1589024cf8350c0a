#include "game/minigames/common/stick_policy.h"

#include "engine/input/input.h"

namespace sb::game::minigames {

namespace {

struct State {
  Engine* engine = nullptr;
  int hook = 0;
  Ref<Component> director;
  std::function<StickChoice(float)> decide;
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
    UninstallStickPolicy();
    return;
  }
  if (!d->Obj().ActiveInHierarchy()) return;
  StickChoice c = s.decide(dt);
  if (c.hold) {
    Input::SetScriptJoystick(c.stick.x, c.stick.y);
    s.holding = true;
  } else if (s.holding) {
    Input::ReleaseScriptJoystick();
    s.holding = false;
  }
}

}  // namespace

void InstallStickPolicy(Engine& e, Component& director, const std::string& game,
                        std::function<StickChoice(float dt)> decide) {
  State& s = S();
  if (s.engine == &e && s.director.Get() == &director && s.hook) return;
  UninstallStickPolicy();
  s.engine = &e;
  s.director = &director;
  s.decide = std::move(decide);
  s.hook = e.AddHook(Phase::Input, Hook);
  LogInfo("autoplay", "the built-in player takes on ", game);
}

void UninstallStickPolicy(const Component* director) {
  State& s = S();
  if (director && s.director.Get() != director) return;
  if (s.engine && s.hook && Engine::HasCurrent() && &Engine::Current() == s.engine) s.engine->RemoveHook(s.hook);
  if (s.holding) Input::ReleaseScriptJoystick();
  s = State{};
}

}  // namespace sb::game::minigames
