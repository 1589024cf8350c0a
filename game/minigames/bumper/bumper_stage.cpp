/*
 * Puts the bumper arena on a round-two stage and starts its play from code. BuildBumperStage
 * registers the director in slot kSlot, StageBumper reads it back from there, and StartStageBumper
 * needs both done first, logging a warning otherwise.
 */
#include "game/minigames/bumper/bumper_stage.h"

#include "game/minigames/bumper/level_manager_round_four.h"
#include "game/minigames/common/round_two_stage.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {
constexpr size_t kSlot = size_t(GameType::bumper) - 1;
}

void BuildBumperStage(Engine& e, const BumperOptions& options) {
  minigames::BuildRoundTwoStage(e, [&e, options](GameManager& gm) {
    Object* root = minigames::StageRoot(e, gm, "bumper", kSlot);
    BuildBumperArena(e, gm, root, options);
  });
}

LevelManagerRoundFour* StageBumper() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->roundTwoDirectors.size() <= kSlot) return nullptr;
  return dynamic_cast<LevelManagerRoundFour*>(gm->roundTwoDirectors[kSlot].Get());
}

void StartStageBumper(Engine& e, double dt, double arrivalSeconds) {
  LevelManagerRoundFour* lm = StageBumper();
  if (!lm || !minigames::ShowStageArena(e, kSlot, dt, arrivalSeconds)) {
    LogWarn("bumper", "the stage has no bumper arena to start");
    return;
  }
  // Set only after ShowStageArena has run the arrival; the extra frame lets the fighters' updates
  // see it.
  lm->startGame = true;
  e.Frame(dt);
}

}  // namespace sb::game
