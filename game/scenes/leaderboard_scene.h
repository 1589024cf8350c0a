// The leaderboard screen's scene data: the panel "leaderboardPanel" with its controller, the
// three board panels behind their tabs, each with a header (countdown and claim button), a
// scrolled list of rows and the player's own row, and the names, faces, waiting times and growth
// settings of every board.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/ui/leaderboard.h"

namespace sb::game {

struct LeaderboardSceneOptions {
  // Rows per board, league, region, world. The league list stops where its off-list ranks begin
  // (22.); the others are longer lists, still short of theirs.
  std::array<int, boards::kBoards> rows{{21, 100, 500}};
};

struct LeaderboardPanel {
  Object* panel = nullptr;
  InternalLeaderboardController* controller = nullptr;
};

// Builds the screen, hidden, under `canvas`. Showing the panel generates the boards.
LeaderboardPanel BuildLeaderboardPanel(Object* canvas, const LeaderboardSceneOptions& options = {});

// `count` different bot names for a board (the fighters' bot names, then nicknames made of them),
// in an order fixed by `seed`.
std::vector<std::string> BoardBotNames(int count, uint64_t seed);

// Where the rows of a board's list sit: one every kLeaderboardRowPitch canvas units.
inline constexpr float kLeaderboardRowPitch = 124;

}  // namespace sb::game
