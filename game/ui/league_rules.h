// The main menu's league bar and league popups without a scene: which badges the bar shows, the
// "points / upper" caption, how far the fill goes and where it starts, the league number, and
// the badge and colour of a league on the promotion and demotion popups.
#pragma once

#include <string>
#include <string_view>

#include "game/shell/economy.h"
#include "game/shell/game_types.h"

namespace sb::game {

// The points range of amethyst to emerald (sapphire and none: from sapphireEnd up, as (end, end)).
Vec2 LeagueRange(const LeagueTable& t, Leagues league);

// The bar's left badge: tested sapphire (from sapphireEnd), emerald, amethyst, ruby, topaz by
// range; points in no range show amethyst.
Leagues LeftBadgeLeague(const LeagueTable& t, float points);
// The league after `left`: amethyst -> ruby -> topaz -> emerald -> sapphire -> sapphire; any
// other value -> ruby.
Leagues RightBadgeLeague(Leagues left);
// The current league's upper mark: the range's upper bound + 1 for amethyst to emerald,
// sapphireEnd for sapphire (and any other value).
float UpperMark(const LeagueTable& t, Leagues league);
// "points / upper" for the bar.
std::string PointsProgressText(const LeagueTable& t, int32_t points);
// How far into its range the points are (0..1): 1 at or above sapphireEnd or outside every
// range, and 1 for a range that has no width (a zero-width range is as good as done).
float TargetLeagueFill(const LeagueTable& t, float points);
// Where the fill animation starts: 0 when the league differs from the stored "LastLeague",
// else the stored previous fill.
float StartLeagueFill(Leagues current, std::string_view storedLastLeague, float previousFill);
// 1 (amethyst) to 5 (sapphire); 0 for none.
int LeagueNumber(Leagues league);
// The badge's league for a league number: 1 amethyst ... 5 sapphire, any other number sapphire.
Leagues BadgeLeagueForNumber(int number);
// The league a colour is taken from: amethyst, ruby, topaz, emerald as themselves, anything
// else sapphire.
Leagues ColourLeague(Leagues league);

}  // namespace sb::game
