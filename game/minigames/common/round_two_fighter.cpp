/*
 * Translates what happens to a single fighter (water, a deep fall, lost or regained focus) into a
 * call on the shared round result, which decides whether it still counts. The fighter's own out
 * flag stops repeats, while the result guards the round as a whole. Only the catch-up after an
 * absence lasts longer than the call, as a task on the director.
 */
#include "game/minigames/common/round_two_fighter.h"

#include "engine/nav/nav.h"
#include "engine/platform/platform.h"
#include "game/minigames/common/bot_roster.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

Drop DropInWater(MiniGameDirector& d, RoundTwoResult& r, Object& fighter, bool isAi, const std::string& name,
                 bool& out, const std::function<void()>& removeBot) {
  if (out) return Drop::ignored;
  if (r.Complete(d)) {
    // The round is already decided: the player simply leaves the field; a bot stays where it is.
    if (isAi) return Drop::ignored;
    fighter.SetActive(false);
    return Drop::leftField;
  }
  // Set before removeBot and the result calls, so a water event they might cause is ignored too.
  out = true;
  if (isAi) {
    r.AddEliminated(name);
    if (removeBot) removeBot();
    return Drop::botOut;
  }
  if (int(LiveBots(d).size()) <= kPlaceBots) {
    r.WinInPlace(d, &fighter);
    return Drop::placed;
  }
  r.AddEliminated(name);
  if (GameManager* gm = GameManager::Instance()) {
    gm->PlaySound("WaterSplash");
    gm->StopSound(r.music);
  }
  r.Lose(d, "fell in the water");
  return Drop::lost;
}

bool FellOutOfWorld(MiniGameDirector& d, RoundTwoResult& r, Object& fighter, bool& out) {
  // At time scale 0 the fall is left for a later check, with out still clear.
  if (out || fighter.GetEngine().TimeScale() == 0 || fighter.Position().y > kWorldFloor) return false;
  out = true;
  return r.Lose(d, "fell out of the world");
}

namespace {

Task CatchUpCr(MiniGameDirector* d, RoundTwoResult* r, float* moveSpeed, float s) {
  // With s = 3 the game runs at scale 4, so the one game second below passes in about a quarter of
  // a real second.
  r->SetTimeScale(1 + s);
  *moveSpeed *= s;
  std::vector<Ref<NavAgent>> agents;
  for (Object* b : LiveBots(*d))
    if (auto* nav = b->Get<NavAgent>()) {
      nav->speed *= s;
      agents.push_back(nav);
    }
  co_await Wait{1.0f};
  r->SetTimeScale(1);
  *moveSpeed /= s;
  // A bot may be destroyed during the wait, so its agent is looked at again before the speed is
  // divided back.
  for (const Ref<NavAgent>& a : agents)
    if (a) a->speed /= s;
}

}  // namespace

void FocusChanged(bool focused, FocusState& s, MiniGameDirector& d, RoundTwoResult& r, float& moveSpeed) {
  if (r.Complete(d)) return;
  if (GameManager* gm = GameManager::Instance(); gm && gm->roundPaused) return;  // paused by the player: no absence
  if (!focused) {
    s.wasPaused = true;
    s.lastLeave = Device::MonotonicSeconds();
    s.rule.Left(s.lastLeave);
    r.SetTimeScale(0);
    return;
  }
  // A loss of focus during a player's pause was never recorded, so the matching return must not
  // touch the time scale.
  if (!s.wasPaused) return;
  s.wasPaused = false;
  // Normal speed comes first; giving up then sets it back to 0, and a catch-up raises it.
  r.SetTimeScale(1);
  fighters::ReturnAction back = s.rule.Returned(Device::MonotonicSeconds());
  switch (back.kind) {
    case fighters::ReturnAction::Kind::giveUp: r.GiveUp("away too long"); break;
    case fighters::ReturnAction::Kind::catchUp:
      d.StartTask(CatchUpCr(&d, &r, &moveSpeed, back.seconds));
      break;
    case fighters::ReturnAction::Kind::resume:
    case fighters::ReturnAction::Kind::none: break;
  }
}

}  // namespace sb::game::minigames
