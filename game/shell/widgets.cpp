#include "game/shell/widgets.h"

namespace sb::game::widgets {
namespace {
// Stand-in widget until the UI layer is linked: keeps the text and traces it.
class Label final : public ComponentOf<Label> {
 public:
  std::string text;
  bool interactable = true;
};
Label* L(Object* o) { return o ? o->GetOrAdd<Label>() : nullptr; }
}  // namespace

void SetText(Object* o, std::string_view text) {
  Label* l = L(o);
  if (!l || l->text == text) return;
  l->text = std::string(text);
  if (!o->TraceName().empty()) TraceEvent("text").Str("obj", o->TraceName()).Str("text", text).Emit();
}
std::string GetText(Object* o) { return o ? (o->Get<Label>() ? o->Get<Label>()->text : "") : ""; }
void SetTextColor(Object*, Color) {}
std::string GetFieldText(Object* o) { return GetText(o); }
void SetFieldText(Object* o, std::string_view text) { SetText(o, text); }
void SetInteractable(Object* o, bool on) { if (Label* l = L(o)) l->interactable = on; }
bool IsInteractable(Object* o) { return o && (!o->Get<Label>() || o->Get<Label>()->interactable); }
void SetSprite(Object*, std::string_view) {}
void SetImageColor(Object*, Color) {}

}  // namespace sb::game::widgets
