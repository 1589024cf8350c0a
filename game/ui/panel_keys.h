// PanelKeys: what the back key (Esc, a phone's back), a controller's B, A and Start do on every
// screen. Keys press the screen's own buttons, so a key does exactly what the tap does:
//   back   the close or back button of the topmost panel that has one; with none, on the main
//          menu it opens the quit card
//   A      the screen's main button (PLAY, CONTINUE, RETRY, CLAIM, ...), never while a text
//          field is being typed into (Space and Enter belong to the field then)
//   Start  the pause button during a round, and Resume on the pause panel
// A button's keys follow from the operation its object is named after (every close button of a
// panel, "...CrossButton", "ClosePanel", "BackButton", gets back for free); a ButtonKeys
// component on the button says it outright. The button pressed is the topmost one a tap would
// reach, so a button under a card is never pressed from under it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/core.h"

namespace sb {
class Button;
}

namespace sb::game {

enum KeyRole : uint8_t { kNoKey = 0, kBackKey = 1, kConfirmKey = 2, kPauseKey = 4 };

// Names a button's keys outright (a bit set of KeyRole), in place of its name's.
class ButtonKeys final : public ComponentOf<ButtonKeys> {
 public:
  uint8_t roles = kNoKey;
};

// The keys of a button: its ButtonKeys, or what its object's name says.
uint8_t KeyRolesOf(const Button& b);
uint8_t KeyRolesOfName(std::string_view objectName);

class PanelKeys final : public ComponentOf<PanelKeys> {
 public:
  ObjRef mainMenu;   // back with nothing to close asks to quit while this shows
  ObjRef quitPanel;  // the quit card

  // The key presses themselves (Update reads the input; tests and the window arrive here).
  bool Back();
  bool Confirm();
  bool Pause();

  void Update() override;

 private:
  bool typing_ = false;  // a text field had the keys last frame
};

// Presses the topmost button with `role` that a tap would reach. False when there is none.
bool PressTopmost(KeyRole role);

}  // namespace sb::game
