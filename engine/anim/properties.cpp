// Property setters for colour, alpha and fill, registered at start-up by the layers that own
// images, texts and renderers. Without a setter the value goes nowhere and the caller is told.
#include "engine/anim/anim.h"

namespace sb {

namespace {
// Kept in the engine's module state: setters (which may hold on to the registering layer's
// state) never outlive their engine or reach another one.
struct Handlers {
  AnimProperties::ColorSetter color;
  AnimProperties::FloatSetter alpha;
  AnimProperties::FloatSetter fill;
};
const Handlers* Of(const Object* obj) { return obj ? obj->GetEngine().FindModuleState<Handlers>() : nullptr; }
}  // namespace

void AnimProperties::SetColorHandler(Engine& e, ColorSetter fn) { e.ModuleState<Handlers>().color = std::move(fn); }
void AnimProperties::SetAlphaHandler(Engine& e, FloatSetter fn) { e.ModuleState<Handlers>().alpha = std::move(fn); }
void AnimProperties::SetFillHandler(Engine& e, FloatSetter fn) { e.ModuleState<Handlers>().fill = std::move(fn); }

bool AnimProperties::ApplyColor(Object* obj, Color c) {
  const Handlers* h = Of(obj);
  return h && h->color && h->color(obj, c);
}
bool AnimProperties::ApplyAlpha(Object* obj, float a) {
  const Handlers* h = Of(obj);
  return h && h->alpha && h->alpha(obj, a);
}
bool AnimProperties::ApplyFill(Object* obj, float f) {
  const Handlers* h = Of(obj);
  return h && h->fill && h->fill(obj, f);
}

}  // namespace sb
