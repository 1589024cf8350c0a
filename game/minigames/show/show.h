// The elimination show between the two rounds:
//   fallwick_manager.h  FallwickManager (the show) and EliminationPalletScript (the round-two
//                       elimination notice), and the show's dance controller
//   show_rules.h        how many avatars go and which spots, without a scene
//   fall_show.h         builds the show into the director's fallwickGO root
#pragma once

#include "game/minigames/show/fall_show.h"
#include "game/minigames/show/fallwick_manager.h"
#include "game/minigames/show/show_rules.h"
