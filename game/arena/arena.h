// Round one, the bomb-tag arena: what this folder offers. Its fighter is built of the fighter
// kit (game/fighters: body, dressing, avatars, steering, duel, camera, theme look).
//   arena_rules.h     the scene-free rules: exchange tables, bomber count, the wavepoint picker
//   level_manager.h   LevelManager, the arena director (field set-up, timer, end of round,
//                     ground bombs and power-ups, growth, ground dressing, the lobby avatar)
//   player_controller.h PlayerController, the fighter of the player and of every bot (steering,
//                     status, contact and exchange, eliminations, the player's loss, focus)
//   ground_bomb.h     BomberScript, the ground bomb and balloon and their blast
//   arena_anim.h      the timer's pop
//   arena_props.h     the arenas' props: bouncy cones and rails, spike blocks, punching
//                     machines, bobbing pipes, spinners, wiggling balloons
//   arena_props_scene.h each arena's prop set as scene data, and the punching machine's swing
//   arena_scene.h     BuildRoundOneArenas: the three arenas as scene data (a round's scene
//                     builder lives beside its components; see game/scenes/scenes.h)
//   arena_stage.h     one arena on a stage of its own (tests, benchmarks)
//   match_stage.h     round one and punch-all on a stage of their own (its own library,
//                     sb_game_match_stage, so round one never depends on a mini-game)
//   autoplay.h        the built-in player of --autoplay
//   levels_script.h   LevelsScript, the arena marker that rebuilds navigation after the toss
#pragma once

#include "game/arena/arena_anim.h"
#include "game/arena/arena_props.h"
#include "game/arena/arena_props_scene.h"
#include "game/arena/arena_rules.h"
#include "game/arena/arena_scene.h"
#include "game/arena/arena_stage.h"
#include "game/arena/autoplay.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/level_manager.h"
#include "game/arena/levels_script.h"
#include "game/arena/player_controller.h"
