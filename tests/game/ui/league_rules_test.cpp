// The main menu's league bar and league popups without a scene: badges, the "points / upper"
// caption and the fill over the league bounds, where the fill starts, and the popups' badges.
#include <gtest/gtest.h>

#include "game/ui/league_rules.h"

namespace sb::game {
namespace {

TEST(MenuLeagueBar, BadgesCaptionAndFillOverTheLeagueBounds) {
  LeagueTable t;  // 0-99, 100-199, 200-299, 300-399, sapphire from 400
  struct Case {
    int32_t points;
    Leagues left, right;
    const char* caption;
    float fill;
  };
  const Case cases[] = {
      {0, Leagues::amethyst, Leagues::ruby, "0 / 100", 0.0f},
      {99, Leagues::amethyst, Leagues::ruby, "99 / 100", 1.0f},
      {100, Leagues::ruby, Leagues::topaz, "100 / 200", 0.0f},
      {150, Leagues::ruby, Leagues::topaz, "150 / 200", 50.0f / 99.0f},
      {199, Leagues::ruby, Leagues::topaz, "199 / 200", 1.0f},
      {200, Leagues::topaz, Leagues::emerald, "200 / 300", 0.0f},
      {300, Leagues::emerald, Leagues::sapphire, "300 / 400", 0.0f},
      {399, Leagues::emerald, Leagues::sapphire, "399 / 400", 1.0f},
      {400, Leagues::sapphire, Leagues::sapphire, "400 / 400", 1.0f},
      {5000, Leagues::sapphire, Leagues::sapphire, "5000 / 400", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(LeftBadgeLeague(t, float(c.points)), c.left);
    EXPECT_EQ(RightBadgeLeague(c.left), c.right);
    EXPECT_EQ(PointsProgressText(t, c.points), c.caption);
    EXPECT_NEAR(TargetLeagueFill(t, float(c.points)), c.fill, 1e-5);
  }
}

TEST(MenuLeagueBar, GapsAndDegenerateRangesNeverDivideByZero) {
  LeagueTable gap;
  gap.rubyRange = {100, 149};  // 150-199 belongs to no league
  EXPECT_EQ(LeftBadgeLeague(gap, 170), Leagues::amethyst);  // the bar's own fallback
  EXPECT_EQ(TargetLeagueFill(gap, 170), 1.0f);
  EXPECT_EQ(PointsProgressText(gap, 170), "170 / 100");

  LeagueTable flat;
  flat.rubyRange = {100, 100};  // a range of one score
  EXPECT_EQ(TargetLeagueFill(flat, 100), 1.0f);
  flat.topazRange = {250, 200};  // upside down
  EXPECT_EQ(TargetLeagueFill(flat, 220), 1.0f);
  EXPECT_EQ(RightBadgeLeague(Leagues::none), Leagues::ruby);
}

TEST(MenuLeagueBar, FillStartsFromTheLastOneUnlessTheLeagueChanged) {
  EXPECT_FLOAT_EQ(StartLeagueFill(Leagues::ruby, "ruby", 0.4f), 0.4f);
  EXPECT_FLOAT_EQ(StartLeagueFill(Leagues::ruby, "amethyst", 0.4f), 0.0f);
  EXPECT_FLOAT_EQ(StartLeagueFill(Leagues::ruby, "not a league", 0.4f), 0.0f);
  EXPECT_FLOAT_EQ(StartLeagueFill(Leagues::ruby, "ruby", 7.0f), 1.0f);  // a stored fill is a share
}

TEST(MenuLeaguePopups, BadgesByNumberAndColours) {
  struct Case { int number; Leagues badge; };
  for (Case c : {Case{0, Leagues::sapphire}, Case{1, Leagues::amethyst}, Case{3, Leagues::topaz},
                 Case{5, Leagues::sapphire}, Case{6, Leagues::sapphire}, Case{-2, Leagues::sapphire}})
    EXPECT_EQ(BadgeLeagueForNumber(c.number), c.badge) << c.number;
  EXPECT_EQ(ColourLeague(Leagues::emerald), Leagues::emerald);
  EXPECT_EQ(ColourLeague(Leagues::none), Leagues::sapphire);
  EXPECT_EQ(LeagueNumber(Leagues::topaz), 3);
}

}  // namespace
}  // namespace sb::game
