// The built-in player's jump-up policy: where it steers, and whole rounds over twenty seeds.
#include "tests/game/minigames/jumpup/jumpup_fixture.h"

namespace sb::game::test {
namespace {

TEST_F(JumpUpTest, TheBuiltInPlayerSteersAwayFromAHoleAhead) {
  Load();
  Start();
  Object& me = player()->Obj();
  me.SetPosition({0, jumpup::TierTop(0) + 0.05f, -7.2f});  // tier 0's open ring, south
  me.SetRotation(Quat::Euler(0, 90, 0));                    // facing east
  // The ground to the east and the north is gone; to the west it is fresh.
  for (auto* t : Tiles(0))
    if (t->Obj().Position().x > 1 || t->Obj().Position().z > -6) t->Obj().SetActive(false);
  Frame();
  minigames::StickChoice s = jumpup::DecideSteer(*lm());
  ASSERT_TRUE(s.hold);
  EXPECT_LT(s.stick.x, -0.3f) << "it turns back west, onto the tiles";
}

TEST_F(JumpUpTest, TheBuiltInPlayerHeadsForASpringWhenItsTierWearsThin) {
  Load();
  Start();
  Object& me = player()->Obj();
  me.SetPosition({-4.8f, jumpup::TierTop(0) + 0.05f, 0});  // tier 0, west, under tier 1
  me.SetRotation(Quat::Euler(0, 0, 0));
  Frame();
  // Most of tier 0 has crumbled; the ring around the fighter is still there.
  auto tiles = Tiles(0);
  for (auto* t : tiles)
    if (Distance(t->Obj().Position(), me.Position()) > 7) t->started = true;
  minigames::StickChoice s = jumpup::DecideSteer(*lm());
  ASSERT_TRUE(s.hold);
  // The nearest spring of tier 0.
  Vec3 spring = me.Position() + Vec3{1e9f, 0, 0};
  for (Object* sp : lm()->Obj().Parent()->Find("Springs")->Children())
    if (std::fabs(sp->Position().y - 0.5f - me.Position().y) < 1 &&
        Distance(sp->Position(), me.Position()) < Distance(spring, me.Position()))
      spring = sp->Position();
  Vec2 to = Vec2{spring.x - me.Position().x, spring.z - me.Position().z}.Normalized();
  EXPECT_GT(s.stick.x * to.x + s.stick.y * to.y, 0.3f) << "towards the spring";
}

TEST_F(JumpUpTest, TwentySeedsOfTheBuiltInPlayerPlayTheRoundToItsEnd) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    trace.Clear();
    Load({}, seed);
    Start(false);
    minigames::InstallStickPolicy(*engine, *lm(), "jump-up", [this](float) { return jumpup::DecideSteer(*lm()); });
    double start = Now();
    while (!lm()->result.Decided() && Now() - start < 120) Frame();
    RunFor(2.5);
    minigames::UninstallStickPolicy();
    ASSERT_TRUE(lm()->result.Decided()) << "the round ends";
    EXPECT_EQ(Count({"\"ev\":\"round\"", "jumpUp", "end"}), 1u);
    if (lm()->result.Won()) {
      ++wins;
      EXPECT_TRUE(Shown(gm()->levelCompletePanelRoundTwo));
      EXPECT_EQ(Count({"\"analytics\"", "completed_level"}), 1u);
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
