/*
 * Adds the balloon's fling and a bot's choice of targets to the survival fighter. RecoilPlayerBack
 * sets the flags and the velocity at once and leaves the undoing to two tasks of equal length, one
 * for canPunch and one for the stun and the agent. The director is reached through levelManager,
 * and each use allows for it being null.
 */
#include "game/minigames/survive/player_controller_round_seven.h"

#include "game/minigames/common/bot_roster.h"
#include "game/minigames/survive/level_manager_round_seven.h"

namespace sb::game {

MiniGameDirector* PlayerControllerRoundSeven::Director() const { return levelManager.Get(); }
minigames::RoundTwoResult* PlayerControllerRoundSeven::Result() const {
  return levelManager ? &levelManager->result : nullptr;
}
Object* PlayerControllerRoundSeven::LevelCam() const { return levelManager ? levelManager->levelCam.Get() : nullptr; }
void PlayerControllerRoundSeven::LeaveRoster() {
  if (levelManager) levelManager->BotDead(this);
}

void PlayerControllerRoundSeven::SetNewTarget() {
  if (!levelManager || levelManager->IsGameCompleted()) return;
  Random& rnd = Obj().GetEngine().Rand();
  bool toPoint = rnd.Range(0.0f, 100.0f) <= 50.0f;
  std::vector<Object*> live;
  if (toPoint) {
    for (const ObjRef& p : levelManager->wavepoints)
      if (p) live.push_back(p.Get());
  } else {
    live = minigames::LiveBots(*levelManager);
  }
  // With nothing to choose from, the bot keeps its previous target.
  if (live.empty()) return;
  target = live[size_t(rnd.Range(0, int(live.size())))];
}

void PlayerControllerRoundSeven::RecoilPlayerBack(float power, Vec3 direction, bool turn) {
  canPunch = false;
  StartTask(RecoilResetCr());
  stunned = true;
  if (isAi) {
    canPunch = false;
    // The agent is off during the flight so that it does not steer the bot against the fling.
    if (nav) nav->SetEnabled(false);
  }
  StartTask(StunCr());
  if (rb) rb->SetVelocity(direction * power);
  if (turn) {
    Vec3 e = Obj().LocalEuler();
    Obj().SetLocalEuler({e.x, e.y + 180.0f, e.z});
  }
}

Task PlayerControllerRoundSeven::RecoilResetCr() {
  co_await Wait{kRecoverSeconds};
  canPunch = true;
  if (rb) rb->SetVelocity({});
}

Task PlayerControllerRoundSeven::StunCr() {
  co_await Wait{kRecoverSeconds};
  if (rb) rb->SetVelocity({});
  stunned = false;
  // The agent is switched back on here only for a bot standing on the ground at this moment.
  if (isAi && IsGrounded()) {
    canPunch = true;
    if (nav) nav->SetEnabled(true);
  }
}

}  // namespace sb::game
