// Text fields (cap, cleaning, editing keys, focus), scroll views (clamping, drag, wheel, a drag
// is not a click) and the dynamic joystick (centre, radius, release, keys and scripts).
#include "tests/ui/ui_fixture.h"

namespace sb {
namespace {

void Type(const std::string& text) {
  InputEvent e;
  e.kind = InputEventKind::TextInput;
  e.text = text;
  InputQueue::Push(e);
}
void Key1(Key k) {
  InputEvent e;
  e.kind = InputEventKind::KeyDown;
  e.key = k;
  InputQueue::Push(e);
  e.kind = InputEventKind::KeyUp;
  InputQueue::Push(e);
}

TEST_F(UiTest, InputFieldCleansAndCapsWhatIsTyped) {
  InputField* f = UiBuild::AddInputField(canvas, "NameField", "Enter Your Name..", {0, 0}, {0, 0}, {600, 120}, 5);
  struct Case {
    std::string typed;
    std::string want;
  };
  const Case cases[] = {
      {"Alex", "Alex"},
      {"abcdefgh", "abcde"},                  // the cap
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},  // counts characters, not bytes
      {"a\tb\nc\x01\x7f" "d", "abcd"},        // control characters dropped
      {"x\xFF\xC3y", "xy"},                   // broken UTF-8 dropped
      {"\xE2\x80\xAE" "evil", "evil"},        // direction overrides are not plain text
      {"", ""},
  };
  for (const Case& c : cases) {
    f->SetText("");
    f->Insert(c.typed);
    EXPECT_EQ(f->GetText(), c.want) << c.typed;
    EXPECT_EQ(f->textComponent->GetText(), c.want);
    EXPECT_EQ(f->placeholder->Obj().ActiveSelf(), c.want.empty());
  }
  f->SetText("toolongname");  // set from code: same rules
  EXPECT_EQ(f->GetText(), "toolo");
}

TEST_F(UiTest, InputFieldEditsAtTheCaret) {
  InputField* f = UiBuild::AddInputField(canvas, "NameField", "", {0, 0}, {0, 0}, {600, 120});
  f->Insert("h\xC3\xA9llo");  // héllo
  f->MoveCaret(-3);
  f->Backspace();  // removes the two-byte é whole
  EXPECT_EQ(f->GetText(), "hllo");
  f->Insert("e");
  EXPECT_EQ(f->GetText(), "hello");
  f->CaretToStart();
  f->Backspace();  // nothing before the caret
  f->DeleteForward();
  EXPECT_EQ(f->GetText(), "ello");
  f->CaretToEnd();
  f->DeleteForward();  // nothing after it
  f->MoveCaret(100);
  EXPECT_EQ(f->CaretIndex(), 4u);
  EXPECT_EQ(f->GetText(), "ello");
}

TEST_F(UiTest, InputFieldTakesFocusFromAPressAndTypingFromTheQueue) {
  InputField* f = UiBuild::AddInputField(canvas, "NameField", "Enter Your Name..", {0, 0}, {100, 100}, {400, 200}, 12);
  std::vector<std::string> ended;
  f->onEndEdit = [&](const std::string& s) { ended.push_back(s); };
  Type("ignored");  // not focused yet
  Frame();
  EXPECT_EQ(f->GetText(), "");
  Click({150, 100});
  ASSERT_TRUE(f->Focused());
  EXPECT_TRUE(Input::WantsTextInput());
  EXPECT_EQ(Ui::FocusedField(), f);
  Type("Bob");
  Key1(Key::Backspace);
  Type("x");
  Frame();
  EXPECT_EQ(f->GetText(), "Box");
  Key1(Key::W);  // letters drive no joystick while typing
  Frame();
  EXPECT_FALSE(Input::VirtualStickActive());
  Key1(Key::Escape);
  Frame();
  EXPECT_FALSE(f->Focused());
  EXPECT_FALSE(Input::BackPressed());  // leaving the field is not also "back"
  EXPECT_EQ(ended, (std::vector<std::string>{"Box"}));
  Click({150, 100});
  Click({500, 900});  // a press elsewhere ends the edit
  EXPECT_FALSE(f->Focused());
  EXPECT_FALSE(Input::WantsTextInput());
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiTest, AFocusedFieldDrawsABlinkingCaretAfterItsText) {
  InputField* f = UiBuild::AddInputField(canvas, "NameField", "", {0, 0}, {0, 0}, {600, 120});
  f->textComponent->alignment = TextAnchor::MiddleLeft;
  f->SetText("Al");
  auto caretQuads = [&] {
    Ui::BuildDrawList();
    std::vector<UiRect> out;
    const auto& v = FrameUiDrawList().Vertices();
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      if (v[i].color == f->caretColor) out.push_back(Bounds(v, i, 4));
    return out;
  };
  EXPECT_TRUE(caretQuads().empty());  // not focused
  f->Focus();
  auto lit = caretQuads();
  ASSERT_EQ(lit.size(), 1u);
  // After the two letters: right of where the text starts (field x 0 + 32 padding = 16 px).
  EXPECT_GT(lit[0].x, 16 + MeasureText("Al", FontStyle::Bold, f->textComponent->fontSize) * 0.5f - 2);
  for (int i = 0; i < 36; ++i) Frame();  // 0.6 s: the blink's dark half
  EXPECT_TRUE(caretQuads().empty());
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(caretQuads().size(), 1u);
}

TEST_F(UiTest, TypeReplacesTheFieldsTextLikeAFreshEntry) {
  InputField* f = UiBuild::AddInputField(canvas, "NameField", "", {0, 0}, {0, 0}, {600, 120}, 10);
  f->SetText("Old");
  std::string why;
  ASSERT_TRUE(Ui::Type(engine, "NameField", "Alex\n", &why));
  EXPECT_EQ(f->GetText(), "Alex");
  EXPECT_FALSE(f->Focused());
  f->interactable = false;
  EXPECT_FALSE(Ui::Type(engine, "NameField", "Zed", &why));
  EXPECT_NE(why.find("not interactable"), std::string::npos);
  EXPECT_FALSE(Ui::Type(engine, "Nope", "Zed", &why));
  EXPECT_NE(why.find("no active input field named 'Nope'"), std::string::npos);
  EXPECT_EQ(f->GetText(), "Alex");
}

class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    // A 400x400 view (window 200x200 at (0,0)) over a list of ten 100-high rows with no spacing:
    // 1000 high, so it scrolls 0..600.
    view = UiBuild::AddScrollView(canvas, "List", {0, 0}, {0, 0}, {400, 400});
    auto* layout = view->content->Get<VerticalLayout>();
    layout->spacing = 0;
    for (int i = 0; i < 10; ++i) {
      Button* b = ButtonAt(&view->content->Obj(), "Row", {0, 0}, {400, 100}, &clicks);
      (void)b;
    }
    Frame();
  }
  ScrollView* view;
  int clicks = 0;
};

TEST_F(ScrollTest, OffsetsStayWithinTheContent) {
  EXPECT_EQ(view->MaxOffset(), Vec2(0, 600));
  struct Case {
    Vec2 set;
    Vec2 want;
  };
  for (const Case& c : {Case{{0, -50}, {0, 0}}, Case{{0, 250}, {0, 250}}, Case{{0, 900}, {0, 600}},
                        Case{{80, 100}, {0, 100}}}) {  // horizontal is off
    view->SetOffset(c.set);
    EXPECT_EQ(view->Offset(), c.want);
    EXPECT_EQ(view->content->anchoredPosition, Vec2(-c.want.x, -c.want.y));
  }
  view->SetVerticalNormalized(1);
  EXPECT_EQ(view->Offset().y, 600);
  EXPECT_NEAR(view->VerticalNormalized(), 1, 1e-6f);
  // Content shorter than the view does not scroll at all.
  for (int i = 0; i < 8; ++i) view->content->Obj().Child(size_t(i))->SetActive(false);
  Frame();
  EXPECT_EQ(view->MaxOffset(), Vec2(0, 0));
  EXPECT_EQ(view->Offset(), Vec2(0, 0));
}

TEST_F(ScrollTest, DraggingScrollsClampsAndIsNotAClick) {
  Down({100, 150});
  Frame();
  MoveTo({100, 100});  // 50 px up = 100 canvas units down the list
  Frame();
  EXPECT_TRUE(view->Dragging());
  EXPECT_NEAR(view->Offset().y, 100, 1e-3f);
  MoveTo({100, -2000});  // far past the end
  Frame();
  EXPECT_EQ(view->Offset().y, 600);
  Up({100, -2000});
  Frame();
  for (int i = 0; i < 60; ++i) Frame();  // inertia never leaves the range
  EXPECT_GE(view->Offset().y, 0);
  EXPECT_LE(view->Offset().y, 600);
  EXPECT_EQ(clicks, 0);  // the press started on a row but became a drag

  Graphic* g = Ui::Raycast({100, 150});
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Obj().Name(), "Row");
  Click({100, 150});  // a still press on a row is a click
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, TheWheelScrollsTheViewUnderThePointer) {
  MoveTo({100, 100});
  InputEvent w;
  w.kind = InputEventKind::Wheel;
  w.delta = {0, -2};  // two notches down
  InputQueue::Push(w);
  Frame();
  EXPECT_NEAR(view->Offset().y, 2 * view->wheelStep, 1e-3f);
  w.delta = {0, 50};
  InputQueue::Push(w);
  Frame();
  EXPECT_EQ(view->Offset().y, 0);
  MoveTo({400, 800});  // not over the view: no scrolling
  w.delta = {0, -1};
  InputQueue::Push(w);
  Frame();
  EXPECT_EQ(view->Offset().y, 0);
}

class JoystickTest : public UiTest {
 protected:
  JoystickTest() {
    // The stick's area is the lower half of the window; radius 140 canvas units = 70 px.
    Object* area = UiBuild::Node(canvas, "JoystickArea", {0, 1}, {0, 0}, {1080, 960});
    area->Get<RectTransform>()->pivot = {0, 1};
    stick = area->Add<Joystick>();
  }
  Joystick* stick;
};

TEST_F(JoystickTest, AppearsUnderThePointerFollowsWithinItsRadiusAndHides) {
  EXPECT_FALSE(stick->Visible());
  Down({200, 700});
  Frame();
  EXPECT_TRUE(stick->Visible());
  EXPECT_EQ(stick->CenterWindow(), Vec2(200, 700));
  EXPECT_EQ(stick->Horizontal(), 0.0f);  // exactly centred: exactly 0
  EXPECT_EQ(stick->Vertical(), 0.0f);

  struct Case {
    Vec2 to;
    Vec2 want;
    Vec2 handle;
  };
  const Case cases[] = {
      {{235, 700}, {0.5f, 0}, {235, 700}},     // right, half way; vertical exactly 0
      {{200, 630}, {0, 1}, {200, 630}},        // up (y down on screen) is positive
      {{200, 900}, {0, -1}, {200, 770}},       // far down: clamped to the rim
      {{500, 1100}, {0.6f, -0.8f}, {242, 756}},
  };
  for (const Case& c : cases) {
    MoveTo(c.to);
    Frame();
    EXPECT_NEAR(stick->Horizontal(), c.want.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.want.y, 1e-4f);
    if (c.want.x == 0) { EXPECT_EQ(stick->Horizontal(), 0.0f); }
    if (c.want.y == 0) { EXPECT_EQ(stick->Vertical(), 0.0f); }
    EXPECT_NEAR(stick->HandleWindow().x, c.handle.x, 1e-3f);
    EXPECT_NEAR(stick->HandleWindow().y, c.handle.y, 1e-3f);
  }
  Ui::BuildDrawList();
  EXPECT_EQ(FrameUiDrawList().Vertices().size(), 8u);  // base and handle
  Up({500, 1100});
  Frame();
  EXPECT_FALSE(stick->Visible());
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  Ui::BuildDrawList();
  EXPECT_TRUE(FrameUiDrawList().Vertices().empty());
}

TEST_F(JoystickTest, OnlyFreePressesInsideItsAreaGrabIt) {
  Down({200, 200});  // upper half: outside the area
  Frame();
  EXPECT_FALSE(stick->PointerDriven());
  Up({200, 200});
  Frame();
  int clicks = 0;
  ButtonAt(canvas, "Jump", {0, 1200}, {400, 400}, &clicks);  // a button over the stick's area
  Click({100, 700});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(stick->PointerDriven());
  // A second finger can press the button while the first holds the stick.
  Down({400, 800}, 1);
  Frame();
  MoveTo({470, 800}, 1);
  Down({100, 700}, 2);
  Frame();
  Up({100, 700}, 2);
  Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(stick->Horizontal(), 1.0f);
}

TEST_F(JoystickTest, KeysAndScriptsDriveTheSameValues) {
  InputEvent k;
  k.kind = InputEventKind::KeyDown;
  k.key = Key::D;
  InputQueue::Push(k);
  Frame();
  EXPECT_EQ(stick->Direction().x, 1.0f);
  EXPECT_NEAR(stick->Direction().y, 0.0f, 2e-3f);
  EXPECT_TRUE(stick->Visible());  // shown at its rest point
  k.kind = InputEventKind::KeyUp;
  InputQueue::Push(k);
  Frame();
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));

  Input::SetScriptJoystick(0.0f, 1.0f);
  Frame();
  EXPECT_EQ(stick->Horizontal(), 0.0f);
  EXPECT_EQ(stick->Vertical(), 1.0f);
  EXPECT_TRUE(Input::ScreenHeld());
  Input::ReleaseScriptJoystick();
  Frame();
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  EXPECT_FALSE(Input::ScreenHeld());
  EXPECT_FALSE(stick->Visible());

  // A hidden stick lets go of its pointer.
  Down({200, 700});
  Frame();
  ASSERT_TRUE(stick->PointerDriven());
  stick->Obj().SetActive(false);
  EXPECT_FALSE(stick->PointerDriven());
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

}  // namespace
}  // namespace sb
