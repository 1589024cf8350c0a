// One-call builders for the common widgets, in the game's look: rounded white panels tinted by
// colour, bold outlined labels, soft shadows.
#include "engine/ui/ui.h"

namespace sb::UiBuild {

// The one builder here without a parent argument: the object is created at the top level and its
// rect is stretched with the default margins.
Object* CanvasRoot(Engine& e, std::string name, int sortOrder) {
  Object* o = e.Create(std::move(name));
  o->Add<RectTransform>()->Stretch();
  o->Add<sb::Canvas>()->sortOrder = sortOrder;
  return o;
}

// The engine is reached through the parent, so parent must not be null. The same holds for the
// builders below that call Node or Stretch.
Object* Node(Object* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Object* o = parent->GetEngine().Create(std::move(name), parent);
  o->Add<RectTransform>()->Place(anchor, pos, size);
  return o;
}

Object* Stretch(Object* parent, std::string name, float margin) {
  Object* o = parent->GetEngine().Create(std::move(name), parent);
  o->Add<RectTransform>()->Stretch(margin, margin, margin, margin);
  return o;
}

sb::Image* AddImage(Object* parent, std::string name, const Sprite& sprite, Color color, Vec2 anchor,
                    Vec2 pos, Vec2 size) {
  Object* o = Node(parent, std::move(name), anchor, pos, size);
  auto* img = o->Add<sb::Image>();
  img->SetSprite(sprite);
  img->color = color;
  return img;
}

sb::Text* AddText(Object* parent, std::string name, std::string text, float fontSize, Color color,
                  Vec2 anchor, Vec2 pos, Vec2 size) {
  Object* o = Node(parent, std::move(name), anchor, pos, size);
  auto* t = o->Add<sb::Text>();
  t->fontSize = fontSize;
  t->color = color;
  t->SetText(std::move(text));
  return t;
}

sb::Button* AddButton(Object* parent, std::string name, std::string label, Color color, Vec2 anchor,
                      Vec2 pos, Vec2 size, std::function<void()> onClick) {
  // The picture is the button's own object, so the name, rect and tint given here belong to the
  // button itself and the label becomes its child.
  sb::Image* img = AddImage(parent, std::move(name), Sprites::Get("button"), color, anchor, pos, size);
  Object* o = img->GetObject();
  auto* b = o->Add<sb::Button>();
  // An empty function is skipped, so a caller may pass none and add listeners later through the
  // returned pointer.
  if (onClick) b->AddListener(std::move(onClick));
  if (!label.empty()) {
    Object* l = Stretch(o, "Label", 0);
    // The helper knows one margin for all sides, so its rect is stretched again here with separate
    // insets.
    l->Get<RectTransform>()->Stretch(16, 8, 16, 14);
    auto* t = l->Add<sb::Text>();
    // This is only the upper limit, as bestFit may shrink it. A height of 100 gives 42, and
    // heights above about 171 stop at 72.
    t->fontSize = std::min(72.0f, size.y * 0.42f);
    t->outline = true;
    t->outlineWidth = 3;
    t->outlineColor = Color(0, 0, 0, 0.35f);
    t->bestFit = true;
    t->wrap = false;
    t->SetText(std::move(label));
  }
  return b;
}

sb::InputField* AddInputField(Object* parent, std::string name, std::string placeholder, Vec2 anchor,
                              Vec2 pos, Vec2 size, int characterLimit) {
  sb::Image* bg = AddImage(parent, std::move(name), Sprites::Get("button"), Color::White(), anchor, pos, size);
  Object* o = bg->GetObject();
  auto* f = o->Add<sb::InputField>();
  f->characterLimit = characterLimit;
  // Shared by both texts, so typed text appears at the size of the placeholder it replaces. A
  // height of 80 gives 36; the cap of 64 is reached at about 142.
  float fs = std::min(64.0f, size.y * 0.45f);
  Object* ph = Stretch(o, "Placeholder", 0);
  ph->Get<RectTransform>()->Stretch(32, 0, 32, 0);
  auto* pt = ph->Add<sb::Text>();
  pt->fontSize = fs;
  pt->style = FontStyle::Regular;
  pt->wrap = false;
  pt->color = Color(0.45f, 0.47f, 0.55f, 1);
  pt->SetText(std::move(placeholder));
  Object* tx = Stretch(o, "Text", 0);
  // Same insets as the placeholder, so both texts start at the same place.
  tx->Get<RectTransform>()->Stretch(32, 0, 32, 0);
  auto* tt = tx->Add<sb::Text>();
  tt->fontSize = fs;
  tt->wrap = false;
  tt->color = Color(0.12f, 0.13f, 0.2f, 1);
  f->textComponent = tt;
  f->placeholder = pt;
  // Comes last, once the limit and both text pointers are set.
  f->Refresh();
  return f;
}

sb::ScrollView* AddScrollView(Object* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Object* o = Node(parent, std::move(name), anchor, pos, size);
  auto* bg = o->Add<sb::Image>();
  bg->color = Color(1, 1, 1, 0);  // invisible, but takes drags between the rows
  o->Add<sb::Mask>()->showGraphic = false;
  auto* sv = o->Add<sb::ScrollView>();
  Object* content = o->GetEngine().Create("Content", o);
  auto* crt = content->Add<RectTransform>();
  // Anchored across the full width along the y = 0 edge. With a zero sizeDelta the height starts
  // at nothing and is left to the layout's fitContentHeight.
  crt->anchorMin = {0, 0};
  crt->anchorMax = {1, 0};
  crt->pivot = {0, 0};
  crt->sizeDelta = {0, 0};
  auto* layout = content->Add<sb::VerticalLayout>();
  layout->fitContentHeight = true;
  layout->controlChildWidth = true;
  layout->spacing = 16;
  // Rows belong under this content object, not under the view; callers reach it through the
  // returned view's content pointer.
  sv->content = crt;
  return sv;
}

sb::Joystick* AddJoystick(Object* parent, std::string name) {
  Object* o = Stretch(parent, std::move(name), 0);
  return o->Add<sb::Joystick>();
}

}  // namespace sb::UiBuild
