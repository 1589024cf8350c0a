// The rules of the internal leaderboards, apart from any widget: the short number form every
// number on the screen uses, the crowns of the top ten, the claim clock and its countdown text,
// the made-up bot points and where the player slots in.
//
// There is no server: a board is generated each time the screen opens. The top bot's points grow
// with the time since the board's last claim, in steps, up to a cap with a little spread above
// it; each next bot has fewer (a step of 1 to `differenceRange` points, so the rows strictly
// descend until they reach 0). The player is slotted in by the player's own points for that board:
// above every bot is first, no more than the last bot is somewhere off the list (a drawn rank of
// the board's own range), otherwise just below the lowest bot that has at least as many points.
//
// Clock: claim moments are 100-ns ticks of the device's local clock. Differences are signed, so
// a clock set back never wraps into a huge wait already served; the screen itself treats a
// stored moment after "now" as "now" (see InternalLeaderboardController).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/profile.h"

namespace sb::game::boards {

// 0 = league, 1 = region, 2 = world, as the screen numbers its boards.
inline constexpr int kBoards = 3;
inline int Index(Board b) { return int(b); }
inline Board FromIndex(int i) { return Board(i < 0 || i >= kBoards ? 0 : i); }

// The short form of a number: up to 3 digits as they are; 4 digits "1.2k", 5 "12k", 6 "123k";
// 7 "1.2m", 8 "12m", 9 "123m", 10 "1.2b". Digits are cut, never rounded. A negative number
// keeps its sign in front of the short form of its size.
std::string ShortNumber(int64_t n);

// Crowns of place `place` (0 = first) on a board: league 1000 - 100 i, region 10000 - 1000 i,
// world 100000 - 10000 i for places 0 to 9; 0 for every other place (no crowns are shown).
int32_t Crowns(Board board, int place);
inline bool HasCrowns(int place) { return place >= 0 && place <= 9; }

// The player's place when no more points than the last bot: a draw from [lo, hi).
struct OffListRange {
  int lo, hi;
};
OffListRange OffList(Board board);

// Whole milliseconds from `from` to `to` (negative when `to` is earlier).
int64_t ElapsedMs(uint64_t from, uint64_t to);
// Seconds left until a claim with `msToWait` is possible, `elapsedMs` after the last one.
double SecondsLeft(float msToWait, int64_t elapsedMs);
// A claim is due once the seconds left drop below 0.
inline bool IsDue(double secondsLeft) { return secondsLeft < 0; }
// prefix + "1h 02m 05s": whole hours, minutes with two digits, seconds rounded to two digits (the
// rounding carries, so 59.6 s left reads 1m 00s, never 60s). Nothing below 0 is shown.
std::string CountdownText(const std::string& prefix, double secondsLeft);

// The growth settings of one board.
struct Growth {
  float rewardIntervalInSeconds = 60;  // seconds per growth step of the top bot
  int32_t rewardPerInterval = 10;       // points per step
  int32_t differenceRange = 20;         // spread between neighbours and above the cap
  int32_t maxTopReward = 1000;          // cap of the top bot
};

// The top bot's points `elapsedMs` after the last claim: steps of rewardPerInterval, or at the
// cap the cap plus 0 .. differenceRange - 1. A step length of 0 or less has no steps to count:
// the top bot sits at the cap (logged once). Never below 0.
int32_t TopBotPoints(const Growth& g, int64_t elapsedMs, Random& rnd);
// The points of the bot below one with `previous`: 1 to differenceRange fewer (at least 1), and
// never below 0.
int32_t NextBotPoints(int32_t previous, int32_t differenceRange, Random& rnd);
// All `rows` bots, top row first.
std::vector<int32_t> BotPoints(const Growth& g, int rows, int64_t elapsedMs, Random& rnd);

// The player's place (0 = first) among bots with `points` (top row first) for player points `p`.
// A player level with a bot is placed below it. With no bots at all the player is off the list.
int PlayerPlace(Board board, const std::vector<int32_t>& points, int32_t p, Random& rnd);

// The rank text of place `place`: short form of place + 1 and ".".
std::string RankText(int place);

}  // namespace sb::game::boards
