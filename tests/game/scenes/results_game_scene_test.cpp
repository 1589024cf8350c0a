// The result screens in the real game scene: a won round one (the win forced where the arena
// director would show its panel) pays by rank, counts down to the elimination show, the show
// hands over to the wheel and the wheel starts punch-all behind the second-round matchmaking
// panel; a lost round pays its kill coins once and retry keeps them; every payment shows on every
// coin text at once.
#include "tests/game/scenes/results_game_scene.h"

#include <set>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/dressing.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/ui/results_host.h"

namespace sb::game::test {
namespace {

TEST_F(ResultsGameScene, APaymentShowsTheNewBalanceOnEveryCoinText) {
  LoadGame();
  Frame();
  ResultsHost* host = ResultsHost::Current();
  ASSERT_NE(host, nullptr);
  ASSERT_GE(gm()->coinsTexts.size(), 3u) << "the menu's, the result panels' and the chest panel's";
  int32_t before = gm()->GetCoins();
  host->PayCoins(70);
  EXPECT_EQ(gm()->GetCoins(), before + 70);
  EXPECT_EQ(prefs.GetInt("Coins", 0), before + 70);
  for (const ObjRef& t : gm()->coinsTexts) {
    ASSERT_TRUE(t && t->Get<Text>());
    EXPECT_EQ(t->Get<Text>()->GetText(), std::to_string(before + 70)) << t->Name();
  }
}

TEST_F(ResultsGameScene, WonRoundOneRunsTheShowAndTheWheelIntoPunchAll) {
  IntoRoundOne(5);
  // Round one's bots each wear their own name.
  std::set<std::string> roundOneNames;
  for (const ObjRef& bot : arena()->allBots) {
    auto* tag = bot ? bot->GetInChildren<PlayerNameTextScript>(true) : nullptr;
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(roundOneNames.insert(tag->Name()).second) << tag->Name() << " twice in round one";
  }
  EXPECT_GE(roundOneNames.size(), 5u);
  int coinsBefore = prefs.GetInt("Coins", 0);
  ForceWin();
  RunFor(0.9);
  EXPECT_FALSE(gm()->levelCompletePanel->ActiveSelf());
  for (int i = 0; i < 30 && !gm()->levelCompletePanel->ActiveSelf(); ++i) Frame();
  ASSERT_TRUE(gm()->levelCompletePanel->ActiveSelf()) << "shown 1 s after the end";
  double shown = Now();
  RunFor(1);
  // Five kills: first place, 100 coins and 10 points, and the 50 kill coins the panel shows (read
  // before the real punch-all round can end and pay on its own).
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 150);
  EXPECT_EQ(prefs.GetInt("Points", 0), 10);
  RunFor(35);
  auto counts = trace.Lines("\"obj\":\"nextRoundStartText\"");
  ASSERT_EQ(counts.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(counts[size_t(i)].find(results::Num("Round 2 Starts In: ", 4 - i)), std::string::npos);
    EXPECT_NEAR(LineTime(counts[size_t(i)]) - shown, double(i), 0.05);
  }
  auto show = TimeOf({"\"obj\":\"fallwickGO\"", "\"on\":true"});
  ASSERT_TRUE(show.has_value());
  EXPECT_NEAR(*show - shown, 5.0, 0.05);
  auto eliminated = trace.Lines("\"obj\":\"eliminatedText\"");
  ASSERT_FALSE(eliminated.empty());
  const std::string& last = eliminated.back();
  int n = std::stoi(last.substr(last.find("\"text\":\"") + 8));
  EXPECT_GE(n, 19);
  EXPECT_LE(n, 23);
  auto wheel = TimeOf({"\"obj\":\"roundSelectionPanel\"", "\"on\":true"});
  ASSERT_TRUE(wheel.has_value());
  // The last elimination's own gap (0.1 s), then the 2.5 s of celebration.
  EXPECT_NEAR(*wheel - LineTime(last), 2.6, 0.05);
  auto mm = TimeOf({"\"obj\":\"matchmakingPanelRoundTwo\"", "\"on\":true"});
  ASSERT_TRUE(mm.has_value());
  EXPECT_GT(*mm - *wheel, 8.9);
  EXPECT_TRUE(TimeOf({"\"obj\":\"roundTwo_punchall\"", "\"on\":true"}).has_value());
  EXPECT_EQ(gm()->currentGame, GameType::punchall);
  size_t flicks = 0;
  for (const std::string& l : trace.Lines("\"ev\":\"vibrate\",\"ms\":15"))
    if (LineTime(l) > *wheel && LineTime(l) < *mm) ++flicks;
  EXPECT_TRUE(flicks == 21 || flicks == 22) << flicks;
  EXPECT_FALSE(gm()->fallwickGO->ActiveSelf());
  // The matchmaking panel loads after 2.5 s; the director counts in (0.17 s) and starts the
  // mini-game 4 s after that.
  auto hud = TimeOf({"\"obj\":\"inGamePanelRoundTwo\"", "\"on\":true"});
  ASSERT_TRUE(hud.has_value());
  EXPECT_NEAR(*hud - *mm, 2.5 + 0.17 + 4.0, 0.1);
  // Punch-all's bots wear names of their own, none worn in round one.
  std::vector<PlayerControllerRoundTwo*> fighters;
  gm()->roundTwoGOList[0]->GetAllInChildren(fighters, true);
  std::set<std::string> roundTwoNames;
  for (PlayerControllerRoundTwo* f : fighters) {
    if (!f->isAi) continue;
    EXPECT_TRUE(roundTwoNames.insert(f->playerName).second) << f->playerName << " twice in punch-all";
    EXPECT_EQ(roundOneNames.count(f->playerName), 0u) << f->playerName << " was worn in round one";
  }
  EXPECT_GE(roundTwoNames.size(), 3u);
}

// The win confetti rains round the winner while the camera glides in, not far ahead of the lens.
TEST_F(ResultsGameScene, WinConfettiRainsRoundThePlayer) {
  IntoRoundOne(2);
  ForceWin();
  Object* confetti = gm()->GetConfettiGO();
  ASSERT_NE(confetti, nullptr);
  ASSERT_TRUE(confetti->ActiveInHierarchy());
  auto* ps = confetti->Get<ParticleSystem>();
  Object* player = arena()->playerObj.Get();
  int sampled = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    Frame();
    if (frame % 10 || ps->State().particles.empty()) continue;
    ++sampled;
    Vec3 at = player->Position();
    float sum = 0;
    size_t near = 0;
    for (const ParticleSystem::Particle& q : ps->State().particles) {
      float d = Distance(Vec3{q.pos.x, 0, q.pos.z}, Vec3{at.x, 0, at.z});
      sum += d;
      near += d < 5.0f;
    }
    size_t n = ps->State().particles.size();
    EXPECT_LT(sum / float(n), 2.5f) << "frame " << frame;
    EXPECT_GE(near * 10, n * 8) << "frame " << frame;
  }
  EXPECT_GE(sampled, 5);
}

TEST_F(ResultsGameScene, LostRoundPaysKillCoinsOnceAndRetryKeepsThem) {
  IntoRoundOne(3);
  int coinsBefore = prefs.GetInt("Coins", 0);
  ForceLoss();
  RunFor(0.5);
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 30);
  gm()->PanelActive(gm()->levelFailedPanel.Get(), false);
  gm()->PanelActive(gm()->levelFailedPanel.Get(), true);
  RunFor(1.5);
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 30);
  EXPECT_NEAR(prefs.GetFloat("LastFillGames", 0), 0.1f, 1e-4f);
  ASSERT_TRUE(Tap("RetryButton"));
  RunFor(1.0);
  EXPECT_EQ(prefs.GetInt("Coins", 0) - coinsBefore, 30);
  ASSERT_NE(gm(), nullptr);
  EXPECT_TRUE(gm()->startPanel->ActiveSelf());
}

}  // namespace
}  // namespace sb::game::test
