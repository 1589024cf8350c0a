// Round one, the bomb-tag arena: what this folder offers.
//   arena_rules.h     the scene-free rules: punch duel, exchange tables, bomber count, the
//                     wavepoint picker, bot names, the absence rule
//   level_manager.h   LevelManager, the arena director (field set-up, timer, end of round,
//                     ground bombs and power-ups, growth, ground dressing, the lobby avatar)
//   player_controller.h PlayerController, the fighter of the player and of every bot (steering,
//                     status, contact and exchange, eliminations, the player's loss, focus)
//   ground_bomb.h     BomberScript, the ground bomb and balloon and their blast
//   arena_camera.h    CameraController, the follow camera and its close-up glide
//   dressing.h        AvatarHolder, AvatarComponents, AnimHolder, HatManager, the name tag
//                     PlayerNameTextScript and the lobby stand's RotateOnDrag
//   arena_anim.h      the fighters' animation controller and the timer's pop
//   avatar_kit.h      stock avatars (generated models or shaped stand-ins), hats, fighters
//   arena_scene.h     BuildRoundOneArenas: the three arenas as scene data
//   arena_stage.h     one arena on a stage of its own (tests, benchmarks)
//   autoplay.h        the built-in player of --autoplay
//   levels_script.h   LevelsScript, the arena marker that rebuilds navigation after the toss
#pragma once

#include "game/arena/arena_anim.h"
#include "game/arena/arena_camera.h"
#include "game/arena/arena_rules.h"
#include "game/arena/arena_scene.h"
#include "game/arena/arena_stage.h"
#include "game/arena/autoplay.h"
#include "game/arena/avatar_kit.h"
#include "game/arena/dressing.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/level_manager.h"
#include "game/arena/levels_script.h"
#include "game/arena/player_controller.h"
