// The second-round games: one entry a game, in GameType order (punch-all first).
//
// The game scene makes a hidden root for every entry (traced "roundTwo_" + trace name), calls the
// entry's builder on it and takes the MiniGameDirector it then finds on or under the root as that
// game's director. Only games with a director are offered by the wheel, and the game director
// never starts a game without one, so an entry whose builder is still empty costs nothing.
//
// Adding a game (the game's folder is game/minigames/<folder>/, its library sb_game_<folder>):
//   1. declare the game's builder in its <game>_scene.h and define it in its <game>_scene.cpp,
//      beside its components, as every round's scene data is (game/scenes/scenes.h), with the
//      signature of RoundTwoBuilder below (BuildSnowballRound, ...; namespace sb::game);
//   2. in registry.cpp, include that header and, on the game's own line, put the builder in
//      place of the nullptr:
//        {GameType::snowball, "snowball", &BuildSnowballRound},
// Nothing else changes: the trace name is already the runner's --round-two name and the wheel's
// entry, the game scene and bench_match link every sb_game_<folder> library there is,
// bench_match gets a BM_GameSceneMatch/<trace name> benchmark for the game, and the game's tests
// in tests/game/minigames/<folder>/ (with a CMakeLists.txt) are picked up by tests/game's.
//
// What the director (derived from MiniGameDirector, game/shell/flow_seams.h) implements:
//   startGame / completed / allBots / wavepoints   the flags and lists every director shares
//   RoundTwoRoster (game/ui/results_host.h)        the survivors' names the result panel ranks
//   RoundTwoCountdown(), RoundTwoStarts()          optional: what the game brings on when the
//                                                  countdown begins and when play is released
//   BringPowerup()                                 optional: a pickup of the game was taken
//   its own autoplay policy                        installed from its Start when
//                                                  fighters::BuiltInPlayer() (as punch-all does)
//   the round's `round` trace lines                through minigames::RoundTwoResult
// The second-round matchmaking tips of each game are in DefaultRoundTwoTips
// (game/ui/matchmaking_round_two.cpp), one block a game.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

class GameManager;

// Fills `root` (hidden until the wheel picks the game) with the game's arena, fighters and
// director.
using RoundTwoBuilder = void (*)(Engine& e, GameManager& gm, Object* root);

struct RoundTwoGame {
  GameType type = GameType::none;
  std::string_view traceName;       // the `round` lines' game name and the --round-two name
  RoundTwoBuilder build = nullptr;  // empty while the game is still being made
};

// The six games in GameType order.
std::span<const RoundTwoGame> RoundTwoGames();

// The entry of that trace name or type; nothing for any other.
const RoundTwoGame* FindRoundTwoGame(std::string_view traceName);
const RoundTwoGame* FindRoundTwoGame(GameType type);

// The trace names of the games that can be built, comma separated ("punchall, bumper").
std::string BuildableRoundTwoNames();

}  // namespace sb::game
