#include "game/minigames/bumper/bumper_autoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/minigames/bumper/level_manager_round_four.h"
#include "game/minigames/bumper/player_controller_round_four.h"

namespace sb::game::bumper {

namespace {

// Tuning of the policy, in world units.
constexpr float kBounceRoom = 4.5f;  // room wanted behind the car before it rams (a bounce runs ~3.75)
constexpr float kEdgeAhead = 3.5f;   // closer than this ahead, the car turns back to the middle
constexpr float kReach = 9.0f;       // cars farther than this are not chased
constexpr float kLead = 0.8f;        // how far ahead of a car to aim, per unit of distance to it
constexpr float kTouch = 2.1f;       // centres closer than this: the cars' rings touch
constexpr float kPressedFor = 0.4f;  // pressed this long without a ram: turn away...
constexpr float kBackOffFor = 0.9f;  // ...for this long

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

}  // namespace

float Rink::EdgeDistance(Vec2 p) const {
  return std::min({p.x - min.x, max.x - p.x, p.y - min.y, max.y - p.y});
}

float Rink::RoomAlong(Vec2 p, Vec2 dir) const {
  float room = 1e9f;
  if (dir.x > 1e-4f) room = std::min(room, (max.x - p.x) / dir.x);
  if (dir.x < -1e-4f) room = std::min(room, (min.x - p.x) / dir.x);
  if (dir.y > 1e-4f) room = std::min(room, (max.y - p.y) / dir.y);
  if (dir.y < -1e-4f) room = std::min(room, (min.y - p.y) / dir.y);
  return std::max(room, 0.0f);
}

Rink RinkOf(const LevelManagerRoundFour& lm) {
  Rink r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  bool any = false;
  for (const ObjRef& g : lm.groundPieces) {
    if (!g || !g->ActiveInHierarchy()) continue;
    Vec2 c = Flat(g->Position());
    Vec3 s = g->LossyScale();
    Vec2 half{std::fabs(s.x) * 0.5f, std::fabs(s.z) * 0.5f};
    r.min = {std::min(r.min.x, c.x - half.x), std::min(r.min.y, c.y - half.y)};
    r.max = {std::max(r.max.x, c.x + half.x), std::max(r.max.y, c.y + half.y)};
    any = true;
  }
  if (!any) r = {{-5, -5}, {5, 5}};
  return r;
}

Steer DecideSteer(const LevelManagerRoundFour& lm, Memory& memory, float dt) {
  Steer none;
  if (!lm.startGame || lm.result.Complete(lm)) return none;
  PlayerControllerRoundFour* me = lm.Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  Rink rink = RinkOf(lm);
  Vec2 here = Flat(me->Obj().Position());
  Vec2 facing = Flat(me->Obj().Forward()).Normalized();
  Vec2 toCentre = rink.Centre() - here;

  // Pressed against a car that will not give: turn away from it and come round again.
  float nearest = 1e9f;
  Vec2 nearestAt;
  for (const ObjRef& b : lm.allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    float d = (Flat(b->Position()) - here).Length();
    if (d < nearest) {
      nearest = d;
      nearestAt = Flat(b->Position());
    }
  }
  memory.pressed = nearest < kTouch && !me->pauseMovement ? memory.pressed + dt : 0.0f;
  if (memory.backOff > 0) {
    memory.backOff -= dt;
  } else if (memory.pressed >= kPressedFor) {
    memory.pressed = 0;
    memory.backOff = kBackOffFor;
    // Sideways from the other car, on the side nearer the middle.
    Vec2 from = (here - nearestAt).Normalized();
    Vec2 side{from.y, -from.x};
    if (side.x * toCentre.x + side.y * toCentre.y < 0) side = -side;
    memory.away = (side + from * 0.5f).Normalized();
  }

  Vec2 want;
  if (memory.backOff > 0) want = memory.away * 2.0f;
  // Room to ram: the bounce throws the car back along its facing.
  bool roomBehind = rink.RoomAlong(here, facing * -1.0f) >= kBounceRoom;
  float best = memory.backOff > 0 ? 0.0f : kReach;
  for (const ObjRef& b : lm.allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    // Where the car will be by the time this one gets there: it keeps driving along its facing.
    float gap = (Flat(b->Position()) - here).Length();
    Vec2 at = Flat(b->Position()) + Flat(b->Forward()) * std::min(gap * kLead, 4.0f);
    Vec2 to = at - here;
    float d = to.Length();
    if (d >= best || d < 1e-3f) continue;
    // Only cars whose line of attack keeps the bounce on the rink.
    if (rink.RoomAlong(here, (to / d) * -1.0f) < kBounceRoom && !roomBehind) continue;
    best = d;
    want = to / d;
  }
  // The edge: back to the middle when it is near ahead, harder the nearer it is.
  float ahead = rink.RoomAlong(here, facing);
  float edge = rink.EdgeDistance(here);
  if (ahead < kEdgeAhead || edge < 2.5f) {
    float urgency = ahead < kEdgeAhead ? (kEdgeAhead - ahead) / kEdgeAhead : 0.0f;
    want += toCentre.Normalized() * (1.5f + 4.0f * urgency + (edge < 2.5f ? 2.0f : 0.0f));
  }
  if (want.Length() < 1e-3f) want = toCentre.Length() > 1.5f ? toCentre : facing;
  Vec2 stick = want.Normalized();
  if (stick.x == 0.0f) stick.x = 0.001f;
  if (stick.y == 0.0f) stick.y = 0.001f;
  return {true, stick};
}

void InstallAutoplay(Engine& e, LevelManagerRoundFour& lm) {
  if (minigames::StickPolicyInstalled(&lm)) return;
  Ref<LevelManagerRoundFour> ref(&lm);
  auto memory = std::make_shared<Memory>();
  minigames::InstallStickPolicy(
      e, lm, "bumper", [ref, memory](float dt) { return ref ? DecideSteer(*ref, *memory, dt) : Steer{}; }, 3);
}

void UninstallAutoplay(const LevelManagerRoundFour* lm) { minigames::UninstallStickPolicy(lm); }

}  // namespace sb::game::bumper
