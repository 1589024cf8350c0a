// The tutorial (sb_game_tutorial): what a first-time player goes through.
//
//   tutorial_manager.h  TutorialManager, the tutorial scene's director: the punch phase, the
//                       countdown, the bomb phase, the close-up and the completion
//   tutorial_fighters.h TutorialCharacter (the player's fighter in each phase) and TutorialAI
//                       (the bots), on the fighter kit
//   tutorial_props.h    TutorialHitCube (the prompts' trigger) and TutorialTextLookAtCam
//   tutorial_autoplay.h TutorialAutoplay, the built-in player of the tutorial
//   tutorial_script.h   TutorialScript, the game scene's instruction slides
// The scene itself is built in game/scenes (tutorial_scene.cpp).
#pragma once

#include "game/tutorial/tutorial_fighters.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_props.h"
#include "game/tutorial/tutorial_script.h"
