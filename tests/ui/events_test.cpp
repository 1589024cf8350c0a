// Pointer events against the UI: clicks, the topmost target, what is ignored, masks, the
// UI-filtered gameplay tap, button looks, and the script's Tap.
#include "tests/ui/ui_fixture.h"

namespace sb {
namespace {

// Canvas (100,100) 200x200 is window (50,50) 100x100; its centre is window (100,100).
constexpr Vec2 kCentre{100, 100};

TEST_F(UiTest, AClickIsAPressAndAReleaseOverTheSameButton) {
  int clicks = 0;
  ButtonAt(canvas, "Play", {100, 100}, {200, 200}, &clicks);
  Click(kCentre);
  EXPECT_EQ(clicks, 1);

  Down(kCentre);  // slide off before letting go: no click
  Frame();
  MoveTo({400, 400});
  Up({400, 400});
  Frame();
  EXPECT_EQ(clicks, 1);

  Down({400, 400});  // slide on from outside: no click either
  Frame();
  Up(kCentre);
  Frame();
  EXPECT_EQ(clicks, 1);

  Down(kCentre);  // a tap inside one frame still clicks
  Up(kCentre);
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, AButtonHeldAtItsEdgeStillClicksThoughItSquashesUnderTheFinger) {
  int clicks = 0;
  ButtonAt(canvas, "Edge", {100, 100}, {200, 200}, &clicks);
  Down({51, 51});  // just inside the corner
  for (int i = 0; i < 20; ++i) Frame();  // long enough for the squash to shrink it
  Up({51, 51});
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, LosingFocusMidPressClicksNothing) {
  int clicks = 0;
  ButtonAt(canvas, "Play", {100, 100}, {200, 200}, &clicks);
  Down(kCentre);
  Frame();
  InputEvent lost;
  lost.kind = InputEventKind::FocusLost;
  InputQueue::Push(lost);
  Frame();
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(clicks, 0);
  Up(kCentre);  // the late release of a pointer already let go
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, TheTopmostTargetTakesThePressAndSomeThingsAreSeeThrough) {
  int bottom = 0, top = 0;
  ButtonAt(canvas, "Bottom", {100, 100}, {200, 200}, &bottom);
  Button* topButton = ButtonAt(canvas, "Top", {100, 100}, {200, 200}, &top);
  Object* topObj = topButton->GetObject();

  Click(kCentre);
  EXPECT_EQ(top, 1);  // later in the hierarchy is on top
  EXPECT_EQ(bottom, 0);

  topObj->SetActive(false);  // hidden: ignored
  Click(kCentre);
  EXPECT_EQ(bottom, 1);
  topObj->SetActive(true);

  topObj->Get<Image>()->raycastTarget = false;  // not a target: ignored
  Click(kCentre);
  EXPECT_EQ(bottom, 2);
  topObj->Get<Image>()->raycastTarget = true;

  topObj->Add<CanvasGroup>()->blocksRaycasts = false;  // a group that lets presses through
  Click(kCentre);
  EXPECT_EQ(bottom, 3);
  topObj->Get<CanvasGroup>()->blocksRaycasts = true;

  // Not interactable: it never clicks, and it still covers what is under it.
  topButton->interactable = false;
  Click(kCentre);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 3);
  Down(kCentre);
  Frame();
  EXPECT_TRUE(Ui::PointerOverUi());
  EXPECT_FALSE(Ui::GameplayTapThisFrame());
  Up(kCentre);
  Frame();

  // A higher canvas is on top of everything in a lower one, whatever the creation order.
  int overlay = 0;
  Object* high = UiBuild::CanvasRoot(engine, "Overlay", 5);
  ButtonAt(high, "OverlayButton", {100, 100}, {200, 200}, &overlay);
  canvas->Get<Canvas>()->sortOrder = 0;
  Click(kCentre);
  EXPECT_EQ(overlay, 1);
}

TEST_F(UiTest, PressesOutsideAMaskMissWhatItClips) {
  Object* view = Box(canvas, "View", {100, 100}, {200, 200})->GetObject();
  view->Get<Image>()->raycastTarget = false;
  view->Add<Mask>();
  int clicks = 0;
  ButtonAt(view, "Row", {0, 100}, {200, 300}, &clicks);  // hangs out below the mask
  Click({100, 175});  // inside the row but clipped away
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Ui::PointerOverUi());
  Click({100, 140});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, APressOnUiIsNotAGameplayTapButTheRawPointerSeesIt) {
  int clicks = 0;
  ButtonAt(canvas, "Pause", {100, 100}, {200, 200}, &clicks);
  Down(kCentre);
  Frame();
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_TRUE(Ui::PointerOverUi());
  EXPECT_FALSE(Ui::GameplayTapThisFrame());
  EXPECT_FALSE(Ui::GameplayPointerHeld());
  Up(kCentre);
  Frame();

  Down({400, 700});
  Frame();
  EXPECT_TRUE(Ui::GameplayTapThisFrame());
  EXPECT_TRUE(Ui::GameplayPointerHeld());
  EXPECT_FALSE(Ui::PointerOverUi());
  Frame();
  EXPECT_FALSE(Ui::GameplayTapThisFrame());  // one frame only
  EXPECT_TRUE(Ui::GameplayPointerHeld());
  MoveTo(kCentre);  // dragging over a button later does not make it a UI press
  Frame();
  EXPECT_TRUE(Ui::GameplayPointerHeld());
  Up(kCentre);
  Frame();
  EXPECT_EQ(clicks, 1);  // the first press clicked; the gameplay press did not
}

TEST_F(UiTest, ButtonsLookPressedWhileHeldAndGreyWhenDisabled) {
  int clicks = 0;
  Button* b = ButtonAt(canvas, "Shop", {100, 100}, {200, 200}, &clicks);
  Image* img = b->Get<Image>();
  Down(kCentre, 1);  // a finger: no hover after it lifts
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(img->stateTint, b->pressedTint);
  EXPECT_LT(b->Get<RectTransform>()->feedbackScale, 0.96f);
  Up(kCentre, 1);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(img->stateTint, b->normalTint);
  EXPECT_NEAR(b->Get<RectTransform>()->feedbackScale, 1, 1e-3f);
  EXPECT_EQ(img->color, Color::White());  // looks never overwrite the game's own colour
  MoveTo(kCentre);  // the mouse resting over it: a slight lift, gone when it leaves
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(b->Get<RectTransform>()->feedbackScale, b->hoverScale, 1e-3f);
  MoveTo({500, 900});
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(b->Get<RectTransform>()->feedbackScale, 1, 1e-3f);
  b->interactable = false;
  Frame();
  EXPECT_EQ(img->stateTint, b->disabledTint);
}

TEST_F(UiTest, TapPressesTheFirstActiveInteractableButtonInHierarchyOrder) {
  std::vector<std::string> log;
  auto make = [&](Object* parent, const std::string& tag) {
    Image* img = Box(parent, "TapToPlayButton", {0, 0}, {10, 10});
    Button* b = img->Obj().Add<Button>();
    b->AddListener([&log, tag] { log.push_back(tag); });
    return b;
  };
  Object* panelA = UiBuild::Stretch(canvas, "PanelA");
  Object* panelB = UiBuild::Stretch(canvas, "PanelB");
  Button* late = make(panelB, "b");    // created first, but later in the hierarchy
  Button* early = make(panelA, "a");
  std::string why;

  EXPECT_TRUE(Ui::Tap(engine, "TapToPlayButton", &why));
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));

  early->interactable = false;  // a disabled first match is skipped
  EXPECT_TRUE(Ui::Tap(engine, "TapToPlayButton", &why));
  EXPECT_EQ(log.back(), "b");

  late->Obj().SetActive(false);  // disabled + hidden: nothing to press
  EXPECT_FALSE(Ui::Tap(engine, "TapToPlayButton", &why));
  EXPECT_NE(why.find("not interactable"), std::string::npos) << why;

  early->interactable = true;
  panelA->Add<CanvasGroup>()->interactable = false;  // a locked group counts as disabled
  EXPECT_FALSE(Ui::Tap(engine, "TapToPlayButton", &why));

  EXPECT_FALSE(Ui::Tap(engine, "RetryButton", &why));
  EXPECT_NE(why.find("no active button named 'RetryButton'"), std::string::npos) << why;
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(UiTest, TapIsExactlyAClick) {
  int clicks = 0;
  Button* b = ButtonAt(canvas, "RetryButton", {100, 100}, {200, 200}, &clicks);
  b->AddListener([&] { b->interactable = false; });  // a handler that disables its button
  std::string why;
  ASSERT_TRUE(Ui::Tap(engine, "RetryButton", &why));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Ui::Tap(engine, "RetryButton", &why));
  Click(kCentre);
  EXPECT_EQ(clicks, 1);  // the pointer agrees: disabled now
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_GT(b->Get<RectTransform>()->feedbackScale, 1.0f);  // the same punch a click gives
}

// Keys press screen buttons through TopmostButton: the last drawn that nothing covers at its
// centre, among the ones the caller accepts.
TEST_F(UiTest, TopmostButtonIsTheUncoveredOneDrawnLast) {
  int clicks = 0;
  auto all = [](const Button&) { return true; };
  Button* menu = ButtonAt(canvas, "Play", {100, 100}, {200, 200}, &clicks);
  EXPECT_EQ(Ui::TopmostButton(all), menu);
  // A card over it with a close button elsewhere: the covered button no longer counts.
  Image* card = Box(canvas, "Card", {0, 0}, {600, 600});
  Button* close = ButtonAt(card->GetObject(), "Close", {700, 700}, {100, 100}, &clicks);
  EXPECT_EQ(Ui::TopmostButton(all), close);
  EXPECT_EQ(Ui::TopmostButton([&](const Button& b) { return &b == menu; }), nullptr);
  // Not interactable, or hidden: skipped, and the one under shows through again.
  close->interactable = false;
  EXPECT_EQ(Ui::TopmostButton(all), nullptr);
  card->Obj().SetActive(false);
  EXPECT_EQ(Ui::TopmostButton(all), menu);
  // A canvas with a higher sort order is on top whatever the hierarchy says.
  Object* top = UiBuild::CanvasRoot(engine, "Top", 5);
  Button* over = ButtonAt(top, "Over", {900, 900}, {100, 100}, &clicks);
  Object* under = UiBuild::CanvasRoot(engine, "Under", -1);
  ButtonAt(under, "Under", {500, 500}, {100, 100}, &clicks);
  EXPECT_EQ(Ui::TopmostButton(all), over);
  EXPECT_EQ(clicks, 0);  // finding is not pressing
}

TEST_F(UiTest, TheClickObserverHearsEveryClickAndNothingElse) {
  std::vector<std::string> heard;
  Ui::SetClickObserver(engine, [&](Button& b) { heard.push_back(b.Obj().Name()); });
  int clicks = 0;
  Button* b = ButtonAt(canvas, "RetryButton", {100, 100}, {200, 200}, &clicks);
  Click(kCentre);
  std::string why;
  Ui::Tap(engine, "RetryButton", &why);
  b->interactable = false;
  Click(kCentre);
  Ui::Tap(engine, "RetryButton", &why);
  Ui::SetClickObserver(engine, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"RetryButton", "RetryButton"}));
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace sb
