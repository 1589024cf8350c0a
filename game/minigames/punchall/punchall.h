// Punch-all, the first second-round mini-game: fighters punch each other off a shrinking round
// platform while bombs and mega-punch pickups come and go; the last fighter standing wins.
//   level_manager_round_two.h    LevelManagerRoundTwo, the director
//   player_controller_round_two.h PlayerControllerRoundTwo, the fighter (player and bots)
//   bomber_script_round_two.h    BomberScriptRoundTwo, the bomb and the balloon
//   ground_shrink.h              GroundShrink, any second-round arena's shrinking platform
//   punchall_scene.h             the arena as scene data (BuildPunchAllArena)
//   punchall_stage.h             the arena on a stage of its own (tests, benchmarks)
//   punchall_autoplay.h          the built-in player's punch-all policy
#pragma once

#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/ground_shrink.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/minigames/punchall/punchall_autoplay.h"
#include "game/minigames/punchall/punchall_scene.h"
#include "game/minigames/punchall/punchall_stage.h"
