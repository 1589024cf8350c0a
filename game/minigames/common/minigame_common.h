// What every second-round mini-game director is built from (one include for all of it).
//
// The pattern: a director derives from MiniGameDirector (game/shell/flow_seams.h), which holds
// startGame, completed, allBots, wavepoints and IsGameCompleted, implements RoundTwoRoster
// (game/ui/results_host.h: the survivors' names the result panel ranks), and composes:
//   bot_roster.h        the bots' arrival (one a frame, each after 0..2 s, once tapped is set)
//                       and RemoveBot (a bot leaves the roster and the scene once: BotDead)
//   spawn_points.h      spawn points for bombs and pickups: never the last wavepoint, never one
//                       of the two before, always answering
//   round_two_result.h  the end of the round, once: last fighter standing, won in place, lost or
//                       given up; the level-complete panel's eliminated names and last-man flag;
//                       the time scale a lost round keeps at 0
//   round_two_start.h   the start every last-fighter-standing round shares: no clock on the HUD,
//                       the bots' arrival, the last-fighter wait, the trace's round start; the
//                       ground's dressing; the winner's dance and camera glide
//   stick_policy.h      the built-in player's hold: the game's policy steers the script stick
//   round_two_stage.h   a mini-game on a stage of its own (stand-in panels), for tests and
//                       benchmarks
//   round_two_fighter.h what a fighter does when it drops into the water, falls out of the
//                       world or the application goes to the background
//   survival_fighter.h  the fighter of the games where nobody punches (jump-up, just-survive):
//                       forward run, stick or agent, dressing, leaving the round; a game's
//                       fighter derives from it and adds its hazards
//
//   fighter_look.h      how a fighter puts on its avatar (bot and player, the downloaded
//                       model swapped in) and starts its run and its running sound
//
// A new game that nobody punches in, in short:
//   class LevelManagerX : public ComponentOf<LevelManagerX, MiniGameDirector>, public RoundTwoRoster
//     Start():  minigames::StartLastFighterRound(*this, result, dressBot, celebrate);
//   class PlayerControllerX : public ComponentOf<PlayerControllerX, minigames::SurvivalFighter>
//     Director(), Result(), LevelCam(), LeaveRoster() and SetNewTarget(): the game's own
#pragma once

#include "game/minigames/common/bot_roster.h"
#include "game/minigames/common/round_two_result.h"
#include "game/minigames/common/round_two_start.h"
#include "game/minigames/common/stick_policy.h"
#include "game/minigames/common/spawn_points.h"
#include "game/minigames/common/round_two_fighter.h"
