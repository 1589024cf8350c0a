// Interactive widgets: buttons (click, looks), the text field (editing rules), the scroll view
// (drag, wheel, inertia, clamping) and the dynamic joystick.
#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"
#include "engine/ui/utf8.h"

namespace sb {

namespace {
// Walks from the object itself up to the root, and one group that fails the test is enough to
// refuse. Objects without a group are passed over, so a null object or a chain with no groups is
// allowed.
bool GroupsAllow(const Object* o, bool (*test)(const CanvasGroup&)) {
  for (; o; o = o->Parent())
    if (const CanvasGroup* g = o->Get<CanvasGroup>())
      if (!test(*g)) return false;
  return true;
}
}  // namespace

bool UiGroupsInteractable(const Object* o) {
  return GroupsAllow(o, [](const CanvasGroup& g) { return g.interactable; });
}

// ---- button ------------------------------------------------------------------------------------

bool Button::CanClick() const {
  return ActiveAndEnabled() && !IsDestroying() && interactable && UiGroupsInteractable(GetObject());
}

namespace {
// Told of every click on one engine's buttons (kept in that engine's module state).
struct ClickObserver {
  std::function<void(Button&)> fn;
};
}  // namespace

void Ui::SetClickObserver(Engine& engine, std::function<void(Button&)> observer) {
  engine.ModuleState<ClickObserver>().fn = std::move(observer);
}

// Does nothing and returns false when the button cannot be clicked. The check is made once, so the
// listeners still run if the observer disables the button.
bool Button::Click() {
  if (!CanClick()) return false;
  punch_ = 1;
  if (const ClickObserver* o = Obj().GetEngine().FindModuleState<ClickObserver>(); o && o->fn) {
    auto observer = o->fn;  // copy: the observer may set another
    observer(*this);
  }
  // Copy: a handler may add or clear listeners.
  auto handlers = onClick;
  for (auto& fn : handlers)
    if (fn) fn();
  return true;
}

void Button::UpdateLook(float dt) {
  Graphic* g = targetGraphic ? targetGraphic.Get() : Get<Graphic>();
  bool can = CanClick();
  // Disabled wins over held: a button that is switched off under the finger shows its disabled
  // tint at once.
  if (g) g->stateTint = !can ? disabledTint : held_ ? pressedTint : normalTint;
  RectTransform* rt = Get<RectTransform>();
  if (!rt) return;
  // A quick squash while held, and a short springy overshoot after a click.
  punch_ = std::max(0.0f, punch_ - dt / 0.28f);
  float rest = hovered_ && can ? hoverScale : 1.0f;
  // As punch_ falls from 1 to 0 the sine rises from 0 to 1 and back. With punchScale 1.1 and
  // punch_ at 0.5, the target is rest + 0.1. The (punch_ > 0) factor makes the term exactly zero
  // at the end, where a float sine of pi is not.
  float want = held_ && can ? pressedScale : rest + (punchScale - 1) * std::sin(kPi * (1 - punch_)) * (punch_ > 0);
  // Closes half the gap in a 1/60 s frame. The cap keeps a frame longer than 1/30 s from
  // overshooting the target.
  float k = std::min(1.0f, dt * 30);
  rt->feedbackScale += (want - rt->feedbackScale) * k;
  if (std::fabs(rt->feedbackScale - want) < 1e-4f && !held_ && punch_ == 0) rt->feedbackScale = want;
}

// ---- input field -------------------------------------------------------------------------------

std::string InputField::Clean(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = utf8::Next(text, i);
    // Newlines and tabs go too, so the text stays on one line, as do the marks that switch text
    // direction. U+FFFD is what the decoder returns for broken bytes, so malformed input vanishes
    // here.
    bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 ||
                   cp == 0x2029 || cp == 0xFFFD || (cp >= 0x202A && cp <= 0x202E) ||
                   (cp >= 0x2066 && cp <= 0x2069);
    if (!control) utf8::Append(out, cp);
  }
  return out;
}

size_t InputField::Length() const { return utf8::Length(text_); }

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) t->SetText(text_);
  if (Text* p = placeholder.Get()) {
    // When both are on one object, hiding the placeholder would hide the typed text with it.
    if (p->GetObject() != (textComponent ? textComponent->GetObject() : nullptr))
      p->Obj().SetActive(text_.empty());
  }
}

// The limit counts code points and keeps what fits: with a limit of 5 and 3 already present,
// typing "abcd" inserts "ab". Nothing is reported when no character gets in.
void InputField::Insert(std::string_view typed) {
  std::string clean = Clean(typed);
  if (clean.empty()) return;
  size_t len = Length();
  std::string add;
  for (size_t i = 0; i < clean.size();) {
    if (characterLimit > 0 && len >= size_t(characterLimit)) break;
    size_t s = i;
    utf8::Next(clean, i);
    add.append(clean, s, i - s);
    ++len;
  }
  if (add.empty()) return;
  // caret_ counts code points while the string is indexed in bytes, so every edit converts first.
  // Using caret_ directly would split multi-byte characters.
  size_t at = utf8::ByteOffset(text_, caret_);
  text_.insert(at, add);
  caret_ += utf8::Length(add);
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::Backspace() {
  if (caret_ == 0) return;
  size_t a = utf8::ByteOffset(text_, caret_ - 1), b = utf8::ByteOffset(text_, caret_);
  text_.erase(a, b - a);
  --caret_;
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::DeleteForward() {
  if (caret_ >= Length()) return;
  size_t a = utf8::ByteOffset(text_, caret_), b = utf8::ByteOffset(text_, caret_ + 1);
  text_.erase(a, b - a);
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::MoveCaret(int by) {
  // Signed, so that a step left from 0 gives -1 and clamps to 0 instead of wrapping to a huge
  // index.
  long c = long(caret_) + by;
  caret_ = size_t(std::clamp(c, 0L, long(Length())));
}
void InputField::CaretToStart() { caret_ = 0; }
void InputField::CaretToEnd() { caret_ = Length(); }

void InputField::SetText(std::string_view text) {
  std::string clean = Clean(text);
  if (characterLimit > 0 && utf8::Length(clean) > size_t(characterLimit))
    clean.resize(utf8::ByteOffset(clean, size_t(characterLimit)));
  bool changed = clean != text_;
  text_ = std::move(clean);
  // A shorter text pulls the caret back to its end; otherwise the caret keeps its index.
  caret_ = std::min(caret_, Length());
  Refresh();
  if (changed && onValueChanged) onValueChanged(text_);
}

void InputField::Focus() {
  if (focused_.value) return;
  // Must come before this field takes over: the other field's Unfocus clears the shared focus and
  // turns text input off, both of which are set again below.
  if (InputField* other = UiFocusedField(); other && other != this) other->Unfocus();
  focused_.value = true;
  caret_ = Length();
  focusTime_ = UiClock();
  UiSetFocusedField(this);
  Input::SetWantsTextInput(true);
}

void InputField::Unfocus() {
  if (!focused_.value) return;
  // Cleared before the callback, so a handler that disables or unfocuses this field does not end
  // the edit twice.
  focused_.value = false;
  if (UiFocusedField() == this) {
    UiSetFocusedField(nullptr);
    Input::SetWantsTextInput(false);
  }
  if (onEndEdit) onEndEdit(text_);
}

void InputField::OnDisable() { Unfocus(); }

void InputField::ApplyEvents() {
  for (const TextEditEvent& e : Input::TextEvents()) {
    if (!focused_.value) break;  // Enter or Esc ended the edit
    if (e.isText) {
      Insert(e.text);
      continue;
    }
    switch (e.key) {
      case Key::Backspace: Backspace(); break;
      case Key::Delete: DeleteForward(); break;
      case Key::Left: MoveCaret(-1); break;
      case Key::Right: MoveCaret(1); break;
      case Key::Home: CaretToStart(); break;
      case Key::End: CaretToEnd(); break;
      case Key::Enter: Unfocus(); break;
      case Key::Escape:
        Input::ConsumeBack();  // leaving the field is not also a "back"
        Unfocus();
        break;
      default: break;
    }
    focusTime_ = UiClock() - 0.0f;  // keep the caret lit while typing
  }
}

void InputField::DrawCaret(UiDrawContext ctx) const {
  if (!focused_.value || !ActiveAndEnabled()) return;
  // Lit for the first half of each 1.06 s cycle: hidden 0.8 s after focusTime_, shown again at 1.2
  // s.
  if (std::fmod(std::max(0.0f, ctx.time - focusTime_), 1.06f) > 0.53f) return;
  Text* t = textComponent.Get();
  if (!t || !t->ActiveAndEnabled()) return;
  RectTransform* rt = t->Get<RectTransform>();
  if (!rt) return;
  float lh = 0;
  Vec2 p = t->CaretPosition(utf8::ByteOffset(text_, caret_), &lh);
  // The caret position is in the text's own space, not the field's. The context is a copy, so the
  // caller's transform is untouched.
  ctx.toWindow = rt->ToWindow();
  Color c = caretColor;
  c.a *= ctx.alpha;
  ctx.Quad({p.x + 1, p.y, caretWidth, lh}, {0, 0}, {1, 1}, c, 0);
}

// ---- scroll view -------------------------------------------------------------------------------

Vec2 ScrollView::MaxOffset() const {
  RectTransform* self = Get<RectTransform>();
  RectTransform* c = content.Get();
  if (!self || !c) return {};
  Vec2 view = self->Size(), size = c->Size();
  // Content smaller than the view gives 0, never a negative range: 500 high in a view of 300 can
  // scroll 200.
  return {horizontal ? std::max(0.0f, size.x - view.x) : 0.0f, vertical ? std::max(0.0f, size.y - view.y) : 0.0f};
}

void ScrollView::SetOffset(Vec2 o) {
  Vec2 mx = MaxOffset();
  offset_ = {Clamp(o.x, 0, mx.x), Clamp(o.y, 0, mx.y)};
  // A growing offset moves the content left and up, hence the minus signs.
  if (RectTransform* c = content.Get()) c->anchoredPosition = {-offset_.x, -offset_.y};
}

float ScrollView::VerticalNormalized() const {
  float m = MaxOffset().y;
  return m > 0 ? offset_.y / m : 0;
}
void ScrollView::SetVerticalNormalized(float t) { SetOffset({offset_.x, Clamp01(t) * MaxOffset().y}); }

void ScrollView::ScrollBy(Vec2 d) {
  // A wheel step or scripted scroll cancels any glide still running.
  velocity_ = {};
  SetOffset(offset_ + d);
}

void ScrollView::Drag(Vec2 windowDelta) {
  RectTransform* self = Get<RectTransform>();
  float s = self ? self->ToWindow().UniformScale() : 1;
  if (s <= 0) return;
  // Window pixels to local units: at scale 2, a 20 pixel drag moves the content 10 units.
  Vec2 d = windowDelta / s;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // Summed because several drags may arrive before the next Tick, which turns the total into a
  // velocity.
  lastDrag_ += d;
  SetOffset(offset_ - d);
}

// Leaves velocity_ alone, so the next Tick can glide on with the speed last measured.
void ScrollView::EndDrag(float) { dragging_ = false; }

void ScrollView::Tick(float dt) {
  if (dragging_) {
    // A finger resting for a frame gives zero here, so lifting it after a pause starts no glide.
    if (dt > 0) velocity_ = Vec2{-lastDrag_.x, -lastDrag_.y} / dt;
  } else if (inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
    Vec2 before = offset_;
    SetOffset(offset_ + velocity_ * dt);
    // Stop on an edge instead of pressing into it.
    if (offset_.x == before.x) velocity_.x = 0;
    if (offset_.y == before.y) velocity_.y = 0;
    // Raising to dt makes the slowdown independent of frame rate: at a rate of 0.5, 800 units per
    // second becomes 400 after one second however it is sliced.
    velocity_ *= std::pow(decelerationRate, dt);
    // The decay alone would only creep towards zero.
    if (velocity_.Length() < 5) velocity_ = {};
  } else {
    velocity_ = {};
  }
  lastDrag_ = {};
  SetOffset(offset_);  // content may have changed size
}

// ---- joystick ----------------------------------------------------------------------------------

namespace {
float PixelsPerUnit(const Joystick& j) {
  RectTransform* rt = j.Get<RectTransform>();
  return rt ? rt->ToWindow().UniformScale() : 1;
}
}  // namespace

bool Joystick::TryGrab(int pointerId, Vec2 px) {
  // A negative id means free. One pointer holds the stick at a time, and a second finger is
  // refused until Release.
  if (pointerId_ >= 0 || !ActiveAndEnabled()) return false;
  RectTransform* rt = Get<RectTransform>();
  if (rt && !rt->ContainsWindowPoint(px)) return false;
  pointerId_ = pointerId;
  center_ = handle_ = px;
  value_ = {};
  return true;
}

void Joystick::Follow(Vec2 px) {
  if (pointerId_ < 0) return;
  float r = radius * PixelsPerUnit(*this);
  Vec2 off = px - center_;
  float len = off.Length();
  // The handle stops at the rim while the finger may go further: with r 100 and an offset of (150,
  // 200), it sits at (60, 80) from the centre.
  handle_ = (len > r && len > 0) ? center_ + off * (r / len) : px;
  // Window y grows downwards, so it is negated to make up positive.
  value_ = StickFromOffset({off.x, -off.y}, r);
}

void Joystick::Release() {
  pointerId_ = -1;
  value_ = {};
}

float Joystick::Horizontal() const {
  // A held touch wins over the virtual stick, even when it is centred.
  if (pointerId_ >= 0) return value_.x;
  return Input::VirtualStickActive() ? Input::VirtualStick().x : 0.0f;
}

float Joystick::Vertical() const {
  if (pointerId_ >= 0) return value_.y;
  return Input::VirtualStickActive() ? Input::VirtualStick().y : 0.0f;
}

bool Joystick::Visible() const {
  if (!ActiveAndEnabled()) return false;
  return pointerId_ >= 0 || (showForVirtual && Input::VirtualStickActive());
}

void Joystick::Draw(const UiDrawContext& ctx) {
  if (!Visible()) return;
  float s = ctx.pixelScale;
  Vec2 c, h;
  if (pointerId_ >= 0) {
    c = center_;
    h = handle_;
  } else {
    const UiRect& r = ctx.rect;
    // Nobody is touching it, so the base rests at a fraction of the rect: (0.5, 0.5) is its
    // middle.
    c = ctx.toWindow.Apply({r.x + r.w * restPoint.x, r.y + r.h * restPoint.y});
    Vec2 v = Input::VirtualStick();
    h = c + Vec2{v.x, -v.y} * (radius * s);
  }
  const Sprite& base = baseSprite.texture ? baseSprite : Sprites::Get("ring");
  const Sprite& knob = handleSprite.texture ? handleSprite : Sprites::Get("circle");
  float bs = baseSize * s * 0.5f, hs = handleSize * s * 0.5f;
  Color bc = baseColor * color, hc = handleColor * color;
  bc.a *= ctx.alpha;
  hc.a *= ctx.alpha;
  // The points are already in window pixels, so they skip the context's transform. The base goes
  // first to leave the knob on top.
  ctx.list->AddQuad({c.x - bs, c.y - bs}, {c.x + bs, c.y + bs}, base.uvMin, base.uvMax, bc, base.texture.id);
  ctx.list->AddQuad({h.x - hs, h.y - hs}, {h.x + hs, h.y + hs}, knob.uvMin, knob.uvMax, hc, knob.texture.id);
}

}  // namespace sb
