// The circle's layout of the round-two HUD, and its respawn countdown.
//
// BuildCircleHud puts a "CircleHud" group into the round-two HUD as its second child, right after
// the kill counter (the first child), so the circle's director can swap one for the other: the
// player's score where the kill counter was, the leader's card (crown, name, points) under the
// clock, and the respawning card in the middle of the screen (hidden). It fills the HUD's
// playerPointsTxt, topPlayerTxt, topPlayerPoints, respawningTxt and respawningImageGO. Other
// games never show the group.
//
// The respawning card plays its countdown when shown: "Respawning In\n\n3", 2, 1 a second apart
// (animation events), and at the end asks the director for the respawn and hides itself.
// RespawnCountdownScript receives those events; the director points it at itself when its arena
// starts.
#pragma once

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace sb::game {

class InGamePanelController;
class LevelManagerRoundFive;

// Seconds the respawn countdown counts down from.
inline constexpr int kRespawnCountdownFrom = 3;

class RespawnCountdownScript final : public ComponentOf<RespawnCountdownScript>, public AnimEventReceiver {
 public:
  Ref<LevelManagerRoundFive> levelManager;
  void OnAnimEvent(const AnimEvent& e) override;
  // "SetTextAs": the card's first child reads "Respawning In\n\n" and the count.
  void SetTextAs(int count);
  // "RespawnPlayer": the card hides and the director brings the player back.
  void RespawnPlayer();
};

// Adds the circle's group to `panel`, the round-two HUD carrying `hud`.
Object* BuildCircleHud(Object* panel, InGamePanelController& hud);

}  // namespace sb::game
