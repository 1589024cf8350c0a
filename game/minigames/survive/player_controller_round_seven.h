// PlayerControllerRoundSeven: the just-survive fighter, the player's (isAi off) and every bot's.
//
// A survival fighter (common/survival_fighter.h: forward run, stick or agent, the water, the
// world's floor, the background) that the balloon flings: RecoilPlayerBack sets its velocity to
// the given direction times the power (the direction is not normalised, so a hit near the
// balloon's rim flings harder than one close in), turns it round when asked and stuns it for
// 0.25 s (a bot's agent off meanwhile); 0.25 s later its velocity is cleared. A flung bot is not
// held still after the frame until then, so it really flies. A bot roams: half its targets are
// wavepoints, half are bots still in (itself possibly), all drawn uniformly.
#pragma once

#include "game/minigames/common/survival_fighter.h"

namespace sb::game {

class LevelManagerRoundSeven;

class PlayerControllerRoundSeven final : public ComponentOf<PlayerControllerRoundSeven, minigames::SurvivalFighter> {
 public:
  static constexpr float kRecoverSeconds = 0.25f;
  Ref<LevelManagerRoundSeven> levelManager;
  bool canPunch = true;  // false while the fighter recovers from a fling
  bool stunned = false;

  void RecoilPlayerBack(float power, Vec3 direction, bool turn);
  void SetNewTarget() override;

 protected:
  MiniGameDirector* Director() const override;
  minigames::RoundTwoResult* Result() const override;
  Object* LevelCam() const override;
  void LeaveRoster() override;
  bool BotMayAct() const override { return IsGrounded() && !stunned; }
  bool BotAtRest() const override { return IsGrounded() && canPunch; }

 private:
  Task RecoilResetCr();
  Task StunCr();
};

}  // namespace sb::game
