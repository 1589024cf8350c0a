// Shared between the UI's own files: the focused field, the UI clock and rect helpers.
#pragma once

#include "engine/ui/ui.h"

namespace sb {

InputField* UiFocusedField();
void UiSetFocusedField(InputField* field);
float UiClock();  // unscaled seconds since the UI was installed
bool UiGroupsInteractable(const Object* o);
// This rect placed in a given parent rect (what LocalRect does with the parent looked up).
UiRect UiRectIn(const RectTransform& rt, const UiRect& parent);
// This rect's space -> its parent's space (own position, rotation, scale and, when asked, the
// feedback scale).
Affine2 UiLocalMatrix(const RectTransform& rt, const UiRect& r, bool feedback = true);

}  // namespace sb
