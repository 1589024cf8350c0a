// The round-one rules without a scene: the exchange tables, the bomber count and the wavepoint
// rule.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/arena/arena_rules.h"

namespace sb::game::arena {
namespace {

// Short names keep the table rows below on one line. The failure labels use the same letters.
const PlayersState B = PlayersState::bombed;
const PlayersState S = PlayersState::safe;

// One row of the table. The rows are filled by position, so reordering these fields without the
// rows would change what they mean or stop them compiling.
struct ExchangeCase {
  Exchanges mode;
  bool selfWins;
  PlayersState self, other;
  // expected
  Side puncher;
  // True only when a bombed winner hands the bomb to a safe loser under onlyBluePunchRedExchange.
  // It stays false under anyoneMakeOtherBombed, although that mode sets both statuses too.
  bool switched;
  // An empty value means the exchange leaves that status alone, which differs from setting it to
  // what it already was.
  std::optional<PlayersState> newSelf, newOther;
  // The text is 1 when self passes the bomb on, 0 when self receives it and -1 for none. The
  // vibration is 30 when self punches and 15 when self is punched.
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
    // Names the row in a failure, for example the mode followed by " win BS" for a bombed winner
    // against a safe loser.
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
  // The same duel as the player's passing row, which gives text 1 and vibration 30. Here the
  // statuses change alike, but the text is -1 and the vibration 0.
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
  // Neither status may hold a value, so both bots stay bombed.
  EXPECT_FALSE(plain.selfState || plain.otherState);
  EXPECT_EQ(plain.puncher, Side::other);
}

TEST(Exchange, SwitchBombsSwapsOnlyOpposites) {
  EXPECT_TRUE(SwitchBombs(B, S).happens);
  EXPECT_EQ(SwitchBombs(B, S).self, S);
  EXPECT_EQ(SwitchBombs(B, S).other, B);
  EXPECT_EQ(SwitchBombs(S, B).self, B);
  // With equal statuses only happens is checked; the other two fields are not relied on.
  EXPECT_FALSE(SwitchBombs(B, B).happens);
  EXPECT_FALSE(SwitchBombs(S, S).happens);
}

TEST(FieldSetUp, BomberCountIsHalfRoundedDown) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 3}, {7, 3}, {8, 4}};
  for (auto [bots, bombers] : cases) EXPECT_EQ(BomberCount(bots), bombers) << bots;
}

TEST(FieldSetUp, RandomIndexCoversTheWholeList) {
  // The fixed seed makes the draws repeatable. Over 200 draws from four values, missing one is
  // practically impossible, and comparing the whole set also rules out any index outside 0 to 3.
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
  // Eight wavepoints leave 0 to 6 drawable. With three of those blocked, four remain, so every
  // pick has a real choice.
  const int count = 8;
  std::vector<int> handed;
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    int w = picker.Pick(count, rnd);
    ASSERT_GE(w, 0);
    ASSERT_LT(w, count - 1) << "the last wavepoint is never drawn";
    // Starts at the third pick from the end, or at 0 while fewer than three exist; size() is
    // unsigned, so subtracting 3 too early would wrap round. With ten picks handed out it compares
    // 7, 8 and 9.
    for (size_t k = handed.size() >= 3 ? handed.size() - 3 : 0; k < handed.size(); ++k)
      ASSERT_NE(w, handed[k]) << "pick " << i << " repeats one of the last three";
    handed.push_back(w);
    seen.insert(w);
  }
  EXPECT_EQ(seen.size(), size_t(count - 1)) << "every drawable wavepoint comes up";
  // The memory stays at three entries however many picks are made.
  EXPECT_EQ(picker.Recent().size(), 3u);
}

TEST(Wavepoints, ExactlyFiveLeaveOneChoiceAndFewerStillEnd) {
  // Five wavepoints: four drawable, three blocked: the pick is forced, and A comes back after.
  Random rnd(9);
  WavepointPicker picker;
  std::vector<int> order;
  for (int i = 0; i < 12; ++i) order.push_back(picker.Pick(5, rnd));
  // Once A, B, C and D are out, the last three block B, C and D, so the fifth pick must be A. From
  // index 4 on, each pick therefore equals the one four places earlier.
  for (size_t i = 4; i < order.size(); ++i) EXPECT_EQ(order[i], order[i - 4]);
  // Three wavepoints (two drawable): no pick is allowed after two; it still returns at once.
  WavepointPicker small;
  // After 0 and 1 are both handed out, each is blocked. The picker must then repeat one rather
  // than search for ever.
  for (int i = 0; i < 10; ++i) {
    int w = small.Pick(3, rnd);
    EXPECT_TRUE(w == 0 || w == 1);
  }
  WavepointPicker one;
  // A single wavepoint is also the last one, yet it is still handed out; only an empty set gives
  // -1.
  EXPECT_EQ(one.Pick(1, rnd), 0);
  EXPECT_EQ(one.Pick(0, rnd), -1);
}

}  // namespace
}  // namespace sb::game::arena
