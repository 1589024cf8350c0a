/*
 * Reads and changes text, colour, sprite and interactability through whichever widget component an
 * object carries. The text functions probe in a fixed order, Text, then InputField, then
 * WorldText, and stop at the first one found; no state is kept between calls.
 */
#include "game/shell/widgets.h"

#include "engine/ui/ui.h"

namespace sb::game::widgets {

void SetText(Object* o, std::string_view text) {
  if (!o) return;
  if (auto* t = o->Get<Text>()) {
    if (t->GetText() != text) t->SetText(std::string(text));
  } else if (auto* f = o->Get<InputField>()) {
    f->SetText(text);
  } else if (auto* w = o->Get<WorldText>()) {
    // Returning on equal text keeps repeated calls with the same value from emitting trace lines;
    // this is the branch that traces here.
    if (w->text == text) return;
    w->text = std::string(text);
    if (!o->TraceName().empty()) TraceEvent("text").Str("obj", o->TraceName()).Str("text", text).Emit();
  }
}

std::string GetText(Object* o) {
  if (!o) return "";
  if (auto* t = o->Get<Text>()) return t->GetText();
  if (auto* f = o->Get<InputField>()) return f->GetText();
  if (auto* w = o->Get<WorldText>()) return w->text;
  return "";
}

void SetTextColor(Object* o, Color c) {
  if (!o) return;
  if (auto* t = o->Get<Text>()) t->color = c;
  else if (auto* w = o->Get<WorldText>()) w->style.color = c;
}

std::string GetFieldText(Object* o) {
  if (!o) return "";
  if (auto* f = o->Get<InputField>()) return f->GetText();
  // Without an InputField the read falls back to GetText, so a Text or WorldText object still
  // yields its content.
  return GetText(o);
}

void SetFieldText(Object* o, std::string_view text) { SetText(o, text); }

void SetInteractable(Object* o, bool on) {
  if (!o) return;
  if (auto* b = o->Get<Button>()) b->interactable = on;
  if (auto* f = o->Get<InputField>()) f->interactable = on;
}

// Asks the Button alone: an object without one counts as interactable, while a null object does
// not.
bool IsInteractable(Object* o) {
  if (!o) return false;
  if (auto* b = o->Get<Button>()) return b->interactable;
  return true;
}

void SetSprite(Object* o, std::string_view spriteName) {
  if (auto* img = o ? o->Get<Image>() : nullptr) img->SetSprite(Sprites::Get(spriteName));
}

void SetImageColor(Object* o, Color c) {
  if (auto* img = o ? o->Get<Image>() : nullptr) img->color = c;
}

}  // namespace sb::game::widgets
