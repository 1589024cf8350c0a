// The rules every round's fighters share, without a scene: the punch duel, bot names and the
// background rule.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/fighters/fighter_rules.h"

namespace sb::game::fighters {
namespace {

Vec3 Dir(float yawDeg) { return {std::sin(yawDeg * kDeg2Rad), 0, std::cos(yawDeg * kDeg2Rad)}; }

// Self stands at the origin facing +z; other stands 5 units away at bearing `bearing` (degrees,
// positive to the right) and faces `otherYaw`.
struct DuelCase {
  const char* what;
  float bearing;
  float otherYaw;
  bool selfMega, otherMega, player;
  bool selfWins;
};

TEST(PunchDuel, TableOfAnglesAndMegaPunches) {
  // Exact head-on yaws (180 apart) sit on the sign flip of the angle test, so the cases stand a
  // few degrees off it.
  const DuelCase cases[] = {
      {"mega punch beats angles", 170, 0, true, false, false, true},
      {"mega punch of the other beats a player facing it", 0, 185, false, true, true, false},
      {"both armed: the angles decide", 90, 280, true, true, false, false},
      {"player facing within 5 degrees always wins", 4, 184, false, false, true, true},
      {"bot facing the other: a = 0 < d = 5", 0, 185, false, false, false, true},
      {"bot with the other on its right facing it: a = 90, d = 10", 90, 280, false, false, false, false},
      {"bot with the other on its left wins", -90, 80, false, false, false, true},
      {"player within 10, other facing away (d = 180)", 8, 8, false, false, true, true},
      {"player within 10, other nearly facing it (d = 5)", 8, 193, false, false, true, false},
      {"player at 45 with the other facing away wins", 45, 45, false, false, true, true},
      {"player at 45, d = 330 folded to 30, loses", 45, 45 - 150, false, false, true, false},
  };
  for (const DuelCase& c : cases) {
    Random rnd(7);
    DuelFighter self{{0, 0, 0}, Dir(0), Vec3::Up(), c.selfMega};
    DuelFighter other{Dir(c.bearing) * 5.0f, Dir(c.otherYaw), Vec3::Up(), c.otherMega};
    EXPECT_EQ(PunchDuel(self, other, c.player, rnd), c.selfWins) << c.what;
  }
}

TEST(PunchDuel, PlayerInTheNarrowConeWinsThreeTimesInTen) {
  // a = 20 degrees and the other nearly faces the player (d = 5): the 30 % branch.
  Random rnd(11);
  DuelFighter self{{0, 0, 0}, Dir(0), Vec3::Up(), false};
  DuelFighter other{Dir(20) * 5.0f, Dir(205), Vec3::Up(), false};
  int wins = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) wins += PunchDuel(self, other, true, rnd) ? 1 : 0;
  EXPECT_NEAR(double(wins) / n, 0.30, 0.03);
  // A bot in the same place never wins (20 < 0 is false): no draw is involved.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(PunchDuel(self, other, false, rnd));
}

TEST(BotNames, NeverThePlayersNameUnlessNoOtherIsLeft) {
  Random rnd(13);
  std::vector<std::string> names = {"Alex", "Sam", "Kai"};
  for (int i = 0; i < 200; ++i) EXPECT_NE(DrawBotName(names, "Sam", rnd), "Sam");
  EXPECT_EQ(DrawBotName({"Sam"}, "Sam", rnd), "Sam");  // ends instead of drawing for ever
  EXPECT_EQ(DrawBotName({}, "Sam", rnd), "");
}

TEST(BotNames, AMatchsBotsNeverShareANameWhileUnusedNamesRemain) {
  Random rnd(5);
  // The whole list: every bot of a full field wears its own name, never the player's.
  const std::vector<std::string>& all = BotNames();
  std::vector<std::string> taken;
  for (size_t i = 0; i + 1 < all.size(); ++i) DrawBotName(all, all[0], rnd, &taken);
  std::set<std::string> distinct(taken.begin(), taken.end());
  EXPECT_EQ(distinct.size(), all.size() - 1);
  EXPECT_EQ(distinct.count(all[0]), 0u);
  // Past the end of the list names come round again, still never the player's.
  std::vector<std::string> small = {"Alex", "Sam", "Kai"};
  std::vector<std::string> worn;
  EXPECT_NE(DrawBotName(small, "Sam", rnd, &worn), DrawBotName(small, "Sam", rnd, &worn));
  for (int i = 0; i < 20; ++i) EXPECT_NE(DrawBotName(small, "Sam", rnd, &worn), "Sam");
  EXPECT_EQ(worn.size(), 22u);
  // Names worn before the draw (the other round's bots) are skipped too.
  std::vector<std::string> earlier = {"Alex"};
  for (int i = 0; i < 20; ++i) {
    std::vector<std::string> t = earlier;
    EXPECT_EQ(DrawBotName(small, "Sam", rnd, &t), "Kai");
  }
}

TEST(Absence, SevenSecondsGiveUpShorterOnesCatchUpAndNoneResumes) {
  struct Case {
    double away;
    ReturnAction::Kind kind;
    float seconds;
  } cases[] = {
      {6.9, ReturnAction::Kind::catchUp, 6.9f},
      {7.0, ReturnAction::Kind::giveUp, 7.0f},
      {30.0, ReturnAction::Kind::giveUp, 30.0f},
      {0.0004, ReturnAction::Kind::resume, 0.0f},
      {0.0, ReturnAction::Kind::resume, 0.0f},
      {0.25, ReturnAction::Kind::catchUp, 0.25f},
      {-2.0, ReturnAction::Kind::resume, 0.0f},  // a clock that went back counts as no absence
  };
  for (const Case& c : cases) {
    AbsenceRule rule;
    rule.Left(100.0);
    EXPECT_TRUE(rule.Away());
    ReturnAction r = rule.Returned(100.0 + c.away);
    EXPECT_EQ(r.kind, c.kind) << c.away;
    EXPECT_NEAR(r.seconds, c.seconds, 1e-4) << c.away;
    EXPECT_FALSE(rule.Away());
  }
  AbsenceRule never;
  EXPECT_EQ(never.Returned(5.0).kind, ReturnAction::Kind::none) << "a return without a leave";
}

}  // namespace
}  // namespace sb::game::fighters
