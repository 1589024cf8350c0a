// What the UI puts in the draw list: fills, 9-slicing, hierarchy order, hidden objects, masks,
// fades, canvas order, raw pictures and the built-in sprites.
#include <map>

#include "engine/render/render.h"
#include "tests/ui/ui_fixture.h"

namespace sb {
namespace {

const UiDrawList& Draw() {
  Ui::BuildDrawList();
  return FrameUiDrawList();
}

TEST_F(UiTest, FilledImagesCoverTheirShareOfTheRect) {
  // 400x200 canvas units at the top-left: 200x100 window pixels.
  Image* img = Box(canvas, "Fill", {0, 0}, {400, 200});
  img->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    UiRect bounds;  // window pixels (rect fills only)
    float area;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, {0, 0, 100, 100}, 10000},
      {FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 100}, 5000},
      {FillMethod::Vertical, 0, 0.5f, {0, 50, 200, 50}, 10000},  // grows from the bottom
      {FillMethod::Vertical, 1, 0.3f, {0, 0, 200, 30}, 6000},
      {FillMethod::Horizontal, 0, 1.0f, {0, 0, 200, 100}, 20000},
      {FillMethod::Radial360, 0, 0.5f, {100, 0, 100, 100}, 10000},  // the right half, from the top
      {FillMethod::Radial360, 0, 0.25f, {100, 0, 100, 50}, 5000},
      {FillMethod::Radial360, 0, 0.125f, {100, 0, 100, 50}, 2500},  // up to the corner
      // The sweep is an angle, like a clock hand: between corners the area is not linear in it.
      {FillMethod::Radial360, 0, 0.9f, {0, 0, 200, 100}, 20000 * (3.5f + 0.5f * (1 - std::tan(36 * kDeg2Rad))) / 4},
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    const UiDrawList& l = Draw();
    UiRect b = Bounds(l.Vertices());
    EXPECT_NEAR(b.x, c.bounds.x, 0.01f);
    EXPECT_NEAR(b.y, c.bounds.y, 0.01f);
    EXPECT_NEAR(b.w, c.bounds.w, 0.01f);
    EXPECT_NEAR(b.h, c.bounds.h, 0.01f);
    EXPECT_NEAR(TriangleArea(l), c.area, 1.0f) << int(c.method) << " " << c.amount;
  }
  // Counter-clockwise radial fill takes the left half instead.
  img->fillMethod = FillMethod::Radial360;
  img->fillClockwise = false;
  img->fillAmount = 0.5f;
  EXPECT_NEAR(Bounds(Draw().Vertices()).x + Bounds(Draw().Vertices()).w, 100, 0.01f);
  img->fillAmount = 0;
  EXPECT_TRUE(Draw().Vertices().empty());
  img->fillAmount = -3;  // out of range reads as empty, never as inverted geometry
  EXPECT_TRUE(Draw().Vertices().empty());
}

TEST_F(UiTest, HorizontalFillCropsTheTextureToo) {
  Image* img = Box(canvas, "Bar", {0, 0}, {400, 200});
  img->type = ImageType::Filled;
  img->fillAmount = 0.5f;
  float maxU = 0;
  for (const UiVertex& v : Draw().Vertices()) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.5f, 1e-5f);  // the bar's art is cut, not squeezed
}

TEST_F(UiTest, SlicedPanelsKeepTheirCornersAtAnySize) {
  const Sprite& panel = Sprites::Get("panel");
  ASSERT_TRUE(panel.HasBorder()) << "built-in sprites missing: " << Sprites::Folder();
  Image* img = UiBuild::AddImage(canvas, "Panel", panel, Color::White(), {0, 0}, {0, 0}, {800, 400});
  EXPECT_EQ(img->type, ImageType::Sliced);
  const UiDrawList& l = Draw();
  ASSERT_EQ(l.Vertices().size(), 36u);  // nine quads
  UiRect corner = Bounds(l.Vertices(), 0, 4);
  EXPECT_NEAR(corner.w, panel.borderL * 0.5f, 1e-3f);  // canvas scale 0.5
  EXPECT_NEAR(corner.h, panel.borderT * 0.5f, 1e-3f);
  // Too small for its corners: they shrink to fit instead of overlapping.
  img->Get<RectTransform>()->sizeDelta = {60, 60};
  UiRect b = Bounds(Draw().Vertices());
  EXPECT_NEAR(b.w, 30, 1e-3f);
  EXPECT_NEAR(Bounds(FrameUiDrawList().Vertices(), 0, 4).w, 15, 1e-3f);
}

TEST_F(UiTest, FilledRoundedBarsKeepTheirRoundEnd) {
  const Sprite& pill = Sprites::Get("pill");
  ASSERT_TRUE(pill.HasBorder());
  Image* bar = UiBuild::AddImage(canvas, "Bar", pill, Color::White(), {0, 0}, {0, 0}, {800, 100});
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.5f;
  const UiDrawList& l = Draw();
  UiRect b = Bounds(l.Vertices());
  EXPECT_NEAR(b.w, 200, 1e-3f);  // half of 400 window pixels
  EXPECT_NEAR(b.h, 50, 1e-3f);
  // The left cap is the sprite's own corner, not a stretched copy of the whole pill.
  float maxU = 0;
  for (size_t i = 0; i < 4; ++i) maxU = std::max(maxU, l.Vertices()[i].uv.x);
  EXPECT_NEAR(maxU, pill.borderL / pill.size.x, 1e-4f);
}

TEST_F(UiTest, DrawOrderFollowsTheHierarchyAndHiddenObjectsDrawNothing) {
  Image* a = Box(canvas, "A", {0, 0}, {100, 100});
  Image* a1 = Box(&a->Obj(), "A1", {0, 0}, {50, 50});
  Image* b = Box(canvas, "B", {200, 0}, {100, 100});
  a->color = Color(1, 0, 0);
  a1->color = Color(0, 1, 0);
  b->color = Color(0, 0, 1);
  auto order = [&] {
    std::vector<std::string> names;
    for (size_t i = 0; i < FrameUiDrawList().Vertices().size(); i += 4) {
      Color c = FrameUiDrawList().Vertices()[i].color;
      names.push_back(c.r == 1 ? "A" : c.g == 1 ? "A1" : "B");
    }
    return names;
  };
  Draw();
  EXPECT_EQ(order(), (std::vector<std::string>{"A", "A1", "B"}));  // parent before its children
  b->Obj().SetAsFirstSibling();
  Draw();
  EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "A1"}));
  a->Obj().SetActive(false);
  Draw();
  EXPECT_EQ(order(), (std::vector<std::string>{"B"}));  // a hidden parent hides its subtree
  b->SetEnabled(false);
  EXPECT_TRUE(Draw().Vertices().empty());
}

TEST_F(UiTest, MasksClipTheirSubtreeAndNest) {
  Object* outer = Box(canvas, "Outer", {100, 100}, {400, 400})->GetObject();
  outer->Add<Mask>();
  Box(outer, "Middle", {0, 0}, {50, 50});
  Object* inner = Box(outer, "Inner", {200, 200}, {400, 400})->GetObject();
  inner->Add<Mask>()->showGraphic = false;
  Box(inner, "Shine", {-100, 0}, {100, 400});  // a sweep partly outside
  Box(canvas, "After", {0, 0}, {10, 10});
  const UiDrawList& l = Draw();
  const auto& cmds = l.Commands();
  // The outer image draws unclipped, the middle one inside the outer mask; the inner mask shows no
  // graphic; the shine is clipped to the overlap of both masks (window pixels), and drawing after
  // the masks is unclipped again.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_FALSE(cmds[0].clip);
  EXPECT_TRUE(cmds[1].clip);
  EXPECT_NEAR(cmds[1].clipX, 50, 1e-3f);
  EXPECT_NEAR(cmds[1].clipW, 200, 1e-3f);
  EXPECT_TRUE(cmds[2].clip);
  EXPECT_NEAR(cmds[2].clipX, 150, 1e-3f);
  EXPECT_NEAR(cmds[2].clipY, 150, 1e-3f);
  EXPECT_NEAR(cmds[2].clipW, 100, 1e-3f);
  EXPECT_NEAR(cmds[2].clipH, 100, 1e-3f);
  EXPECT_FALSE(cmds[3].clip);
}

TEST_F(UiTest, CanvasGroupsFadeAndCanvasSortOrderStacks) {
  Object* group = UiBuild::Stretch(canvas, "Group");
  group->Add<CanvasGroup>()->alpha = 0.5f;
  Box(group, "Faded", {0, 0}, {10, 10})->color = Color(1, 1, 1, 0.8f);
  Object* top = UiBuild::CanvasRoot(engine, "Top", 10);
  Object* under = UiBuild::CanvasRoot(engine, "Under", -1);
  Box(top, "TopBox", {0, 0}, {10, 10})->color = Color(0, 0, 1);
  Box(under, "UnderBox", {0, 0}, {10, 10})->color = Color(0, 1, 0);
  const auto& v = Draw().Vertices();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].color.g, 1);   // sort order -1 first
  EXPECT_NEAR(v[4].color.a, 0.4f, 1e-5f);  // 0.8 x group 0.5
  EXPECT_EQ(v[8].color.b, 1);   // sort order 10 last, on top
}

TEST_F(UiTest, CanvasesOfEqualOrderDrawInHierarchyOrderAndNestedOnesInPlace) {
  Object* second = UiBuild::CanvasRoot(engine, "Second");
  Object* first = UiBuild::CanvasRoot(engine, "First");
  first->SetAsFirstSibling();  // enabled later, but earlier in the hierarchy
  Box(second, "S", {0, 0}, {10, 10})->color = Color(0, 0, 1);
  Box(first, "F", {0, 0}, {10, 10})->color = Color(1, 0, 0);
  Object* nested = UiBuild::Stretch(first, "Nested");
  nested->Add<Canvas>();
  Box(nested, "N", {0, 0}, {10, 10})->color = Color(0, 1, 0);
  const auto& v = Draw().Vertices();
  ASSERT_EQ(v.size(), 12u);  // the nested canvas is drawn once
  EXPECT_EQ(v[0].color, Color(1, 0, 0));
  EXPECT_EQ(v[4].color, Color(0, 1, 0));
  EXPECT_EQ(v[8].color, Color(0, 0, 1));
}

TEST_F(UiTest, RawImagesShowTheirTexture) {
  Object* o = UiBuild::Node(canvas, "Picture", {0, 0}, {0, 0}, {100, 100});
  auto* raw = o->Add<RawImage>();
  raw->texture = TextureHandle{4242, 64, 64};
  const UiDrawList& l = Draw();
  ASSERT_EQ(l.Commands().size(), 1u);
  EXPECT_EQ(l.Commands()[0].texture, 4242u);
}

TEST(Sprites, BuiltInSetLoadsAndBadNamesAreHarmless) {
  Engine engine{1};  // the sprite set is an engine's
  const Sprite& coin = Sprites::Get("coin");
  ASSERT_TRUE(coin.texture) << "built-in sprites missing (looked in: '" << Sprites::Folder() << "')";
  EXPECT_EQ(coin.size.x, 128);
  EXPECT_FALSE(coin.HasBorder());
  for (const char* name : {"panel", "button", "circle", "ring", "shadow", "skull", "lock", "star", "crown",
                           "trophy", "gear", "cross", "play", "video", "chest", "key", "gift", "heart", "arrow"})
    EXPECT_TRUE(Sprites::Has(name)) << name;
  EXPECT_GT(Sprites::Get("button").borderB, Sprites::Get("button").borderT);  // the lip stays whole
  // Unknown names and names that try to leave the folder read as plain white.
  EXPECT_FALSE(Sprites::Get("no_such_sprite").texture);
  EXPECT_FALSE(Sprites::Get("../sprites/coin").texture);
  EXPECT_EQ(Sprites::Get("../sprites/coin").size.x, 1);
}

// Name tags draw far to near, except that a higher sort order draws over every lower one.
TEST_F(UiTest, WorldTextsDrawFarToNearWithinTheirSortOrder) {
  engine.Create("Camera")->Add<Camera>();  // at the origin, looking along +z
  auto tag = [&](const char* name, float z, Color c) {
    Object* o = engine.Create(name);
    o->SetPosition({0, 0, z});
    auto* w = o->Add<WorldText>();
    w->text = "Tag";
    w->offset = {};
    w->style.outline = false;
    w->style.color = c;
    return w;
  };
  WorldText* near = tag("Near", 5, Color::Red());
  WorldText* far = tag("Far", 10, Color::Blue());
  auto lastDrawn = [&] {
    const UiDrawList& l = Draw();
    EXPECT_FALSE(l.Vertices().empty());
    return l.Vertices().empty() ? Color{} : l.Vertices().back().color;
  };
  EXPECT_EQ(lastDrawn(), Color::Red()) << "the nearer tag is on top";
  far->sortOrder = 1;
  EXPECT_EQ(lastDrawn(), Color::Blue()) << "the higher order is on top, though farther";
  (void)near;
}

// Tags that keep clear of each other stack when their fighters bunch: the one placed first (the
// higher order, then the nearer) stays over its fighter, each other rises just above what it would
// cover; a text without keepClear stays where it is. A change in the stack is eased in.
TEST_F(UiTest, BunchedNameTagsStackInsteadOfOverlapping) {
  engine.Create("Camera")->Add<Camera>();  // at the origin, looking along +z
  auto tag = [&](const char* name, float z, Color c, bool keepClear, int order = 0) {
    Object* o = engine.Create(name);
    o->SetPosition({0, 0, z});
    auto* w = o->Add<WorldText>();
    w->text = "Captain";
    w->offset = {};
    w->style.outline = false;
    w->style.color = c;
    w->keepClear = keepClear;
    w->sortOrder = order;
    return w;
  };
  auto key = [](Color c) { return int(c.r * 255 + 0.5f) << 16 | int(c.g * 255 + 0.5f) << 8 | int(c.b * 255 + 0.5f); };
  auto boxes = [&] {  // each tag's drawn box, by its colour
    std::map<int, UiRect> by;
    std::map<int, std::vector<UiVertex>> verts;
    for (const UiVertex& v : Draw().Vertices()) verts[key(v.color)].push_back(v);
    for (auto& [c, vs] : verts) by[c] = Bounds(vs);
    return by;
  };
  const float centreY = ScreenSize().y * 0.5f;
  auto overlap = [](const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  tag("Near", 5, Color::Red(), true);
  tag("Mid", 6, Color::Green(), true);
  tag("Far", 7, Color::Blue(), true);
  tag("Plain", 6.5f, Color::Hex(0xffff00), false);
  auto b = boxes();
  const UiRect red = b[key(Color::Red())], green = b[key(Color::Green())], blue = b[key(Color::Blue())];
  const UiRect plain = b[key(Color::Hex(0xffff00))];
  EXPECT_NEAR(red.y + red.h * 0.5f, centreY, red.h) << "the nearest stays over its fighter";
  EXPECT_NEAR(plain.y + plain.h * 0.5f, centreY, plain.h) << "a text without keepClear does not move";
  EXPECT_LT(green.y + green.h, red.y + 1) << "the next rises above the nearest";
  EXPECT_LT(blue.y + blue.h, green.y + 1) << "and the farthest above both";
  EXPECT_FALSE(overlap(red, green) || overlap(green, blue) || overlap(red, blue));

  // The player's tag (a higher order) keeps its place though farther; the nearer one moves up.
  engine.FindByName("Far")->Get<WorldText>()->sortOrder = 1;
  b = boxes();
  EXPECT_LT(b[key(Color::Red())].y, red.y + 1) << "a tag glides to its new place rather than jumping";
  EXPECT_GT(b[key(Color::Red())].y + 1, red.y);
  for (int i = 0; i < 30; ++i) {  // half a second
    Frame();
    b = boxes();
  }
  const UiRect blue2 = b[key(Color::Blue())], red2 = b[key(Color::Red())];
  EXPECT_NEAR(blue2.y + blue2.h * 0.5f, centreY, blue2.h);
  EXPECT_LT(red2.y + red2.h, blue2.y + 1);
}

// A name tag whose fighter stands at a side of the screen slides in to show whole; past the side
// it hides instead of showing a stub of the name.
TEST_F(UiTest, WorldTextsStayWholeOnScreen) {
  Camera* cam = engine.Create("Camera")->Add<Camera>();  // at the origin, looking along +z
  Object* o = engine.Create("Fighter");
  auto* w = o->Add<WorldText>();
  w->text = "Captain Splash";
  w->offset = {};
  const float screenW = ScreenSize().x;
  const float halfText = MeasureText(w->text, w->style.style, w->style.fontSize) * w->DrawScale(10) * 0.5f;
  ASSERT_GT(halfText, 40) << "the text must be wide enough to stick out";
  struct Case {
    float anchorX;  // where the followed point falls, window pixels
    bool shown;
  };
  const Case cases[] = {{6, true}, {screenW * 0.5f, true}, {screenW - 6, true}, {-20, false}, {screenW + 20, false}};
  for (const Case& c : cases) {
    // The world point that falls at anchorX, 10 units ahead.
    Vec3 origin, dir;
    cam->ScreenPointToRay({c.anchorX, ScreenSize().y * 0.5f}, ScreenSize(), &origin, &dir);
    o->SetPosition(origin + dir * (10 / dir.z));
    Vec2 px;
    float depth = 0;
    ASSERT_EQ(w->ScreenPosition(&px, &depth), c.shown) << c.anchorX;
    if (!c.shown) continue;
    EXPECT_GE(px.x - halfText, 0) << c.anchorX;
    EXPECT_LE(px.x + halfText, screenW) << c.anchorX;
    if (c.anchorX == screenW * 0.5f) {
      EXPECT_NEAR(px.x, c.anchorX, 0.5f) << "a tag with room stays centred";
    }
    // What is drawn is where ScreenPosition says.
    UiRect b = Bounds(Draw().Vertices());
    EXPECT_GE(b.x, 0) << c.anchorX;
    EXPECT_LE(b.x + b.w, screenW) << c.anchorX;
  }
}

}  // namespace
}  // namespace sb
