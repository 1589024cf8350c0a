// Captions against their boxes, measured as the UI lays them out at the two phone sizes we ship
// for (540x960 and 360x640): the show's counter at the top of its pulse, every matchmaking tip,
// the texts of the screens a match passes through, the countdown clear of the player's fighter
// and nothing of the tip box left over the countdown.
#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/minigames/show/fallwick_manager.h"
#include "game/scenes/panels.h"
#include "game/services/banner_view.h"
#include "game/services/game_application.h"
#include "game/shell/flow_seams.h"
#include "game/ui/matchmaking_round_two.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace sb::game::test {
namespace {

const Vec2 kSizes[] = {{540, 960}, {360, 640}};

// Where a text's lines are drawn, in window pixels: the laid-out block as its alignment puts it
// in its rect, through every scale on the way up.
UiRect DrawnBox(const Text& t) {
  const RectTransform* rt = t.Get<RectTransform>();
  UiRect r = rt->LocalRect();
  TextLayout lay = t.Layout();
  int col = int(t.alignment) % 3, row = int(t.alignment) / 3;
  float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - lay.width) * 0.5f : r.x + r.w - lay.width;
  float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - lay.height) * 0.5f : r.y + r.h - lay.height;
  Affine2 m = rt->ToWindow();
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (Vec2 c : {Vec2{x, y}, Vec2{x + lay.width, y}, Vec2{x, y + lay.height}, Vec2{x + lay.width, y + lay.height}}) {
    Vec2 p = m.Apply(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The text's drawn lines lie inside `box` (a pixel of rounding allowed).
::testing::AssertionResult Inside(const Text& t, const RectTransform& box) {
  UiRect a = DrawnBox(t), b = box.WindowRect();
  if (a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.w <= b.x + b.w + 1 && a.y + a.h <= b.y + b.h + 1)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << t.Obj().Name() << " \"" << t.GetText() << "\" draws over " << a.x << ","
                                       << a.y << " " << a.w << "x" << a.h << " outside " << box.Obj().Name() << " "
                                       << b.x << "," << b.y << " " << b.w << "x" << b.h;
}

Text* TextIn(Object* root, const std::string& name) {
  Object* o = root ? root->FindDeep(name) : nullptr;
  return o ? o->Get<Text>() : nullptr;
}

class CaptionFit : public GameSceneTest {
 protected:
  void TearDown() override {
    GameSceneTest::TearDown();
  }
  void LoadAt(Vec2 size) {
    SetScreenSize(size);
    prefs.SetInt("Tutorial", 1);
    LoadGame();
    RunFor(0.5);
  }
};

TEST_F(CaptionFit, ShowCounterStaysInItsPillThroughItsPulse) {
  for (Vec2 size : kSizes) {
    SCOPED_TRACE(size.x);
    LoadAt(size);
    auto* show = engine->FindComponent<FallwickManager>(true);
    ASSERT_NE(show, nullptr);
    Object* hud = show->hudGO.Get();
    ASSERT_NE(hud, nullptr);
    hud->SetActive(true);
    Text* counter = TextIn(hud, "EliminatedText");
    ASSERT_NE(counter, nullptr);
    auto* pill = hud->FindDeep("CounterPill")->Get<RectTransform>();
    counter->SetText("23 Players Eliminated!");
    counter->Get<Animator>()->SetTrigger("TextAnim");
    for (int i = 0; i < 40; ++i) {
      Frame();
      ASSERT_TRUE(Inside(*counter, *pill)) << "frame " << i << ", scale " << counter->Obj().LocalScale().x;
    }
  }
}

TEST_F(CaptionFit, EveryMatchmakingTipFitsItsBox) {
  for (Vec2 size : kSizes) {
    SCOPED_TRACE(size.x);
    LoadAt(size);
    struct Panel {
      Object* panel;
      std::vector<std::string> tips;
    };
    std::vector<std::string> roundTwo;
    for (const Tips& game : DefaultRoundTwoTips()) roundTwo.insert(roundTwo.end(), game.tipsRoundTwo.begin(), game.tipsRoundTwo.end());
    for (const Panel& p : {Panel{gm()->matchmakingPanel.Get(), MatchmakingTips()},
                           Panel{gm()->matchmakingPanelRoundTwo.Get(), roundTwo}}) {
      ASSERT_NE(p.panel, nullptr);
      Text* tip = TextIn(p.panel, "TipText");
      auto* box = p.panel->FindDeep("TipBox")->Get<RectTransform>();
      ASSERT_NE(tip, nullptr);
      for (const std::string& text : p.tips) {
        tip->SetText(text);
        EXPECT_TRUE(Inside(*tip, *box));
      }
    }
  }
}

// Every caption of the screens a match shows that sits on a box of its own (a button, a pill, a
// card: its parent draws an image and the caption's rect is centred inside it) stays inside that
// box. Captions set beside their icon (a count next to a skull) are not in a box.
TEST_F(CaptionFit, TheScreensOfAMatchKeepTheirCaptionsInTheirBoxes) {
  for (Vec2 size : kSizes) {
    SCOPED_TRACE(size.x);
    LoadAt(size);
    for (Object* screen : {gm()->startPanel.Get(), gm()->matchmakingPanel.Get(), gm()->matchmakingPanelRoundTwo.Get(),
                           gm()->levelCompletePanel.Get(), gm()->levelCompletePanelRoundTwo.Get(),
                           gm()->levelFailedPanel.Get(), gm()->inGamePanel.Get(), gm()->settingsPanelGO.Get()}) {
      ASSERT_NE(screen, nullptr);
      SCOPED_TRACE(screen->Name());
      std::vector<Text*> texts;
      screen->GetAllInChildren(texts, true);
      for (Text* t : texts) {
        Object* parent = t->Obj().Parent();
        auto* box = parent ? parent->Get<RectTransform>() : nullptr;
        if (t->GetText().empty() || !box || !parent->Get<Image>()) continue;
        if (!box->WindowRect().Contains(t->Get<RectTransform>()->WindowRect().Center())) continue;
        EXPECT_TRUE(Inside(*t, *box));
      }
    }
  }
}

// With the advert banner along the bottom the canvas is shorter than the screens were drawn for:
// the result screens, the reward scene, the power-up panel and the chests shrink to fit, so their buttons keep clear of the card
// or name ribbon above them and stay above the banner's strip.
TEST_F(CaptionFit, ResultScreensKeepTheirButtonsClearAboveTheBanner) {
  struct Screen {
    ObjRef GameManager::*panel;
    const char* above;  // what the buttons must keep clear of
    std::vector<const char*> buttons;
  };
  const Screen screens[] = {
      {&GameManager::levelCompletePanelRoundTwo, "Card", {"TripleCoinsRV", "ContinueButton", "ShopButton"}},
      {&GameManager::levelCompletePanelCircleOfImmunity, "Card", {"TripleCoinsRV", "ContinueButton"}},
      {&GameManager::levelFailedPanel, "Card", {"RetryButton"}},
      {&GameManager::rewardPanel, "ItemName", {"ClaimButton", "OpenButton", "RewardNoThanks"}},
      {&GameManager::powerupPanel, "SecondCard", {"ContinueButton"}},
      {&GameManager::chestPanel, "Stage", {"GetKeyRVButton", "ChestPanelNoThanks"}},
  };
  for (Vec2 size : kSizes) {
    SCOPED_TRACE(size.x);
    LoadAt(size);
    GameApplication::Instance().ShowBanner();
    Frame();
    Frame();
    const float strip = BannerView::kHeight * std::min(size.x / 1080, size.y / 1920);  // window pixels
    ASSERT_NEAR(Canvas::ReservedBottom(*engine), strip, 0.01f);
    for (const Screen& sc : screens) {
      Object* screen = (gm()->*sc.panel).Get();
      ASSERT_NE(screen, nullptr);
      SCOPED_TRACE(screen->Name());
      screen->SetActive(true);
      Object* above = screen->FindDeep(sc.above);
      ASSERT_NE(above, nullptr);
      above->SetActive(true);
      Frame();
      UiRect a = above->Get<RectTransform>()->WindowRect();
      for (const char* name : sc.buttons) {
        Object* b = screen->FindDeep(name);
        ASSERT_NE(b, nullptr) << name;
        UiRect r = b->Get<RectTransform>()->WindowRect();
        EXPECT_GE(r.y, a.y + a.h) << name << " overlaps " << sc.above;
        EXPECT_LE(r.y + r.h, size.y - strip) << name << " reaches under the banner";
      }
      // The backdrop still covers everything above the strip.
      UiRect back = screen->Get<RectTransform>()->WindowRect();
      EXPECT_LE(back.x, 0.5f);
      EXPECT_LE(back.y, 0.5f);
      EXPECT_GE(back.x + back.w, size.x - 0.5f);
      EXPECT_GE(back.y + back.h, size.y - strip - 0.5f);
      screen->SetActive(false);
    }
    GameApplication::Instance().HideBanner();
  }
}

// The 3, 2, 1, GO! of both matchmaking panels stands in the top part of the screen, clear of the
// player's fighter in the middle, and nothing of the tip box is left on screen under it.
TEST_F(CaptionFit, CountdownShowsAloneAndClearOfThePlayer) {
  for (Vec2 size : kSizes) {
    SCOPED_TRACE(size.x);
    LoadAt(size);
    ASSERT_TRUE(Tap("TapToPlayButton"));
    RunFor(0.5);
    LandCoin("BlueFace");
    // Into round one's countdown: the fighter shows, the number counts over the arena.
    while (!gm()->matchmakingPanel->FindDeep("CountdownGO")->ActiveInHierarchy() && Now() < 15) Frame();
    ASSERT_TRUE(gm()->matchmakingPanel->FindDeep("CountdownGO")->ActiveInHierarchy());
    Object* fighter = arena()->playerObj.Get();
    ASSERT_NE(fighter, nullptr);
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    Text* number = TextIn(gm()->matchmakingPanel.Get(), "CountdownNumber");
    for (const char* step : {"3", "GO!"}) {
      number->SetText(step);
      UiRect box = DrawnBox(*number);
      for (float up : {0.0f, 1.0f, 2.0f}) {  // feet, body, head
        Vec2 px;
        float depth = 0;
        ASSERT_TRUE(cam->WorldToScreen(fighter->Position() + Vec3{0, up, 0}, size, &px, &depth));
        EXPECT_FALSE(box.Contains(px)) << step << " covers the fighter at " << px.x << "," << px.y;
      }
    }
    // Both panels once the countdown shows: only the number is drawn over the arena. Round two's
    // panel is shown here and let through its wait as the match would.
    Object* second = gm()->matchmakingPanelRoundTwo.Get();
    second->SetActive(true);
    second->Get<MatchmakingPanelBase>()->loaded = true;
    RunFor(0.5);
    for (Object* panel : {gm()->matchmakingPanel.Get(), second}) {
      SCOPED_TRACE(panel->Name());
      Text* n = TextIn(panel, "CountdownNumber");
      ASSERT_TRUE(n->Obj().ActiveInHierarchy());
      n->SetText("GO!");
      EXPECT_LT(DrawnBox(*n).y + DrawnBox(*n).h, size.y * 0.4f);
      std::vector<Graphic*> drawn;
      panel->GetAllInChildren(drawn);
      for (Graphic* g : drawn)
        if (&g->Obj() != panel && &g->Obj() != n->GetObject())
          ADD_FAILURE() << g->Obj().Name() << " still shows over the countdown";
    }
  }
}

}  // namespace
}  // namespace sb::game::test
