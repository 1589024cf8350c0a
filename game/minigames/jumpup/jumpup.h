// Jump-up, a second-round mini-game: tiers of tiles over the water that crumble under the
// runners; springs throw a fighter up a tier; the water eliminates. No punching, no timer: the
// last fighter standing wins, and a player who drops in with four or fewer bots left still
// completes the round (places two to five).
//   level_manager_round_six.h    LevelManagerRoundSix, the director (tiers, bands, roaming lists)
//   ground_piece_round_six.h     GroundPieceRoundSix, one crumbling tile
//   player_controller_round_six.h PlayerControllerRoundSix, the fighter (player and bots), a
//                                survival fighter (minigames/common) with tiles and springs
//   jumpup_scene.h               the arena as scene data (BuildJumpUpArena, the registry's builder)
//   jumpup_stage.h               the arena on a stage of its own (tests, benchmarks)
//   jumpup_autoplay.h            the built-in player's jump-up policy
//
// What the arena leaves open, and what we chose:
//   tiers    four round tiers stacked over the water, tile tops at 0, 3.2, 6.4 and 9.6 (room
//            enough to run under the tier above), tile centres within 10.6, 7.4, 4.9 and 2.5 of
//            the middle: the tier above always leaves an open ring of two tiles or more.
//            Square tiles 2.4 apart, 2.3 wide and 0.5 thick. A tier's object (its band top)
//            stands 1.2 above its tiles, so a fighter standing on tier k is in band k.
//   solid    4, 3 and 2 tiles on the open rings of the lower three tiers never crumble; a grey
//            inlay marks them. The top tier has none: a bot roaming that small tier would stand
//            on it for good and the round would never end.
//   springs  4 on tier 0 and 3 on tiers 1 and 2, on the open ring just outside the rim of the
//            tier above (each taken once). The jump is the director's 20 units a second upwards.
//   weight   fighters fall 14 units/s² harder than the world's gravity: a spring's throw peaks
//            about 8 units up and lands within 1.5 s, a tier higher when steered inwards,
//            instead of hanging four seconds in the air and sailing over the whole stack.
//   roaming  3 points near each of the east and west rims of the lower tiers (bots judge
//            "near" by x and height, so points apart in x keep them crossing their tier instead
//            XX
//   field    7 bots spread over the tiers (two on each of the lower three, one on top) and the
//            player on tier 2, facing along the ring. The player runs at 5 units a second; bots
//            at 1.2 on top of their agents' 3.
//   sight    the tiers above the player's feet are drawn see-through (alpha 0.35), so the
//            player's fighter never disappears under the tier it fell through.
//   look     the tiles take the theme's ground of round kind 7 (every other tile a shade
//            darker), no scenery: the stack stands alone in the water.
#pragma once

#include "game/minigames/jumpup/ground_piece_round_six.h"
#include "game/minigames/jumpup/jumpup_autoplay.h"
#include "game/minigames/jumpup/jumpup_scene.h"
#include "game/minigames/jumpup/jumpup_stage.h"
#include "game/minigames/jumpup/level_manager_round_six.h"
#include "game/minigames/jumpup/player_controller_round_six.h"
