#include "game/minigames/punchall/punchall_autoplay.h"

#include <cmath>

#include "engine/input/input.h"
#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"

namespace sb::game::punchall {

namespace {

struct State {
  Engine* engine = nullptr;
  int hook = 0;
  Ref<LevelManagerRoundTwo> lm;
  bool holding = false;
  int sinceDecision = 0;
  Steer last;
};

State& S() {
  static State s;
  return s;
}

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

void Hook(float) {
  State& s = S();
  LevelManagerRoundTwo* lm = s.lm.Get();
  if (!lm) {
    UninstallAutoplay();
    return;
  }
  if (!lm->Obj().ActiveInHierarchy()) return;
  if (++s.sinceDecision >= 3 || !s.last.hold) {
    s.sinceDecision = 0;
    s.last = DecideSteer(*lm);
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

Steer DecideSteer(const LevelManagerRoundTwo& lm) {
  Steer none;
  if (!lm.startGame || lm.result.Complete(lm)) return none;
  PlayerControllerRoundTwo* me = lm.Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  Vec3 pos = me->Obj().Position();
  Vec2 here = Flat(pos);
  // The platform: its centre and radius as they look now.
  Vec2 centre;
  float radius = 5;
  if (!lm.groundPieces.empty() && lm.groundPieces.front()) {
    Object* g = lm.groundPieces.front().Get();
    centre = Flat(g->Position());
    radius = g->LossyScale().x;
  }
  Vec2 want;
  // The nearest bot, approached from behind.
  float best = 1e9f;
  for (const ObjRef& b : lm.allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    Vec2 aim = Flat(b->Position()) - Flat(b->Forward()) * 0.8f - here;
    float d = aim.Length();
    if (d < best) {
      best = d;
      want = aim.Normalized() * 1.2f;
    }
  }
  // Bombs about to go off: keep out of their blast.
  for (BomberScriptRoundTwo* bs : BomberScriptRoundTwo::All()) {
    if (bs->GoneOff()) continue;
    Vec2 to = Flat(bs->Obj().Position()) - here;
    float d = to.Length();
    if (d < bs->radius + 1 && d > 1e-3f) want -= to.Normalized() * (2.0f / std::max(d * 0.4f, 0.3f));
  }
  // The edge: the nearer it is, the harder the pull back to the middle.
  Vec2 toCentre = centre - here;
  float off = toCentre.Length() / std::max(radius, 0.5f);
  if (off > 0.45f) want += toCentre.Normalized() * (off > 0.75f ? 6.0f : 2.0f * off);
  if (want.Length() < 1e-3f) want = toCentre.Length() > 1e-3f ? toCentre : Flat(me->Obj().Forward());
  Vec2 stick = want.Normalized();
  if (stick.x == 0.0f) stick.x = 0.001f;
  if (stick.y == 0.0f) stick.y = 0.001f;
  return {true, stick};
}

void InstallAutoplay(Engine& e, LevelManagerRoundTwo& lm) {
  State& s = S();
  if (s.engine == &e && s.lm.Get() == &lm && s.hook) return;
  UninstallAutoplay();
  s.engine = &e;
  s.lm = &lm;
  s.hook = e.AddHook(Phase::Input, Hook);
  LogInfo("autoplay", "the built-in player takes on punch-all");
}

void UninstallAutoplay() {
  State& s = S();
  if (s.engine && s.hook && Engine::HasCurrent() && &Engine::Current() == s.engine) s.engine->RemoveHook(s.hook);
  if (s.holding) Input::ReleaseScriptJoystick();
  s = State{};
}

}  // namespace sb::game::punchall
