// Bumper, a second-round mini-game: every fighter sits in a bumper car that drives forward
// without pause; a ram shoves the other car away and bounces the rammer back hard; the water
// eliminates; the last car on the rink wins, and a player who drops in with four bots or fewer
// left still places.
//   level_manager_round_four.h    LevelManagerRoundFour, the director (rink dressing, cars, bots)
//   player_controller_round_four.h PlayerControllerRoundFour, the fighter in its car
//   bumper_scene.h                the arena as scene data (BuildBumperArena), the car template
//   bumper_stage.h                the arena on a stage of its own (tests, benchmarks)
//   bumper_autoplay.h             the built-in player's bumper policy
//
// What we chose, for a round that plays well on a phone:
//   the rink      a 15 x 15 square of 5 x 5 checkered pieces (3 units each) in round one's theme,
//                 standing 0.3 below the cars' wheels over the water; it does not shrink: the
//                 rams alone empty it, most rounds in well under two minutes;
//   the cars      the generated car (Models/Cars/BumperCar.glb: a paintable shell, a rubber
//                 ring, seat, wheels, steering wheel and a pole with a pennant); its ring is 0.96
//                 wide each side, and each car's body is a capsule of radius 0.95, so cars meet
//                 ring to ring; six paints (red, blue, yellow, purple, orange and a midnight
//                 blue), none of them a theme's floor colour, so every car stands out on the rink;
//   the drive     the player's car 5 units a second, a bot's 1 on top of its navigation agent's 3; a ram gives the rammed car 17 (player) or 15 (bot) for its 0.25 s stun,
//                 about four units, and bounces the rammer back at 15 for 0.25 s;
//   the field     seven bots on a ring of radius 6 facing the middle, the player at the front;
//                 nine wavepoints (a ring of eight at radius 4.5, the middle last);
//   the camera    behind and above the player (16 up, 13 back, looking down 50 degrees), gliding
//                 to the winner's close-up at the end.
#pragma once

#include "game/minigames/bumper/bumper_autoplay.h"
#include "game/minigames/bumper/bumper_scene.h"
#include "game/minigames/bumper/bumper_stage.h"
#include "game/minigames/bumper/level_manager_round_four.h"
#include "game/minigames/bumper/player_controller_round_four.h"
