#include "game/tutorial/tutorial_autoplay.h"

#include <cmath>
#include <limits>

#include "game/fighters/built_in_player.h"
#include "game/tutorial/tutorial_fighters.h"
#include "game/tutorial/tutorial_manager.h"

namespace sb::game {

namespace {

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

Vec2 Unit(Vec2 v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y);
  return l > 1e-4f ? Vec2{v.x / l, v.y / l} : Vec2{0, 1};
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

minigames::StickChoice TutorialAutoplay::Decide(const TutorialManager& tm) {
  minigames::StickChoice none;
  if (tm.Completed()) return none;
  bool bombPhase = tm.secondTutorialStarted;
  if (tm.PunchPhaseOver() && !bombPhase) return none;  // the countdown
  Object* player = bombPhase ? tm.BombPhaseFighter() : tm.playerOne.Get();
  Object* stage = bombPhase ? tm.bombTutorialGO.Get() : tm.punchTutorialGO.Get();
  if (!player || !stage) return none;
  Vec2 middle = Flat(stage->Position());
  Vec2 me = Flat(player->Position());
  // The nearest bot that a punch can throw out: in the punch phase the bombed ones (the safe one
  // in the middle only hands the balloon over), in the bomb phase any.
  const TutorialAI* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  std::vector<TutorialAI*> bots;
  stage->GetAllInChildren(bots);
  for (const TutorialAI* ai : bots) {
    if (ai->isDead || (!bombPhase && !ai->bombedRuntime)) continue;
    float d = Length(Flat(ai->Obj().Position()) - me);
    if (d < bestDistance) {
      bestDistance = d;
      best = ai;
    }
  }
  if (!best) return none;
  Vec2 bot = Flat(best->Obj().Position());
  Vec2 outward = Unit(bot - middle);
  // Come round to the bot's inner side first, then run through it towards the edge.
  Vec2 behind = bot - outward * 1.6f;
  float meOut = Length(me - middle), botOut = Length(bot - middle);
  Vec2 aim = (Length(behind - me) > 1.0f && meOut > botOut - 1.0f) ? behind : bot + outward * 2.0f;
  minigames::StickChoice c;
  c.hold = true;
  c.stick = Unit(aim - me);
  return c;
}

void TutorialAutoplay::Start() {
  if (!fighters::BuiltInPlayer()) return;
  auto* tm = Get<TutorialManager>();
  if (!tm) return;
  Engine& e = Obj().GetEngine();
  startedAt_ = e.GetTime().unscaledTime;
  Ref<TutorialManager> ref(tm);
  minigames::InstallStickPolicy(e, *tm, "the tutorial", [this, ref, &e](float) {
    minigames::StickChoice none;
    TutorialManager* m = ref.Get();
    if (!m || e.GetTime().unscaledTime - startedAt_ < lookSeconds) return none;
    return Decide(*m);
  });
}

void TutorialAutoplay::OnDestroy() { minigames::UninstallStickPolicy(Get<TutorialManager>()); }

}  // namespace sb::game
