/*
 * Builds the snowball arena on the round-two stage, and later finds its director and starts play.
 * Index 1 ties the steps together: it picks the stage root, the arena to show and the entry in
 * roundTwoDirectors, so the three must stay equal. The stage has to be built before it is started.
 */
#include "game/minigames/snowball/snowball_stage.h"

#include "game/minigames/common/round_two_stage.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/minigames/snowball/snowball_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void BuildSnowballStage(Engine& e, const SnowballStageOptions& options) {
  // The options are captured by value, so the callback does not depend on the caller's struct,
  // which may be a default temporary.
  minigames::BuildRoundTwoStage(e, [&e, options](GameManager& g) {
    Object* root = minigames::StageRoot(e, g, "snowball", 1);
    SnowballOptions so;
    so.useAvatarModels = options.useAvatarModels;
    so.bots = options.bots;
    BuildSnowballArena(e, g, root, so);
  });
}

LevelManagerRoundThree* StageSnowball() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->roundTwoDirectors.size() < 2) return nullptr;
  return dynamic_cast<LevelManagerRoundThree*>(gm->roundTwoDirectors[1].Get());
}

void StartStageSnowball(Engine& e, double dt, double arrivalSeconds) {
  LevelManagerRoundThree* lm = StageSnowball();
  if (!lm || !minigames::ShowStageArena(e, 1, dt, arrivalSeconds)) return;
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
