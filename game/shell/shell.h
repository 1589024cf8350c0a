// The game shell's pure foundations, the parts GameManager is assembled from:
//   game_types.h      the shared enums (GameType, Powerups, Leagues, ...), their names, the
//                     second-round pick and the league comparison
//   profile.h         typed access to every profile key, its defaults and repairs, name rules
//   economy.h         coins, points, leagues, the game unlock list, payments, dances
//   sound_rules.h     which music and effects play, vibration, the persisted settings toggles
//   audio_manager.h   the surviving table of named sounds and the cross-scene flags
//   arena_catalogue.h arena themes, ground materials and scenery by round kind, theme unlocks
//   publisher_hooks.h the director's advert and analytics calls
//   shop_items.h      the shop's dances in id order (names, prices, looks), shared by the
//                     shop and the reward scene
//   skybox_controller.h the slowly turning sky
//   snap_incentive.h  the Snap login incentive across the login's scene reload
//   flow_panels.h     which panels each step of a match shows and hides
// and the components built on them:
//   game_manager.h    GameManager, the game director of the game scene
//   flow_seams.h      the bases of what the director drives above the shell (arena and
//                     mini-game directors, matchmaking, settings and level-failed panels)
//   toss_coin.h       the coin toss and its faces
//   functional_script.h FunctionalScript, the one receiver of animation events, and the hooks
//                     its events reach above the shell
//   widgets.h, device_link.h  the widget and device calls the components make
//   level_shell.h     Game, the level shell over the publisher's level list (not in the
//                     match flow)
// All of it lives in namespace sb::game and reaches the store only through sb::Prefs.
#pragma once

#include "game/shell/arena_catalogue.h"
#include "game/shell/audio_manager.h"
#include "game/shell/economy.h"
#include "game/shell/device_link.h"
#include "game/shell/flow_panels.h"
#include "game/shell/flow_seams.h"
#include "game/shell/functional_script.h"
#include "game/shell/game_manager.h"
#include "game/shell/level_shell.h"
#include "game/shell/toss_coin.h"
#include "game/shell/widgets.h"
#include "game/shell/game_types.h"
#include "game/shell/profile.h"
#include "game/shell/publisher_hooks.h"
#include "game/shell/shop_items.h"
#include "game/shell/skybox_controller.h"
#include "game/shell/snap_incentive.h"
#include "game/shell/sound_rules.h"
