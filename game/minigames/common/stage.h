// A stage for one mini-game without the rest of the game scene (tests and benchmarks): the
// surviving audio manager and the game director with stand-in panels (plain traced objects named
// after the director's fields, and both in-game panels with their timer, status and kill texts,
// the kill texts traced as "<panel>Kills"). The mini-game's builder adds its arena under a root
// of its own; the director is switched on last, as in the game scene.
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {
class GameManager;
}

namespace sb::game::minigames {

// Builds the audio manager and the game director with its stand-in panels, still switched off.
// Call ActivateStage once the arena is built.
GameManager* BuildStageDirector(Engine& e);
// A hidden mini-game root traced as "roundTwo_<name>", appended to the director's roundTwoGOList.
Object* AddStageRoot(Engine& e, GameManager& gm, const std::string& name);
void ActivateStage(GameManager& gm);

// Shows the mini-game at `rootIndex` of roundTwoGOList as the wheel's pick would: round one's
// arenas hidden, the root, the round-two HUD and stick shown, `tapped` set. False (with a
// warning) when the stage has no such root.
bool ShowStageRound(GameType game, size_t rootIndex);
// Runs frames of `dt` for `seconds` of run time (the bots' arrival).
void RunStageFrames(Engine& e, double dt, double seconds);

}  // namespace sb::game::minigames
