// Layout math: canvas scaling for different windows, anchors, pivots, stretching, the object's
// own scale and rotation, and the vertical list layout.
#include "tests/ui/ui_fixture.h"

namespace sb {
namespace {

void ExpectRect(const UiRect& got, const UiRect& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.w, want.w, eps);
  EXPECT_NEAR(got.h, want.h, eps);
}

// Expand takes the smaller of the two window-to-reference ratios: 1920x1080 gives min(1920/1080,
// 1080/1920) = 0.5625, and the canvas width grows to 1920/0.5625 = 3413.33. With
// MatchWidthOrHeight, 0 follows the width (scale 1.7778, height 1080/1.7778 = 607.5) and 1 follows
// the height.
TEST_F(UiTest, CanvasScalesTheReferenceToTheWindow) {
  struct Case {
    Vec2 screen;
    CanvasScaleMode mode;
    float match;
    float scale;
    Vec2 size;
  };
  const Case cases[] = {
      {{540, 960}, CanvasScaleMode::Expand, 0, 0.5f, {1080, 1920}},
      {{1080, 2400}, CanvasScaleMode::Expand, 0, 1.0f, {1080, 2400}},       // tall phone: extra height
      {{1920, 1080}, CanvasScaleMode::Expand, 0, 0.5625f, {3413.33f, 1920}}, // landscape desktop: all fits
      {{720, 1280}, CanvasScaleMode::Expand, 0, 0.6667f, {1080, 1920}},
      {{1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 0, 1.7778f, {1080, 607.5f}},
      {{1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 1, 0.5625f, {3413.33f, 1920}},
      {{800, 600}, CanvasScaleMode::ConstantPixelSize, 0, 1, {800, 600}},
  };
  Canvas* c = canvas->Get<Canvas>();
  for (const Case& k : cases) {
    // The rows share one canvas, so all three inputs are set again each time and nothing carries
    // over from the row before.
    SetScreenSize(k.screen);
    c->scaleMode = k.mode;
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->Scale(), k.scale, 1e-3f);
    EXPECT_NEAR(c->Size().x, k.size.x, 0.05f);
    EXPECT_NEAR(c->Size().y, k.size.y, 0.05f);
  }
}

TEST_F(UiTest, AnchorsPivotsAndOffsetsPlaceRectsInTheParent) {
  Object* parent = UiBuild::Node(canvas, "Parent", {0, 0}, {0, 0}, {1000, 800});
  // The first row traced: the anchor is the parent's centre (500, 400), the offset moves the pivot
  // to (510, 420), and half the size comes off to give (460, 395). When the anchors differ,
  // sizeDelta is added to the span between them: in the stretch row 1000 - 40 = 960 and 800 - 60 =
  // 740.
  struct Case {
    Vec2 amin, amax, pivot, pos, size;
    UiRect want;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {460, 395, 100, 50}},
      {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50}, {30, 40, 100, 50}},
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {890, 740, 100, 50}},   // bottom-right corner
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 960, 740}},  // stretch with margins
      {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {-100, 60}, {50, 400, 900, 60}},  // horizontal band
      {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {300, 200}, {350, 480, 300, 200}},  // bottom centre
  };
  for (const Case& k : cases) {
    Object* o = engine.Create("child", parent);
    auto* rt = o->Add<RectTransform>();
    rt->anchorMin = k.amin;
    rt->anchorMax = k.amax;
    rt->pivot = k.pivot;
    rt->anchoredPosition = k.pos;
    rt->sizeDelta = k.size;
    ExpectRect(rt->CanvasRect(), k.want);
    UiRect w = k.want;
    ExpectRect(rt->WindowRect(), {w.x * 0.5f, w.y * 0.5f, w.w * 0.5f, w.h * 0.5f});  // scale 0.5
  }
  RectTransform* m = engine.Create("m", parent)->Add<RectTransform>();
  // The arguments are the left, top, right and bottom margins: 1000 - 10 - 30 = 960 wide and 800 -
  // 20 - 40 = 740 high.
  m->Stretch(10, 20, 30, 40);
  ExpectRect(m->CanvasRect(), {10, 20, 960, 740});
}

TEST_F(UiTest, StretchedAndBottomAnchoredRectsFollowTheWindow) {
  Object* panel = UiBuild::Stretch(canvas, "Panel", 0);
  Object* bar = UiBuild::Node(panel, "Bar", {0.5f, 1}, {0, -100}, {600, 200});
  // The last window is narrower than the reference shape, so width decides: the scale is 600/1080
  // = 0.556 and the bar's 100-unit margin becomes about 55.6 px.
  for (Vec2 screen : {Vec2{540, 960}, Vec2{1080, 2400}, Vec2{600, 1400}}) {
    SetScreenSize(screen);
    float s = canvas->Get<Canvas>()->Scale();
    ExpectRect(panel->Get<RectTransform>()->WindowRect(), {0, 0, screen.x, screen.y}, 0.01f);
    UiRect b = bar->Get<RectTransform>()->WindowRect();
    EXPECT_NEAR(b.y + b.h, screen.y - 100 * s, 0.01f);  // keeps its margin from the bottom edge
    EXPECT_NEAR(b.x + b.w * 0.5f, screen.x * 0.5f, 0.01f);
  }
}

TEST_F(UiTest, OwnScaleAndRotationTurnAboutThePivotAndReachChildren) {
  Object* o = UiBuild::Node(canvas, "Spin", {0.5f, 0.5f}, {0, 0}, {200, 100});
  Object* child = UiBuild::Stretch(o, "Child");
  o->SetLocalScale({2, 2, 1});
  // Centre of the window stays put; size doubles (in window pixels: 200x100 canvas -> 100x50 px).
  ExpectRect(o->Get<RectTransform>()->WindowRect(), {270 - 100, 480 - 50, 200, 100});
  ExpectRect(child->Get<RectTransform>()->WindowRect(), {270 - 100, 480 - 50, 200, 100});
  // Scale is reset before turning so that the rotation is checked alone.
  o->SetLocalScale({1, 1, 1});
  o->SetLocalEuler({0, 0, 90});
  ExpectRect(o->Get<RectTransform>()->WindowRect(), {270 - 25, 480 - 50, 50, 100});
  // Turned, the 100x50 px box spans x 245..295 and y 430..530. The first point is 40 px below the
  // centre and the second 40 px to its right, so an unturned hit test would give the opposite
  // answer for both.
  EXPECT_TRUE(o->Get<RectTransform>()->ContainsWindowPoint({270, 520}));   // inside once turned
  EXPECT_FALSE(o->Get<RectTransform>()->ContainsWindowPoint({310, 480}));  // was inside before
  // Local position moves UI like anchored position does, so position tweens work on panels.
  o->SetLocalEuler({0, 0, 0});
  o->SetLocalPosition({100, -40, 0});
  ExpectRect(o->Get<RectTransform>()->CanvasRect(), {540 - 100 + 100, 960 - 50 - 40, 200, 100});
}

TEST_F(UiTest, AWidgetCanBeMovedOntoAnotherAcrossPanels) {
  Object* left = UiBuild::Node(canvas, "Left", {0, 0}, {100, 300}, {400, 400});
  left->SetLocalScale({1.5f, 1.5f, 1});  // a panel mid pop-in
  Object* coin = UiBuild::Node(left, "Coin", {0.5f, 0.5f}, {0, 0}, {50, 50});
  Object* balance = UiBuild::Node(canvas, "Balance", {1, 0}, {-80, 60}, {200, 80});
  Vec2 target = balance->Get<RectTransform>()->WindowPosition();
  // A unit inside Left covers 0.5 * 1.5 = 0.75 px, so the conversion has to undo the panel's own
  // scale as well as the canvas scale.
  coin->Get<RectTransform>()->SetWindowPosition(target);
  Vec2 got = coin->Get<RectTransform>()->WindowPosition();
  EXPECT_NEAR(got.x, target.x, 1e-3f);
  EXPECT_NEAR(got.y, target.y, 1e-3f);
  EXPECT_EQ(coin->Get<RectTransform>()->anchoredPosition, Vec2(0, 0));  // moved by its own position
}

TEST_F(UiTest, VerticalLayoutStacksActiveChildrenAndFitsItsHeight) {
  Object* list = UiBuild::Node(canvas, "List", {0, 0}, {0, 0}, {500, 10});
  auto* layout = list->Add<VerticalLayout>();
  layout->spacing = 10;
  layout->padTop = 20;
  layout->padLeft = 30;
  layout->padRight = 10;
  layout->padBottom = 5;
  layout->fitContentHeight = true;
  layout->controlChildWidth = true;
  std::vector<RectTransform*> rows;
  for (float h : {100.0f, 50.0f, 70.0f, 80.0f}) {
    Object* r = UiBuild::Node(list, "Row", {0, 0}, {0, 0}, {10, h});
    rows.push_back(r->Get<RectTransform>());
  }
  // Row 3 therefore starts at 130 + 50 + 10 = 190: the hidden row adds neither its 70 nor a second
  // gap.
  rows[2]->Obj().SetActive(false);  // hidden rows take no room
  Ui::LayoutAll();
  EXPECT_NEAR(rows[0]->CanvasRect().y, 20, 1e-3f);
  EXPECT_NEAR(rows[1]->CanvasRect().y, 130, 1e-3f);
  EXPECT_NEAR(rows[3]->CanvasRect().y, 190, 1e-3f);
  // Zeros stand in for y and height so that only x and width are compared: 500 - 30 - 10 = 460.
  ExpectRect({rows[3]->CanvasRect().x, 0, rows[3]->CanvasRect().w, 0}, {30, 0, 460, 0});
  EXPECT_NEAR(list->Get<RectTransform>()->Size().y, 20 + 100 + 10 + 50 + 10 + 80 + 5, 1e-3f);

  // Rows now keep their own width and alignment decides x. The right edge sits at 500 - 10 = 490,
  // so the 200-wide row starts at 290.
  layout->controlChildWidth = false;
  layout->childAlignment = HAlign::Right;
  rows[0]->sizeDelta.x = 200;
  Ui::LayoutAll();
  EXPECT_NEAR(rows[0]->CanvasRect().x + rows[0]->CanvasRect().w, 490, 1e-3f);
}

TEST_F(UiTest, HorizontalLayoutLinesUpARowInsideAList) {
  // A list of rows, each row a horizontal line of an icon and a counter sized to its content.
  Object* list = UiBuild::Node(canvas, "List", {0, 0}, {0, 0}, {800, 10});
  auto* v = list->Add<VerticalLayout>();
  v->fitContentHeight = true;
  v->childAlignment = HAlign::Left;
  Object* row = UiBuild::Node(list, "Row", {0, 0}, {0, 0}, {10, 120});
  auto* h = row->Add<HorizontalLayout>();
  h->padLeft = 20;
  h->spacing = 10;
  h->fitContentWidth = true;
  Object* icon = UiBuild::Node(row, "Skull", {0, 0}, {0, 0}, {80, 80});
  Object* count = UiBuild::Node(row, "Kills", {0, 0}, {0, 0}, {200, 100});
  h->childAlignment = VAlign::Bottom;
  h->padBottom = 4;
  // One pass must settle both levels: the row becomes 20 + 80 + 10 + 200 = 310 wide, and the list
  // shrinks or grows to its 120 height.
  Ui::LayoutAll();
  EXPECT_NEAR(icon->Get<RectTransform>()->CanvasRect().x, 20, 1e-3f);
  EXPECT_NEAR(count->Get<RectTransform>()->CanvasRect().x, 110, 1e-3f);
  EXPECT_NEAR(row->Get<RectTransform>()->Size().x, 310, 1e-3f);
  UiRect c = count->Get<RectTransform>()->CanvasRect();
  EXPECT_NEAR(c.y + c.h, 116, 1e-3f);  // bottom-aligned with its padding
  EXPECT_NEAR(list->Get<RectTransform>()->Size().y, 120, 1e-3f);
}

}  // namespace
}  // namespace sb
