// What tells the player their status and the round's state at a glance, and by ear: the banner
// and the edge flash when the bomb changes hands at the player, the sting when the player is
// handed it, the fuse through the last seconds, and "Lose" when the player falls in.
#include "tests/game/arena/arena_fixture.h"

namespace sb::game::test {
namespace {

class StatusTest : public ArenaTest {
 protected:
  void SetUpRound(bool playerBombed) {
    Load(0);
    StartRound(playerBombed);
    lm()->blockMoves = true;
    gm()->exchange = Exchanges::oppositesExchange;
    float x = -6;
    for (PlayerController* b : bots()) {
      b->Obj().SetPosition({x, 0, 4});
      x += 2;
    }
    // The flash the game scene's HUD carries.
    hud()->statusFlash = UiBuild::Stretch(gm()->inGamePanel.Get(), "StatusFlash");
    hud()->statusFlash->Add<Image>();
    hud()->statusFlash->SetActive(false);
    Frame();
  }
  InGamePanelController* hud() const { return gm()->inGamePanel->GetInChildren<InGamePanelController>(true); }
  PlayerController* BotWith(PlayersState s) {
    for (PlayerController* b : bots())
      if (b->playerState == s) return b;
    return nullptr;
  }
  std::string Banner() const {
    auto* t = hud()->statusText ? hud()->statusText->Get<Text>() : nullptr;
    return t ? t->GetText() : "";
  }
  Color FlashColor() const { return hud()->statusFlash->Get<Image>()->color; }
  size_t Plays(const char* name) const {
    return Count({"\"ev\":\"sound\"", std::string("\"name\":\"").append(name).append("\"").c_str(), "\"op\":\"play\""});
  }
};

TEST_F(StatusTest, HandedTheBombThePlayerSeesTheBannerAndFlashAndHearsTheSting) {
  SetUpRound(false);
  EXPECT_EQ(Plays("Sting"), 0u) << "the toss's status is no news";
  EXPECT_EQ(Banner(), "");
  PlayerController* bomber = BotWith(PlayersState::bombed);
  ASSERT_NE(bomber, nullptr);
  Collide(player(), bomber);
  Frame();
  EXPECT_EQ(player()->playerState, PlayersState::bombed);
  EXPECT_EQ(Banner(), "Balloon Given!");
  EXPECT_TRUE(hud()->statusFlash->ActiveSelf());
  Color c = FlashColor();
  EXPECT_NEAR(c.r, hud()->bombClr.r, 1e-3f);
  EXPECT_GT(c.a, 0.5f);
  EXPECT_EQ(Plays("Sting"), 1u);
  // The flash is short.
  RunFor(1.0);
  EXPECT_FALSE(hud()->statusFlash->ActiveSelf());
  // Passing it on: the safe banner and flash, no sting.
  PlayerController* safe = BotWith(PlayersState::safe);
  ASSERT_NE(safe, nullptr);
  Collide(player(), safe);
  Frame();
  EXPECT_EQ(player()->playerState, PlayersState::safe);
  EXPECT_EQ(Banner(), "Run Away!");
  EXPECT_NEAR(FlashColor().b, hud()->safeClr.b, 1e-3f);
  EXPECT_EQ(Plays("Sting"), 1u);
  // The once-a-second upkeep re-applies the same status: nothing new to show.
  RunFor(2.0);
  EXPECT_FALSE(hud()->statusFlash->ActiveSelf());
}

TEST_F(StatusTest, TheFuseTicksOnceForEachOfTheLastFiveSeconds) {
  SetUpRound(false);
  RunFor(53.5);
  EXPECT_EQ(Plays("Fuse"), 0u);
  while (!lm()->completed && Now() < 80) Frame();
  ASSERT_TRUE(lm()->completed);
  EXPECT_EQ(Plays("Fuse"), 5u);
  auto five = TimeOf({"\"obj\":\"timerText\"", "\"text\":\"5\""});
  auto fuse = TimeOf({"\"name\":\"Fuse\"", "\"op\":\"play\""});
  ASSERT_TRUE(five && fuse);
  EXPECT_NEAR(*fuse, *five, 0.05);
}

TEST_F(StatusTest, FallingInSplashesAndLoses) {
  SetUpRound(false);
  Engine::DispatchTriggerEnter(player()->GetObject(), engine->FindWithTag("OceanBed"));
  RunFor(0.6);
  EXPECT_EQ(Plays("WaterSplash"), 1u);
  EXPECT_EQ(Plays("Lose"), 1u);
  EXPECT_TRUE(gm()->levelFailedPanel->ActiveSelf());
}

}  // namespace
}  // namespace sb::game::test
