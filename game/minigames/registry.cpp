#include "game/minigames/registry.h"

#include "game/minigames/bumper/bumper_scene.h"
#include "game/minigames/circle/circle_scene.h"
#include "game/minigames/jumpup/jumpup_scene.h"
#include "game/minigames/punchall/punchall_scene.h"
#include "game/minigames/snowball/snowball_scene.h"
#include "game/minigames/survive/survive_scene.h"

namespace sb::game {
namespace {

// One line a game. Each game's line stands alone between comment lines, so games added at the
// same time never touch each other's lines.
const RoundTwoGame kGames[] = {
    // 1: fighters punch each other off a shrinking platform.
    {GameType::punchall, "punchall", &BuildPunchAllRound},
    // 2: growing snowballs and falling ground.
    {GameType::snowball, "snowball", &BuildSnowballRound},
    // 3: bumper cars knock each other into the water.
    {GameType::bumper, "bumper", &BuildBumperRound},
    // 4: a points race inside a circle, a crown on the leader.
    {GameType::circleOfImmunity, "circleOfImmunity", &BuildCircleOfImmunityRound},
    // 5: crumbling tiles and high jumps.
    {GameType::jumpUp, "jumpUp", &BuildJumpUpRound},
    // 6: a rolling balloon hunts the farthest fighter.
    {GameType::justSurvive, "justSurvive", &BuildJustSurviveRound},
};

}  // namespace

std::span<const RoundTwoGame> RoundTwoGames() { return kGames; }

const RoundTwoGame* FindRoundTwoGame(std::string_view traceName) {
  for (const RoundTwoGame& g : kGames)
    if (g.traceName == traceName) return &g;
  return nullptr;
}

const RoundTwoGame* FindRoundTwoGame(GameType type) {
  for (const RoundTwoGame& g : kGames)
    if (g.type == type) return &g;
  return nullptr;
}

std::string BuildableRoundTwoNames() {
  std::string out;
  for (const RoundTwoGame& g : kGames) {
    if (!g.build) continue;
    if (!out.empty()) out += ", ";
    out += g.traceName;
  }
  return out;
}

}  // namespace sb::game
