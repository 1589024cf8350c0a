// The banner strip and the "more games" card as the player sees them: the strip shows and hides
// with the publisher's banner and nothing anchored to the bottom sits under it; the promotion
// button's card opens over everything and closes by its button or Esc.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/services/services.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

class GameServiceScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSize({540, 960});
    Ui::Install(engine);
    engine.RegisterScene(1, "game", [this](Engine& e) {
      Object* canvas = UiBuild::CanvasRoot(e, "Menu");
      // The main menu's bottom row, on the window's bottom edge.
      play = UiBuild::AddButton(canvas, "PlayButton", "PLAY", Color::Hex(0x37c84f), {0.5f, 1}, {0, 0}, {600, 150},
                                [this] { ++plays; })
                 ->GetObject();
    });
    engine.LoadScene(1);
    GameApplication::SetInstance(&app);
    app.Load();
    AdvertCardView::Ensure(engine);
    Frame();
  }
  void TearDown() override {
    GameApplication::SetInstance(nullptr);
    Ui::Uninstall();
  }
  void Frame() { engine.Frame(1.0 / 60); }
  float PlayBottom() const { return play->Get<RectTransform>()->WindowRect().Max().y; }
  bool Tap(const char* name) { return Ui::Tap(engine, name, nullptr); }
  // A real click at a window point: down one frame, up the next.
  void Click(Vec2 px) {
    for (InputEventKind k : {InputEventKind::PointerDown, InputEventKind::PointerUp}) {
      InputEvent e;
      e.kind = k;
      e.position = px;
      InputQueue::Push(e);
      Frame();
    }
  }
  Vec2 PlayCentre() const { return play->Get<RectTransform>()->WindowRect().Center(); }

  Engine engine{1};
  MemoryStateFolder folder;
  GameApplication app{folder};
  test::TraceCapture trace;
  Object* play = nullptr;
  int plays = 0;
};

TEST_F(GameServiceScreens, TheBannerIsAStripAtTheBottomThatButtonsKeepClearOf) {
  Object* strip = engine.FindComponent<BannerView>(true)->Obj().Find("Banner");
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(strip->ActiveSelf()) << "nothing before the splash asks";
  EXPECT_FLOAT_EQ(PlayBottom(), 960);
  app.ShowBanner();
  Frame();
  Frame();
  EXPECT_TRUE(strip->ActiveSelf());
  UiRect r = strip->Get<RectTransform>()->WindowRect();
  EXPECT_FLOAT_EQ(r.Max().y, 960) << "on the bottom edge";
  EXPECT_FLOAT_EQ(r.w, 540) << "the whole width";
  EXPECT_NEAR(r.h, BannerView::kHeight * 0.5f, 0.01f);
  EXPECT_NEAR(PlayBottom(), 960 - r.h, 0.01f) << "the bottom button moved up clear of the strip";
  // The strip's own presses are its own; the button above it still takes its presses.
  Click({270, 955});
  EXPECT_EQ(plays, 0);
  Click(PlayCentre());
  EXPECT_EQ(plays, 1);
  app.HideBanner();
  Frame();
  Frame();
  EXPECT_FALSE(strip->ActiveSelf());
  EXPECT_FLOAT_EQ(PlayBottom(), 960) << "the room is given back";
  EXPECT_EQ(trace.Count({"\"ev\":\"advert\"", "\"kind\":\"banner\"", "\"op\":\"show\""}), 1u);
  EXPECT_EQ(trace.Count({"\"ev\":\"advert\"", "\"kind\":\"banner\"", "\"op\":\"closed\""}), 1u);
  app.HideBanner();  // already hidden: nothing more
  EXPECT_EQ(trace.Count({"\"kind\":\"banner\""}), 2u);
}

TEST_F(GameServiceScreens, TheMoreGamesCardOpensFromThePromotionButtonAndCloses) {
  Object* card = engine.FindComponent<MoreGamesCard>(true)->Obj().Find("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->ActiveSelf());
  CrossPromo::Instance().OpenMoreGames();
  Frame();
  EXPECT_TRUE(card->ActiveSelf());
  Click(PlayCentre());
  EXPECT_EQ(plays, 0) << "the card lies over the menu";
  EXPECT_TRUE(Tap("MoreGamesPageButton"));
  EXPECT_EQ(trace.Count({"\"ev\":\"url\"", "splashbrawl.example/games"}), 1u);
  EXPECT_TRUE(Tap("MoreGamesCloseButton"));
  Frame();
  EXPECT_FALSE(card->ActiveSelf());
  // Esc (a phone's back) closes it as well.
  CrossPromo::Instance().OpenMoreGames();
  Frame();
  InputEvent esc;
  esc.kind = InputEventKind::KeyDown;
  esc.key = Key::Escape;
  InputQueue::Push(esc);
  Frame();
  EXPECT_FALSE(card->ActiveSelf());
}

}  // namespace
}  // namespace sb::game
