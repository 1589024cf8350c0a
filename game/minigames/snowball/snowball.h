// Snowball, a second-round mini-game: every fighter rolls a snowball in front of it that grows
// while held and is thrown on release; a snowball knocks a fighter away by its size, a bigger
// snowball bursts a smaller one, and the ground drops away piece by piece after a blinking
// warning. Whoever a snowball put in the water makes its thrower grow. Last fighter standing
// wins; the player falling in with at most four bots left still places.
//   level_manager_round_three.h    LevelManagerRoundThree, the director (falling ground, ends)
//   bomb_controller_round_three.h  BombControllerRoundThree, one snowball
//   player_controller_round_three.h PlayerControllerRoundThree, the fighter (player and bots)
//   snowball_scene.h               the arena as scene data (BuildSnowballArena, the round builder)
//   snowball_look.h                the theme's colour and decoration on every ground piece
//   snowball_stage.h               the arena on a stage of its own (tests, benchmarks)
//   snowball_autoplay.h            the built-in player's snowball policy
//
// What the game leaves to us, and what we chose:
//   The ground   21 square pieces (a 5 x 5 grid without its corners, 3.6 apart, each 3.4 across
//                so the cracks show where it will break; the colliders meet, so feet and the
//                bots' navigation cross the cracks). One wavepoint in the middle of each piece.
//   Falling      six drop orders of 19 pieces, each leaving a different two (side by side in
//                the middle, at the front, at a side, or two islands apart): with 3 s of
//                blinking and 0.5 to 3 s between pieces the platform is down to its last two
//                after about 90 s, so a crowd cannot hold out on a wide last patch for ever.
//   Snowballs    start 0.4 across at the fighter's feet, grow 0.3 a second (the player's twice
//                as fast while held) and stop at 1.6 (four times the start), which a bot reaches
//                after 4 s of its 1 to 10 s hold; thrown at 11 units a second. The hit strength
//                (recoilPower 10) sends a fighter about four units with a full-size snowball,
//                more than a piece's width, and about one with a fresh one.
//   Growth       a fighter grows by 0.3 of its size per elimination credited to it (the same
//                scaleFactor as the snowballs, as the director keeps one value for both).
//   Speeds       the player runs at 4.5 units a second; bots walk at 3 on their navigation and
//                1 on top of it, so a chasing player catches them.
//   Look         the pieces wear round one's ground colour (alternating shades) with one small
//                theme decoration each, a red warning blink, white snowballs with grey flecks
//                that roll as they grow, and a splash where one bursts.
#pragma once

#include "game/minigames/snowball/bomb_controller_round_three.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/minigames/snowball/player_controller_round_three.h"
#include "game/minigames/snowball/snowball_autoplay.h"
#include "game/minigames/snowball/snowball_scene.h"
#include "game/minigames/snowball/snowball_stage.h"
