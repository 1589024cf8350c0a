/*
 * Each decision is worked out afresh from the arena as it stands, with no memory between calls. A
 * chase pull, a push from each nearby bomb and a pull to the middle are added up on the ground
 * plane, and only the direction of the sum reaches the stick, so their relative lengths decide
 * which one wins. The installed policy holds the director by Ref and returns an empty choice once
 * it is gone.
 */
#include "game/minigames/punchall/punchall_autoplay.h"

#include <cmath>

#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"

namespace sb::game::punchall {

namespace {

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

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
    // The distance compared is to the point 0.8 behind the bot, not to the bot itself, so facing
    // matters in choosing the nearest.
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
    // The push grows as the bomb gets closer: 2.5 at a distance of 2, already twice the chase's
    // 1.2, and at most about 6.7 below 0.75. The lower bound on d avoids a direction without
    // length.
    if (d < bs->radius + 1 && d > 1e-3f) want -= to.Normalized() * (2.0f / std::max(d * 0.4f, 0.3f));
  }
  // The edge: the nearer it is, the harder the pull back to the middle.
  Vec2 toCentre = centre - here;
  float off = toCentre.Length() / std::max(radius, 0.5f);
  // On a platform of radius 10, standing 6 from the middle gives a pull of 1.2, equal to the
  // chase; from beyond 7.5 it jumps to 6.
  if (off > 0.45f) want += toCentre.Normalized() * (off > 0.75f ? 6.0f : 2.0f * off);
  // Pulls that cancel out would leave no direction, so the fighter heads for the middle, or
  // straight on if it is already there.
  if (want.Length() < 1e-3f) want = toCentre.Length() > 1e-3f ? toCentre : Flat(me->Obj().Forward());
  Vec2 stick = want.Normalized();
  if (stick.x == 0.0f) stick.x = 0.001f;
  if (stick.y == 0.0f) stick.y = 0.001f;
  return {true, stick};
}

void InstallAutoplay(Engine& e, LevelManagerRoundTwo& lm) {
  if (minigames::StickPolicyInstalled(&lm)) return;
  Ref<LevelManagerRoundTwo> ref(&lm);
  minigames::InstallStickPolicy(e, lm, "punch-all", [ref](float) { return ref ? DecideSteer(*ref) : Steer{}; }, 3);
}

void UninstallAutoplay(const LevelManagerRoundTwo* lm) { minigames::UninstallStickPolicy(lm); }

}  // namespace sb::game::punchall
