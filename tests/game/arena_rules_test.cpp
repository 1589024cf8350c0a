// The round-one rules without a scene: the punch duel, the exchange tables, the bomber count,
// the wavepoint rule, bot names and the background rule.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/arena/arena_rules.h"

namespace sb::game::arena {
namespace {

const PlayersState B = PlayersState::bombed;
const PlayersState S = PlayersState::safe;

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

struct ExchangeCase {
  Exchanges mode;
  bool selfWins;
  PlayersState self, other;
  // expected
  Side puncher;
  bool switched;
  std::optional<PlayersState> newSelf, newOther;
  int text, vib;
};

TEST(Exchange, PlayerPartByModeAndDuel) {
  const ExchangeCase cases[] = {
      // oppositesExchange: the player always punches; the statuses are swapped elsewhere.
      {Exchanges::oppositesExchange, false, B, S, Side::self, false, {}, {}, -1, 30},
      // anyoneMakeOtherBombed: the winner safe, the loser bombed, whatever they were.
      {Exchanges::anyoneMakeOtherBombed, true, S, S, Side::self, false, S, B, -1, 30},
      {Exchanges::anyoneMakeOtherBombed, false, S, S, Side::other, false, B, S, -1, 15},
      {Exchanges::anyoneMakeOtherBombed, true, B, B, Side::self, false, S, B, -1, 30},
      // onlyBluePunchRedExchange: the bomb passes only from a bombed winner to a safe loser.
      {Exchanges::onlyBluePunchRedExchange, true, B, S, Side::self, true, S, B, 1, 30},
      {Exchanges::onlyBluePunchRedExchange, true, B, B, Side::self, false, {}, {}, -1, 30},
      {Exchanges::onlyBluePunchRedExchange, true, S, B, Side::self, false, {}, {}, -1, 30},
      {Exchanges::onlyBluePunchRedExchange, false, S, B, Side::other, true, B, S, 0, 15},
      {Exchanges::onlyBluePunchRedExchange, false, B, S, Side::other, false, {}, {}, -1, 15},
      {Exchanges::onlyBluePunchRedExchange, false, S, S, Side::other, false, {}, {}, -1, 15},
  };
  for (const ExchangeCase& c : cases) {
    ExchangeResult r = PlayerExchange(c.mode, c.selfWins, c.self, c.other);
    std::string what = std::string(ExchangesName(c.mode)) + (c.selfWins ? " win " : " loss ") +
                       (c.self == B ? "B" : "S") + (c.other == B ? "B" : "S");
    EXPECT_EQ(r.puncher, c.puncher) << what;
    EXPECT_EQ(r.switchedPunch, c.switched) << what;
    EXPECT_EQ(r.selfState, c.newSelf) << what;
    EXPECT_EQ(r.otherState, c.newOther) << what;
    EXPECT_EQ(r.statusText, c.text) << what;
    EXPECT_EQ(r.vibration, c.vib) << what;
  }
}

TEST(Exchange, BotPartHasNoTextNorVibration) {
  ExchangeResult pass = BotExchange(Exchanges::onlyBluePunchRedExchange, true, B, S);
  EXPECT_TRUE(pass.switchedPunch);
  EXPECT_EQ(pass.selfState, S);
  EXPECT_EQ(pass.otherState, B);
  EXPECT_EQ(pass.statusText, -1);
  EXPECT_EQ(pass.vibration, 0);
  ExchangeResult lose = BotExchange(Exchanges::anyoneMakeOtherBombed, false, S, S);
  EXPECT_EQ(lose.puncher, Side::other);
  EXPECT_EQ(lose.selfState, B);
  EXPECT_EQ(lose.otherState, S);
  // Two bombed bots: a plain punch.
  ExchangeResult plain = BotExchange(Exchanges::onlyBluePunchRedExchange, false, B, B);
  EXPECT_FALSE(plain.selfState || plain.otherState);
  EXPECT_EQ(plain.puncher, Side::other);
}

TEST(Exchange, SwitchBombsSwapsOnlyOpposites) {
  EXPECT_TRUE(SwitchBombs(B, S).happens);
  EXPECT_EQ(SwitchBombs(B, S).self, S);
  EXPECT_EQ(SwitchBombs(B, S).other, B);
  EXPECT_EQ(SwitchBombs(S, B).self, B);
  EXPECT_FALSE(SwitchBombs(B, B).happens);
  EXPECT_FALSE(SwitchBombs(S, S).happens);
}

TEST(FieldSetUp, BomberCountIsHalfRoundedDown) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 3}, {7, 3}, {8, 4}};
  for (auto [bots, bombers] : cases) EXPECT_EQ(BomberCount(bots), bombers) << bots;
}

TEST(FieldSetUp, RandomIndexCoversTheWholeList) {
  Random rnd(3);
  EXPECT_EQ(RandomIndex(0, rnd), -1);
  EXPECT_EQ(RandomIndex(1, rnd), 0);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(RandomIndex(4, rnd));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(Wavepoints, NeverTheLastNorTheThreeHandedOutLast) {
  Random rnd(5);
  WavepointPicker picker;
  const int count = 8;
  std::vector<int> handed;
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    int w = picker.Pick(count, rnd);
    ASSERT_GE(w, 0);
    ASSERT_LT(w, count - 1) << "the last wavepoint is never drawn";
    for (size_t k = handed.size() >= 3 ? handed.size() - 3 : 0; k < handed.size(); ++k)
      ASSERT_NE(w, handed[k]) << "pick " << i << " repeats one of the last three";
    handed.push_back(w);
    seen.insert(w);
  }
  EXPECT_EQ(seen.size(), size_t(count - 1)) << "every drawable wavepoint comes up";
  EXPECT_EQ(picker.Recent().size(), 3u);
}

TEST(Wavepoints, ExactlyFiveLeaveOneChoiceAndFewerStillEnd) {
  // Five wavepoints: four drawable, three blocked: the pick is forced, and A comes back after.
  Random rnd(9);
  WavepointPicker picker;
  std::vector<int> order;
  for (int i = 0; i < 12; ++i) order.push_back(picker.Pick(5, rnd));
  for (size_t i = 4; i < order.size(); ++i) EXPECT_EQ(order[i], order[i - 4]);
  // Three wavepoints (two drawable): no pick is allowed after two; it still returns at once.
  WavepointPicker small;
  for (int i = 0; i < 10; ++i) {
    int w = small.Pick(3, rnd);
    EXPECT_TRUE(w == 0 || w == 1);
  }
  WavepointPicker one;
  EXPECT_EQ(one.Pick(1, rnd), 0);
  EXPECT_EQ(one.Pick(0, rnd), -1);
}

TEST(BotNames, NeverThePlayersNameUnlessNoOtherIsLeft) {
  Random rnd(13);
  std::vector<std::string> names = {"Alex", "Sam", "Kai"};
  for (int i = 0; i < 200; ++i) EXPECT_NE(DrawBotName(names, "Sam", rnd), "Sam");
  EXPECT_EQ(DrawBotName({"Sam"}, "Sam", rnd), "Sam");  // ends instead of drawing for ever
  EXPECT_EQ(DrawBotName({}, "Sam", rnd), "");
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
}  // namespace sb::game::arena
