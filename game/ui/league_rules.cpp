/*
 * Answers the league questions with functions that keep no state; the table, where one is needed,
 * comes in as an argument. Range lookups go through RangeOf, whose null answer makes LeagueRange
 * and UpperMark fall back to sapphireEnd. LeftBadgeLeague and TargetLeagueFill test the ranges in
 * the same order, so badge and fill agree on the league even where two ranges overlap.
 */
#include "game/ui/league_rules.h"

namespace sb::game {
namespace {
// Both ends count: (0, 99) still holds 99, while 99.5 lies in neither (0, 99) nor (100, 199).
bool InRange(Vec2 r, float p) { return r.x <= p && p <= r.y; }

// The range of one of the four ranged leagues (sapphire has none).
const Vec2* RangeOf(const LeagueTable& t, Leagues l) {
  switch (l) {
    case Leagues::amethyst: return &t.amethystRange;
    case Leagues::ruby: return &t.rubyRange;
    case Leagues::topaz: return &t.topazRange;
    case Leagues::emerald: return &t.emeraldRange;
    default: return nullptr;
  }
}
}  // namespace

Vec2 LeagueRange(const LeagueTable& t, Leagues league) {
  const Vec2* r = RangeOf(t, league);
  return r ? *r : Vec2{t.sapphireEnd, t.sapphireEnd};
}

Leagues LeftBadgeLeague(const LeagueTable& t, float p) {
  if (p >= t.sapphireEnd) return Leagues::sapphire;
  if (InRange(t.emeraldRange, p)) return Leagues::emerald;
  if (InRange(t.amethystRange, p)) return Leagues::amethyst;
  if (InRange(t.rubyRange, p)) return Leagues::ruby;
  if (InRange(t.topazRange, p)) return Leagues::topaz;
  return Leagues::amethyst;
}

Leagues RightBadgeLeague(Leagues left) {
  switch (left) {
    case Leagues::amethyst: return Leagues::ruby;
    case Leagues::ruby: return Leagues::topaz;
    case Leagues::topaz: return Leagues::emerald;
    case Leagues::emerald: return Leagues::sapphire;
    case Leagues::sapphire: return Leagues::sapphire;
    default: return Leagues::ruby;
  }
}

float UpperMark(const LeagueTable& t, Leagues league) {
  const Vec2* r = RangeOf(t, league);
  return r ? r->y + 1 : t.sapphireEnd;
}

// With an amethyst range of (0, 99), 50 points give "50 / 100".
std::string PointsProgressText(const LeagueTable& t, int32_t points) {
  Leagues league = LeftBadgeLeague(t, float(points));
  return std::to_string(points) + " / " + std::to_string(int64_t(UpperMark(t, league)));
}

float TargetLeagueFill(const LeagueTable& t, float p) {
  if (p >= t.sapphireEnd) return 1;
  for (Leagues l : {Leagues::emerald, Leagues::amethyst, Leagues::ruby, Leagues::topaz}) {
    // The dereference is valid because the loop names only leagues that RangeOf has a range for;
    // adding sapphire here would dereference null.
    const Vec2& r = *RangeOf(t, l);
    if (!InRange(r, p)) continue;
    float width = r.y - r.x;
    // With (0, 99), 50 points fill about 0.505 and 99 points fill the bar, though the caption then
    // reads "99 / 100".
    return width > 0 ? Clamp01((p - r.x) / width) : 1.0f;
  }
  return 1;
}

float StartLeagueFill(Leagues current, std::string_view stored, float previousFill) {
  return LeagueName(current) != stored ? 0.0f : Clamp01(previousFill);
}

int LeagueNumber(Leagues league) { return int(league); }

Leagues BadgeLeagueForNumber(int n) { return n >= 1 && n <= 5 ? Leagues(n) : Leagues::sapphire; }

Leagues ColourLeague(Leagues league) {
  switch (league) {
    case Leagues::amethyst:
    case Leagues::ruby:
    case Leagues::topaz:
    case Leagues::emerald: return league;
    default: return Leagues::sapphire;
  }
}

}  // namespace sb::game
