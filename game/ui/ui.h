// The game's panels: the round-one matchmaking panel, the in-game HUD controller and the
// settings panel controller (the panels themselves are built by game/scenes), and the screens
// between and after the rounds:
//   results_host.h        what those screens ask of the director (ResultsHost, RoundTwoRoster)
//   results_host_gm.h     the director's side of that seam (on the director's object)
//   lc_panel.h            LCPanelController: the level-complete panel in its three modes
//   lf_panel.h            LFPanelController: the level-failed panel
//   game_selection_panel.h GameSelectionPanelController: the round-selection wheel
//   game_unlocked_popup.h GameUnlockedPopupController: a new entry of the unlock list
//   matchmaking_round_two.h MatchmakingPanelRoundTwo: the second-round matchmaking panel
//   result_rules.h, wheel_rules.h  their rules without a scene
//   result_panels.h       builds all of them into the game scene's canvas
//   reward_scene_controller.h RewardSceneController, RewardSceneObjectScript: the gift after a won match
//   coins_reward.h        CoinsReward: coins burst from a widget and fly to a balance badge
//   chest_panel.h         ChestPanelController and its chests: open a chest with the key
//   start_panel.h         StartPanelController: the main menu (league bar, popups, theme road)
//   league_games_panel.h  LeagueGamesPanelController: the cards of the game unlock list
//   league_rules.h        the league bar's and popups' rules without a scene
//   leaderboard.h         InternalLeaderboardController: the league, region and world boards
//   leaderboard_rules.h   their rules without a scene; face_sprites.h the rows' faces
#pragma once

#include "game/ui/chest_panel.h"
#include "game/ui/coins_reward.h"
#include "game/ui/game_selection_panel.h"
#include "game/ui/game_unlocked_popup.h"
#include "game/ui/in_game_panel.h"
#include "game/ui/lc_panel.h"
#include "game/ui/leaderboard.h"
#include "game/ui/lf_panel.h"
#include "game/ui/matchmaking_panel.h"
#include "game/ui/matchmaking_round_two.h"
#include "game/ui/result_panels.h"
#include "game/ui/result_rules.h"
#include "game/ui/results_host.h"
#include "game/ui/results_host_gm.h"
#include "game/ui/reward_scene_controller.h"
#include "game/ui/settings_panel.h"
#include "game/ui/league_games_panel.h"
#include "game/ui/start_panel.h"
#include "game/ui/ui_effects.h"
#include "game/ui/wheel_rules.h"
