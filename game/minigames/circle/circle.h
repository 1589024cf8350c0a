// Circle of immunity, the fourth second-round mini-game: a 30-second points race. Fighters earn
// points while they stand inside the glowing circle in the middle of a small island, bump each
// other out of it with the punch duel, and the leader wears a turning crown. The water sends a
// bot back to its start after 3 s and the player through a respawn countdown. When the clock
// runs out the player's place, read from the player's own score (or first place when the player
// leads), decides the round: first to fifth completes it, sixth to eighth fails it.
//
//   level_manager_round_five.h    LevelManagerRoundFive, the director: clock, leader, crown,
//                                 score display, the player's place and the round's end
//   player_controller_round_five.h PlayerControllerRoundFive, the fighter (player and bots)
//   score_increase_text_script.h  the "+1" that rises over the player when it scores
//   circle_hud.h                  the circle's layout of the round-two HUD and its respawn
//                                 countdown
//   circle_scene.h                the arena as scene data (BuildCircleOfImmunityArena)
//   circle_stage.h                the arena on a stage of its own (tests, benchmarks)
//   circle_autoplay.h             the built-in player's policy
//
// What the game's rules left to us, and what we chose:
//   - The island is a round platform of radius 10 with the circle of radius 2.4 in its middle,
//     drawn as a glowing gold ring with a pale inlay; water all round.
//   - A point takes one second inside the circle (the meter fills at 3 a second, a point at 3).
//     The clock runs from the moment the arena shows, so play itself lasts about 23 s, and fifth
//     place needs 12 points: a point a second makes every place of the table reachable.
//   - Seven bots (the place table counts a field of eight) start on a ring around the circle;
//     twelve roaming points, four of them inside the circle, so bots contest it without camping.
//   - Bots run their agent at 3.6 units a second; the player runs at 5.5 and turns quickly.
//     A punch sends the loser flying at 20 (bots) or 18 (the player): far enough to leave the
//     small circle, rarely far enough to reach the water from its middle. (With a wider circle
//     or softer punches nobody is ever knocked out and the first to arrive keeps the crown.)
//   - The respawn countdown shows 3, 2, 1 a second apart and brings the player back after 3 s.
//   - The crown sits 3.2 units over the leader's feet (over its name tag) and turns at 20 degrees
//     a second; the director alone places it (a second follower would show nothing more).
//   - Points count only while play runs (startGame set, clock not yet out): a bot that arrives
//     inside the circle during the countdown does not score before anyone can move.
//   - The score pop-up ("+1", gold) rises at 5 units a second and is gone after 0.8 s.
//
// Mends kept in the code (each says why where it is made):
//   - The round ends even while the player is respawning: the lost sequence runs on the director
//     (the player's fighter may be switched off), and a countdown still running at the end never
//     brings the fighter back.
//   - A respawn clears the fighter's punch, stun and contact timers, which stopped with it.
//   - A lost round shows a losing place (#6 to #8).
//   - A bot's target draw never loops: drowned bots are skipped, and with every other bot drowned
//     it takes a roaming point; the end hides bots from whatever bots there are.
//   - The navigation is built once when the arena starts, not once per fighter.
#pragma once

#include "game/minigames/circle/circle_autoplay.h"
#include "game/minigames/circle/circle_hud.h"
#include "game/minigames/circle/circle_scene.h"
#include "game/minigames/circle/circle_stage.h"
#include "game/minigames/circle/level_manager_round_five.h"
#include "game/minigames/circle/player_controller_round_five.h"
#include "game/minigames/circle/score_increase_text_script.h"
