// The few widget operations the shell's components need, in one place: set a text, read a
// typed name, make a button (non-)interactable, tint an image. They work on whatever widget the
// scene put on the object and do nothing on an object that has none (or on none at all), so
// the director never crashes on a scene that lacks a widget.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/core.h"

namespace sb::game::widgets {

// A text widget's text; a traced object writes a `text` trace line when it changes.
void SetText(Object* o, std::string_view text);
std::string GetText(Object* o);
void SetTextColor(Object* o, Color c);
// The text typed into an input field (empty when the object has none).
std::string GetFieldText(Object* o);
void SetFieldText(Object* o, std::string_view text);
void SetInteractable(Object* o, bool on);
bool IsInteractable(Object* o);
// The image's sprite by name (from the built-in sprite set) and colour.
void SetSprite(Object* o, std::string_view spriteName);
void SetImageColor(Object* o, Color c);

}  // namespace sb::game::widgets
