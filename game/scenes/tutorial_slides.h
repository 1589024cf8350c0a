// The game scene's instruction slides (TutorialScript) for a first-time player, in the
// director's tutorialPanel: a card over the main menu and under every card the menu opens.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;

// Builds the slide panel as `gm.tutorialPanel` under `canvas` (hidden; the director shows it
// while "Tutorial" reads 0).
void BuildTutorialSlides(Object* canvas, GameManager& gm);

}  // namespace sb::game
