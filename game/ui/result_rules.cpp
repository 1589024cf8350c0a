/*
 * Turns kills, ranks, league names and fill amounts into the numbers and captions of the result
 * screens, touching no scene object. RankFromKills picks a row from 0 to 4, which KillTable takes
 * as its rank and fills the table outward from. Apart from DrawButLast's record of warnings
 * already logged, nothing is kept between calls; chance comes from the caller's Random.
 */
#include "game/ui/result_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/core.h"

namespace sb::game {
namespace {
int Clamp100(int v) { return std::clamp(v, 0, 100); }
// v or v + 1, equally likely.
int Up(int v, Random& r) { return Clamp100(v + r.Range(0, 2)); }
// v or v - 1, equally likely.
int Down(int v, Random& r) { return Clamp100(v - r.Range(0, 2)); }
// 0 .. v - 1 (0 when v is 0).
int Below(int v, Random& r) { return v <= 0 ? 0 : Clamp100(r.Range(0, v)); }
}  // namespace

int RankFromKills(int kills, Random& random) {
  if (kills <= 0) return 4;
  if (kills > 4) return 0;
  if (kills >= 3) return 1 + random.Range(0, 2);
  return 3 + random.Range(0, 2);
}

// Each row is drawn from a neighbour already filled, so the assignments must stay in this order,
// and counts never rise from row 0 to row 4.
std::array<int, kRankRows> KillTable(int rank, int kills, Random& r) {
  const int k = Clamp100(kills);
  std::array<int, kRankRows> t{};
  switch (rank) {
    case 0: {
      t[0] = k;
      t[1] = Down(k, r);
      t[2] = Down(t[1], r);
      t[3] = Down(t[2], r);
      t[4] = Down(t[3], r);
      break;
    }
    case 1: {
      t[1] = k;
      // One or two above the player, so 5 kills puts 6 or 7 on top; a tie needs the cap at 100.
      t[0] = Clamp100(k + 1 + r.Range(0, 2));
      t[2] = Down(k, r);
      t[3] = t[2];
      t[4] = Below(t[2], r);
      break;
    }
    case 2: {
      t[2] = k;
      t[1] = Up(k, r);
      t[0] = Up(t[1], r);
      t[3] = Down(k, r);
      t[4] = Below(t[3], r);
      break;
    }
    case 3: {
      t[3] = k;
      t[2] = Up(k, r);
      t[1] = Up(t[2], r);
      t[0] = Up(t[1], r);
      t[4] = Below(k, r);
      break;
    }
    default: {  // the player's row is the last one
      t[4] = k;
      t[3] = Up(k, r);
      t[2] = Up(t[3], r);
      t[1] = Up(t[2], r);
      t[0] = Up(t[1], r);
      break;
    }
  }
  return t;
}

float LeagueCoinFactor(std::string_view league) {
  if (league == "amethyst") return 1.0f;
  if (league == "ruby") return 1.25f;
  if (league == "topaz") return 1.5f;
  if (league == "emerald") return 1.75f;
  if (league == "sapphire") return 2.0f;
  return 1.0f;
}

int LeagueCoins(int base, std::string_view league) {
  // The factors are exact in binary, so only the floor loses anything: 25 coins in topaz make 37.5
  // and give 37.
  return int(std::floor(double(base) * double(LeagueCoinFactor(league))));
}

std::optional<int> PointsForRank(int rank) {
  if (rank < 0) return std::nullopt;
  if (rank <= 1) return 10;
  if (rank <= 3) return 7;
  if (rank <= 5) return 5;
  return std::nullopt;
}

std::optional<std::string> DrawButLast(const std::vector<std::string>& list, Random& random,
                                       std::string_view what) {
  if (list.empty()) {
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(what)).second)
      LogWarn("results", "the list of " + std::string(what) + " is empty: the text stays as it is");
    return std::nullopt;
  }
  // The max keeps the range from being empty for a single entry; three entries give a bound of 2
  // and so index 0 or 1.
  int bound = std::max(1, int(list.size()) - 1);
  return list[size_t(random.Range(0, bound))];
}

std::string ExtraFillRule::Caption(float fill) const {
  if (UnlocksAt(fill)) return "CLAIM\nNOW";
  return results::Num("+", int(std::lround(step * 100))) + "%\nEXTRA";
}

std::string FillPercent(float fill) {
  // A hair of tolerance so 0.3 shows as 30%, not 29%.
  return std::to_string(int(std::clamp(fill, 0.0f, 1.0f) * 100.0f + 1e-3f)) + "%";
}

}  // namespace sb::game
