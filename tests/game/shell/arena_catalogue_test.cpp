// Arena catalogue: the first theme of an install, later draws, materials and scenery by round
// kind, and theme unlocks by won matches.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/core.h"
#include "game/shell/arena_catalogue.h"
#include "game/shell/skybox_controller.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

using test::TestPrefs;

TEST(GameArenaCatalogue, FirstMatchUsesThemeZeroThenThemesAreDrawn) {
  TestPrefs store;
  Random random(3);
  GroundMaterialController c(random, Profile(store));
  EXPECT_EQ(c.GetListIndex(), 0);
  // The first call stores this flag, and from then on the index is drawn instead of fixed at 0.
  EXPECT_EQ(store.GetInt(keys::FirstPlaySetGround, 0), 1);
  std::set<int> seen;
  // 200 draws are enough for all three themes to turn up, and the set would also expose an index
  // outside 0 to 2.
  for (int i = 0; i < 200; ++i) seen.insert(c.GetListIndex());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

  c.maxGroundIndex = 7;  // more than the catalogue holds: never past its end
  for (int i = 0; i < 200; ++i) EXPECT_LT(c.GetListIndex(), 3);
}

TEST(GameArenaCatalogue, ThemesAreDistinctAndIndexesAreHeldToTheList) {
  TestPrefs store;
  Random random(1);
  GroundMaterialController c(random, Profile(store));
  ASSERT_EQ(c.groundData.size(), 3u);
  std::set<std::string> names, materials;
  // Duplicates collapse in a set, so 3 names and 6 materials prove that no two themes share one.
  for (auto& g : c.groundData) {
    names.insert(g.levelName);
    materials.insert(g.groundMaterialOne);
    materials.insert(g.groundMaterialTwo);
    EXPECT_GT(g.roundsToUnlock, 0);
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(materials.size(), 6u);
  // Indexes outside the list are held to its nearest end: 5 becomes 2 and -1 becomes 0.
  EXPECT_EQ(c.GetLevelName(5), c.groundData[2].levelName);
  EXPECT_EQ(c.GetRoundsToUnlock(-1), c.groundData[0].roundsToUnlock);
  EXPECT_EQ(c.GetDisplaySprite(1), c.groundData[1].displaySprite);
}

TEST(GameArenaCatalogue, MaterialAndSceneryByRoundKind) {
  TestPrefs store;
  Random random(1);
  GroundMaterialController c(random, Profile(store));
  const GroundData& g = c.groundData[1];
  // Indexed by round kind. Kind 9 is past the known ones and falls back to the first scenery, the
  // same as kind 0.
  const std::string* scenery[] = {&g.objectsPrefabOne,   &g.objectsPrefabTwo,      &g.objectsPrefabThree,
                                  &g.objectsPrefabFour,  &g.objectsPrefabFive,     &g.objectsPrefabCarClash,
                                  &g.objectsPrefabCOI,   &g.objectsPrefabPushAndWin, &g.objectsPrefabShootTheBomb,
                                  &g.objectsPrefabOne};
  for (int round = 0; round <= 9; ++round) {
    // Only kinds 5 to 7 use the second material; kind 8 has scenery of its own but is back on the
    // first material.
    bool second = round >= 5 && round <= 7;
    EXPECT_EQ(c.GetMaterial(round, 1), second ? g.groundMaterialTwo : g.groundMaterialOne) << round;
    EXPECT_EQ(c.GetGameObjectByLevel(round, 1), *scenery[round]) << round;
  }
  EXPECT_EQ(c.GetGameObjectByLevel(-3, 1), g.objectsPrefabOne);
  EXPECT_EQ(c.GetMaterial(0, 9), c.groundData[2].groundMaterialOne);
}

TEST(GameArenaCatalogue, WonMatchesUnlockTheNextTheme) {
  TestPrefs store;
  Random random(1);
  GroundMaterialController c(random, Profile(store));
  // Read from the catalogue, so the test holds if the number changes. The loop records one win
  // fewer than needed, and no win at all if one is enough.
  const int need = c.GetRoundsToUnlock(0);
  for (int i = 1; i < need; ++i) {
    c.RecordWonMatch();
    EXPECT_FALSE(c.CheckThemeUnlock(0)) << i;
  }
  c.RecordWonMatch();
  // Must be checked before the unlock, which moves the stored index on to 1 and sets the win count
  // back to 0.
  EXPECT_EQ(c.GetUnlockedRanage(), need);
  EXPECT_TRUE(c.CheckThemeUnlock(0));
  EXPECT_EQ(c.GetListIndexOld(), 1);
  EXPECT_EQ(c.GetUnlockedRanage(), 0);
}

TEST(GameArenaCatalogue, AThemeNeedingNoWinsStillNeedsOne) {
  TestPrefs store;
  Random random(1);
  std::vector<GroundData> themes = DefaultGroundData();
  themes[0].roundsToUnlock = 0;
  themes[1].roundsToUnlock = -3;
  GroundMaterialController c(random, Profile(store), themes);
  // Both 0 and -3 are raised to 1; otherwise a count of zero wins would already satisfy them.
  EXPECT_EQ(c.GetRoundsToUnlock(0), 1);
  EXPECT_EQ(c.GetRoundsToUnlock(1), 1);
  EXPECT_FALSE(c.CheckThemeUnlock(0));  // no win yet: nothing unlocks
  c.RecordWonMatch();
  EXPECT_TRUE(c.CheckThemeUnlock(0));
  // The unlock above used up the single win, so the next theme has none towards its own.
  EXPECT_FALSE(c.CheckThemeUnlock(1));
}

TEST(GameArenaCatalogue, SkyTurnsOneDegreeEverySpeedSeconds) {
  Engine engine{1};
  Object* sky = engine.Create("Sky");
  sky->Add<SkyboxController>();
  // Each call goes on from where the last one stopped, so the checks see 5, 10 and 35 s in all. At
  // one degree per 10 s that gives 0.5, 1.0 and 3.5 degrees.
  auto yawAfter = [&](double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) engine.Frame(1.0 / 60);
    return sky->LocalEuler().y;
  };
  EXPECT_NEAR(yawAfter(5), 0.5f, 0.02f);
  EXPECT_NEAR(yawAfter(5), 1.0f, 0.02f);
  EXPECT_NEAR(yawAfter(25), 3.5f, 0.03f) << "the turn goes on past the first loop";
}

}  // namespace
}  // namespace sb::game
