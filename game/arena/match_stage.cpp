/*
 * Builds the punch-all stage with a round-one callback plugged in, which makes the templates, the
 * arena and its power-ups in that order.
 */
#include "game/arena/match_stage.h"

#include "game/arena/arena_scene.h"
#include "game/arena/level_manager.h"
#include "game/powerups/arena_powerups.h"

namespace sb::game {

void BuildMatchStage(Engine& e, PunchAllStageOptions options) {
  // Copied out so the callback keeps the flag by value.
  bool models = options.useAvatarModels;
  options.buildRoundOne = [models](Engine& eng, GameManager& gm, Object* levels) {
    BuildRoundOneTemplates(eng, gm, RoundOneArenaOptions{models});
    LevelManager* lm = BuildRoundOneArena(eng, gm, levels, 0, DefaultGroundData()[0]);
    DressArenaPowerups(eng, *lm);
  };
  BuildPunchAllStage(e, options);
}

}  // namespace sb::game
