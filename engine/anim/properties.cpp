// Property setters for colour, alpha and fill, registered at start-up by the layers that own
// images, texts and renderers. Without a setter the value goes nowhere and the caller is told.
#include "engine/anim/anim.h"

namespace sb {

namespace {
struct Handlers {
  AnimProperties::ColorSetter color;
  AnimProperties::FloatSetter alpha;
  AnimProperties::FloatSetter fill;
};
Handlers& H() {
  static Handlers h;
  return h;
}
}  // namespace

void AnimProperties::SetColorHandler(ColorSetter fn) { H().color = std::move(fn); }
void AnimProperties::SetAlphaHandler(FloatSetter fn) { H().alpha = std::move(fn); }
void AnimProperties::SetFillHandler(FloatSetter fn) { H().fill = std::move(fn); }
void AnimProperties::ClearHandlers() { H() = {}; }

bool AnimProperties::ApplyColor(Object* obj, Color c) { return obj && H().color && H().color(obj, c); }
bool AnimProperties::ApplyAlpha(Object* obj, float a) { return obj && H().alpha && H().alpha(obj, a); }
bool AnimProperties::ApplyFill(Object* obj, float f) { return obj && H().fill && H().fill(obj, f); }

}  // namespace sb
