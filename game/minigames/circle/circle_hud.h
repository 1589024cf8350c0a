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
// (the animation events SetRespawningText and RespawnPlayer of the card's FunctionalScript), and
// at the end hides itself and asks the director for the respawn; the director points the card's
// FunctionalScript at itself when its arena starts.
#pragma once

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace sb::game {

class InGamePanelController;

// Seconds the respawn countdown counts down from.
inline constexpr int kRespawnCountdownFrom = 3;

// Adds the circle's group to `panel`, the round-two HUD carrying `hud`.
Object* BuildCircleHud(Object* panel, InGamePanelController& hud);

}  // namespace sb::game
