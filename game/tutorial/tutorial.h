// The tutorial (sb_game_tutorial): what a first-time player goes through.
//
//   tutorial_script.h  TutorialScript, the game scene's instruction slides
#pragma once

#include "game/tutorial/tutorial_script.h"
