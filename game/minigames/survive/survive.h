// Just-survive, a second-round mini-game: fighters run about a round island while a balloon
// rolls out of the middle, marks the fighter farthest from it with a spinning target and an aim
// line, rolls there and flings whoever it touches; a popped balloon brings the next one 1.25 s
// later. The water eliminates. No punching, no timer: the last fighter standing wins, and a
// player who drops in with four or fewer bots left still completes the round.
//   level_manager_round_seven.h    LevelManagerRoundSeven, the director (balloons, marker)
//   balloon_controller_round_seven.h BalloonControllerRoundSeven, the balloon's runs and pops
//   line_renderer_round_seven.h    LineRendererRoundSeven, the aim line
//   player_controller_round_seven.h PlayerControllerRoundSeven, the fighter (player and bots), a
//                                  survival fighter (minigames/common) the balloon flings
//   survive_scene.h                the arena as scene data (the registry's builder)
//   survive_stage.h                the arena on a stage of its own (tests, benchmarks)
//   survive_autoplay.h             the built-in player's just-survive policy
//
// What the arena leaves open, and what we chose:
//   island   a disc of radius 8 on the walkable layer, a sandy rim and foam around it; 12
//            wavepoints on a ring two thirds of the way out.
//   pad      the middle (where balloons appear) sits in a low drum, radius 1.8 and 0.6 high,
//            that fighters run round (an obstacle to the bots' navigation): without it the
//            field's paths all cross the middle and every new balloon popped on the first bot
//            it met the moment it appeared. Bots also keep a little apart (their agents avoid
//            each other: nobody punches here).
//   balloon  a red ball with a white band and a yellow cap, radius 1.1 (a solid sphere, and a
//            trigger 15 % larger so a touch is caught before the bodies push apart), kinematic,
//            rolling at 10 units a second and tumbling as it goes; its origin is where it
//            touches the ground (the ground test looks down from there), the aim line starts at
//            its middle. A hit flings at recoilPower 20 times the centre-to-centre distance:
//            about 30 units a second at the rim, for a quarter of a second, about 7 units: from
//            most of the island, into the water.
//   pulse    balloon and marker add sin(angle) x 0.0037 to their scale each frame, angle
//            advancing 2 radians a second: at 60 frames a second the scale swings between 1 and
//            1.22 of the base (about +-10 % around its middle). The step rule is kept, so at
//            another frame rate the swing differs.
//   marker   a red ring with four ticks, 2.4 across, 1.42 above the ground, shown once the
//            first balloon has a target and hidden when the round ends.
//   line     0.45 wide, red to orange, from the balloon's middle to the marker.
//   field    7 bots on a ring of radius 5.5 facing the middle, the player at the front; the
//            player runs at 5 units a second, bots at 0.5 on top of their agents' 3.6. A round
//            lasts 10 to 45 seconds.
//   look     the island takes the theme's ground of round kind 7, no scenery.
#pragma once

#include "game/minigames/survive/balloon_controller_round_seven.h"
#include "game/minigames/survive/level_manager_round_seven.h"
#include "game/minigames/survive/line_renderer_round_seven.h"
#include "game/minigames/survive/player_controller_round_seven.h"
#include "game/minigames/survive/survive_autoplay.h"
#include "game/minigames/survive/survive_scene.h"
#include "game/minigames/survive/survive_stage.h"
