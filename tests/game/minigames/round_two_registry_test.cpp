// The table of second-round games and the rule built on it: the game scene builds every entry
// into its root, and only games that leave a director there can be started, by the wheel, by the
// runner's --round-two or by the game director itself. The scenes here are built from tables of
// the tests' own, so the rule is checked with games missing whatever the real table holds.
#include <gtest/gtest.h>

#include "game/minigames/punchall/punchall_scene.h"
#include "game/minigames/registry.h"
#include "game/ui/game_selection_panel.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game::test {
namespace {

TEST(RoundTwoRegistry, SixGamesInGameTypeOrderUnderTheirTraceNames) {
  auto games = RoundTwoGames();
  ASSERT_EQ(games.size(), 6u);
  for (size_t i = 0; i < games.size(); ++i) {
    EXPECT_EQ(games[i].type, GameType(int(i) + 1));
    EXPECT_EQ(games[i].traceName, GameTypeName(games[i].type));  // the `round` lines' names
    EXPECT_EQ(FindRoundTwoGame(games[i].traceName), &games[i]);
  }
  EXPECT_NE(games[0].build, nullptr);  // punch-all is always there
  EXPECT_EQ(FindRoundTwoGame("nope"), nullptr);
  EXPECT_EQ(FindRoundTwoGame(GameType::none), nullptr);
}

// A director that only records the hand-over.
class StandInDirector final : public ComponentOf<StandInDirector, MiniGameDirector> {};

// A game whose builder leaves no director (an arena still being made).
void BuildWithoutDirector(Engine&, GameManager&, Object* root) { Create("HalfBuilt", root); }
void BuildStandIn(Engine&, GameManager&, Object* root) { Create("StandIn", root)->Add<StandInDirector>(); }

class RoundTwoHandOver : public GameSceneTest {
 protected:
  // A game scene on a fresh engine of that seed, built from `games`.
  void LoadWith(uint64_t seed, std::vector<RoundTwoGame> games, GameType roundTwo = GameType::none) {
    table = std::move(games);
    engine = std::make_unique<Engine>(seed);
    RegisterGameScenes(*engine, GameStartOptions{});
    GameSceneOptions o;
    o.games = table;
    o.roundTwo = roundTwo;
    engine->RegisterScene(kGameScene, "game", [o](Engine& e) { BuildGameScene(e, o); });
    LoadGame();
    RunFor(0.5);
  }
  // The elimination show is over: the wheel spins, settles and hands over.
  void SpinTheWheel() {
    gm()->BeginRoundSelection();
    RunFor(11.0);  // 0.5 s, 7 s of flicks (and a frame each), the settling step, 1.5 s
  }
  GameSelectionPanelController* wheel() const {
    return gm()->roundSelectionPanel->GetInChildren<GameSelectionPanelController>(true);
  }
  bool RootShown(GameType t) const { return gm()->roundTwoGOList[size_t(int(t) - 1)]->ActiveSelf(); }

  std::vector<RoundTwoGame> table;
};

TEST_F(RoundTwoHandOver, EveryGameUnlockedButOnlyPunchAllBuiltAlwaysLandsOnPunchAll) {
  prefs.SetInt("GamesUnlockedRange", 10);
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    LoadWith(seed, {{GameType::punchall, "punchall", &BuildPunchAllRound},
                    {GameType::snowball, "snowball", &BuildWithoutDirector},
                    {GameType::bumper, "bumper", nullptr}});
    EXPECT_EQ(gm()->roundTwoDirectors[1].Get(), nullptr);
    SpinTheWheel();
    ASSERT_TRUE(wheel()->Settled());
    EXPECT_EQ(wheel()->GetGameType(), GameType::punchall);
    EXPECT_EQ(gm()->currentGame, GameType::punchall);
    EXPECT_TRUE(RootShown(GameType::punchall));
    EXPECT_NE(gm()->roundTwoDirectors[0].Get(), nullptr);
    for (GameType other : {GameType::snowball, GameType::bumper, GameType::circleOfImmunity}) EXPECT_FALSE(RootShown(other));
  }
}

TEST_F(RoundTwoHandOver, AGameWithoutADirectorIsNeverStarted) {
  LoadWith(2, {{GameType::punchall, "punchall", &BuildPunchAllRound},
               {GameType::jumpUp, "jumpUp", &BuildWithoutDirector}});
  gm()->StartRoundTwo(GameType::jumpUp);
  EXPECT_EQ(gm()->currentGame, GameType::punchall);
  EXPECT_TRUE(RootShown(GameType::punchall));
  EXPECT_FALSE(RootShown(GameType::jumpUp));
}

// --round-two: the wheel still spins through every entry, then settles on the asked-for game,
// locked in the profile or not; the profile's unlock range is left as it was.
TEST_F(RoundTwoHandOver, TheRunsRoundTwoGameIsWhereTheWheelSettles) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    LoadWith(seed,
             {{GameType::punchall, "punchall", &BuildPunchAllRound},
              {GameType::circleOfImmunity, "circleOfImmunity", &BuildStandIn}},
             GameType::circleOfImmunity);
    SpinTheWheel();
    EXPECT_GE(wheel()->Flicks(), 22);
    EXPECT_EQ(gm()->currentGame, GameType::circleOfImmunity);
    EXPECT_TRUE(RootShown(GameType::circleOfImmunity));
    EXPECT_FALSE(RootShown(GameType::punchall));
    RunFor(2.5 + 4.2);
    EXPECT_TRUE(gm()->roundTwoDirectors[3]->startGame);
  }
  EXPECT_EQ(Count({"\"ev\":\"pref\"", "GamesUnlockedRange"}), 0u);
  EXPECT_EQ(prefs.GetInt("GamesUnlockedRange", 1), 1);
}

}  // namespace
}  // namespace sb::game::test
