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
//            enough to run under the tier above), tile centres within 13.2, 9.4, 6.2 and 3.0 of
//            the middle: the tier above always leaves an open ring of about two tiles. Square
//            tiles 2.4 apart, 2.3 wide and 0.5 thick. A tier's object (its band top) stands 1.2
//            above its tiles, so a fighter standing on tier k is in band k.
//   solid    4, 3 and 2 tiles on the open rings of the lower three tiers never crumble; a grey
//            inlay marks them. The top tier has none: a bot roaming that small tier would stand
//            on it for good and the round would never end.
//   springs  4 on tier 0 and 3 on tiers 1 and 2, on the open ring just outside the rim of the
//            tier above, away from where fighters start (each taken once). The jump is the
//            director's 20 units a second upwards.
//   weight   fighters fall 14 units/s² harder than the world's gravity: a spring's throw peaks
//            about 8 units up and lands within 1.5 s, a tier higher when steered inwards,
//            instead of hanging four seconds in the air and sailing over the whole stack.
//   roaming  on each lower tier five points on a third of its open ring, a different third on
//            every tier, so the bots' paths on one tier do not run over those below it (with
//            points all round, every path crosses the middle, the middles of all tiers crumble
//            together and the field drops through them within seconds); on the top tier its
//            four outer tiles (a tile crumbles only when stepped onto: a bot there keeps moving).
//   field    7 bots spread over the tiers (two on each of the lower three, one on top) and the
//            player on tier 2's open ring, facing along it. The player runs at 4.5 units a
//            second; bots at 0.6 on top of their agents' 2.2. A round lasts 10 to 20 seconds.
//   sight    the tiers above the player's feet are drawn see-through (alpha 0.35), so the
//            player's fighter never disappears under the tier it fell through.
//   look     the tiles take the theme's ground of round kind 7, every tier a shade lighter than
//            the one below it and every other tile a shade darker; no scenery: the stack stands
//            alone in the water.
#pragma once

#include "game/minigames/jumpup/ground_piece_round_six.h"
#include "game/minigames/jumpup/jumpup_autoplay.h"
#include "game/minigames/jumpup/jumpup_scene.h"
#include "game/minigames/jumpup/jumpup_stage.h"
#include "game/minigames/jumpup/level_manager_round_six.h"
#include "game/minigames/jumpup/player_controller_round_six.h"
