// The built-in player's just-survive policy: where it steers, and whole rounds over twenty seeds.
#include "tests/game/minigames/survive/survive_fixture.h"

namespace sb::game::test {
namespace {

TEST_F(JustSurviveTest, TheBuiltInPlayerStepsOffTheBalloonsPath) {
  Load();
  Start();
  RunFor(0.55);
  BalloonControllerRoundSeven* b = Balloon();
  ASSERT_NE(b, nullptr);
  for (auto* f : bots()) f->Obj().SetPosition(f->Obj().Position() * 0.3f);  // the bots gather in
  Object& me = player()->Obj();
  me.SetPosition({0, 0.05f, -6});
  me.SetRotation(Quat::Euler(0, 0, 0));  // facing the middle, where the balloon waits
  b->Retarget();                          // the player is the farthest: it comes straight at it
  minigames::StickChoice s = survive::DecideSteer(*lm());
  ASSERT_TRUE(s.hold);
  EXPECT_GT(std::fabs(s.stick.x), 0.7f) << "sideways, off the line from the middle";
}

TEST_F(JustSurviveTest, TheBuiltInPlayerTurnsBackFromTheEdge) {
  Load();
  Start();
  Object& me = player()->Obj();
  me.SetPosition({0, 0.05f, -survive::kPlatformRadius + 1.2f});
  me.SetRotation(Quat::Euler(0, 180, 0));  // facing the water
  minigames::StickChoice s = survive::DecideSteer(*lm());
  ASSERT_TRUE(s.hold);
  EXPECT_GT(s.stick.y, 0.0f) << "back inland";
}

TEST_F(JustSurviveTest, TwentySeedsOfTheBuiltInPlayerPlayTheRoundToItsEnd) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    trace.Clear();
    Load({}, seed);
    Start(false);
    minigames::InstallStickPolicy(*engine, *lm(), "just-survive", [this](float) { return survive::DecideSteer(*lm()); });
    double start = Now();
    while (!lm()->result.Decided() && Now() - start < 180) Frame();
    RunFor(2.5);
    minigames::UninstallStickPolicy();
    ASSERT_TRUE(lm()->result.Decided()) << "the round ends";
    EXPECT_EQ(Count({"\"ev\":\"round\"", "justSurvive", "end"}), 1u);
    if (lm()->result.Won()) {
      ++wins;
      EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
    } else {
      EXPECT_TRUE(Shown(gm()->levelFailedPanel));
    }
    TearDown();
  }
  EXPECT_GE(wins, 4) << "the built-in player wins its share";
  EXPECT_LE(wins, 18) << "and loses some";
}

}  // namespace
}  // namespace sb::game::test
