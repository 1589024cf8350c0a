/*
 * Turns clock readings, growth settings and player points into what a generated board displays.
 * ElapsedMs measures the time that SecondsLeft and BotPoints work from; the bot list decides
 * PlayerPlace, and a place gives the crowns and the rank text. PlayerPlace relies on a list that
 * never rises, which BotPoints ensures by deriving each bot from the one above.
 */
#include "game/ui/leaderboard_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/core.h"

namespace sb::game::boards {
namespace {
constexpr std::string_view kTag = "leaderboard";
constexpr uint64_t kTicksPerMs = 10000;
}  // namespace

namespace {
// The short form of a decimal text of digits only.
std::string ShortDigits(const std::string& d) {
  if (d.size() <= 3) return d;
  // Groups of three digits: k, m, b, then t for anything larger (whole trillions beyond 15 digits).
  static const char* kSuffix[] = {"k", "m", "b", "t"};
  // "1234" gives group 1 and lead 1, so "1.2k"; "12345" gives lead 2, so "12k". The cap of 4 keeps
  // the index inside kSuffix, and 16 digits then leave lead 4, as in "1234t".
  size_t group = std::min<size_t>((d.size() - 1) / 3, 4);
  size_t lead = d.size() - 3 * group;  // digits before the cut
  std::string out = d.substr(0, lead);
  if (lead == 1) {
    out += '.';
    out += d[1];
  }
  out += kSuffix[group - 1];
  return out;
}
}  // namespace

std::string ShortNumber(int64_t n) {
  // The size as unsigned, so the most negative number has one too.
  uint64_t size = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  std::string out = n < 0 ? "-" : "";
  out += ShortDigits(std::to_string(size));
  return out;
}

int32_t Crowns(Board board, int place) {
  // Outside 0 to 9 the formulas below would run on: league place 11 would give -100.
  if (!HasCrowns(place)) return 0;
  switch (board) {
    case Board::League: return 1000 - 100 * place;
    case Board::Region: return 10000 - 1000 * place;
    case Board::World: return 100000 - 10000 * place;
  }
  return 0;
}

OffListRange OffList(Board board) {
  switch (board) {
    case Board::League: return {21, 50};
    case Board::Region: return {210, 500};
    case Board::World: return {21000, 500000};
  }
  return {21, 50};
}

int64_t ElapsedMs(uint64_t from, uint64_t to) {
  constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
  if (to >= from) return int64_t(std::min((to - from) / kTicksPerMs, kMax));
  return -int64_t(std::min((from - to) / kTicksPerMs, kMax));
}

double SecondsLeft(float msToWait, int64_t elapsedMs) { return (double(msToWait) - double(elapsedMs)) / 1000.0; }

std::string CountdownText(const std::string& prefix, double secondsLeft) {
  // Rounded once to whole seconds, then split, so the parts always agree with each other.
  int64_t total = int64_t(std::llround(std::clamp(secondsLeft, 0.0, 1e15)));
  // 3725.4 s is rounded to 3725 and splits into 1h 02m 05s. With 0.4 s left the text already reads
  // zero while the claim is not yet due.
  int64_t h = total / 3600, m = (total % 3600) / 60, s = total % 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lldh %02lldm %02llds", static_cast<long long>(h), static_cast<long long>(m),
                static_cast<long long>(s));
  return prefix + buf;
}

int32_t TopBotPoints(const Growth& g, int64_t elapsedMs, Random& rnd) {
  double p;
  if (g.rewardIntervalInSeconds > 0) {
    double e = double(elapsedMs) / 1000.0;
    // With the default settings, 125 s holds 2 whole steps and gives 20 points. Working in double
    // keeps a long wait from overflowing before the cap is compared.
    p = double(g.rewardPerInterval) * std::trunc(e / double(g.rewardIntervalInSeconds));
  } else {
    static bool warned = false;
    if (!warned) {
      warned = true;
      LogWarn(kTag, "a board's reward interval is not above 0: its top bot starts at the cap");
    }
    p = std::numeric_limits<double>::infinity();
  }
  if (p >= double(g.maxTopReward)) {
    int64_t top = int64_t(g.maxTopReward) + rnd.Range(0, g.differenceRange);
    return int32_t(std::clamp<int64_t>(top, 0, std::numeric_limits<int32_t>::max()));
  }
  // p is below the cap here and so fits in 32 bits; a negative p, as from a negative elapsed time,
  // becomes 0.
  return int32_t(std::max(0.0, p));
}

int32_t NextBotPoints(int32_t previous, int32_t differenceRange, Random& rnd) {
  // The upper end is exclusive, hence the + 1; a differenceRange of 0 or less makes the step
  // exactly 1.
  int32_t step = rnd.Range(1, std::max(1, differenceRange) + 1);
  return std::max(0, previous - step);
}

std::vector<int32_t> BotPoints(const Growth& g, int rows, int64_t elapsedMs, Random& rnd) {
  std::vector<int32_t> out;
  if (rows <= 0) return out;
  out.reserve(size_t(rows));
  out.push_back(TopBotPoints(g, elapsedMs, rnd));
  for (int i = 1; i < rows; ++i) out.push_back(NextBotPoints(out.back(), g.differenceRange, rnd));
  return out;
}

int PlayerPlace(Board board, const std::vector<int32_t>& points, int32_t p, Random& rnd) {
  if (points.empty() || points.back() >= p) {
    OffListRange r = OffList(board);
    return rnd.Range(r.lo, r.hi);
  }
  if (p >= points.front()) return 0;
  // Searches upwards from the last bot: with 500, 480, 455 and p = 470 it stops at k = 1 and
  // returns 2. A match is certain, because the first bot is above p by now.
  for (size_t k = points.size(); k-- > 0;)
    if (points[k] >= p) return int(k) + 1;
  return 0;
}

std::string RankText(int place) { return ShortNumber(int64_t(place) + 1) + "."; }

}  // namespace sb::game::boards
