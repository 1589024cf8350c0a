#include "game/ui/panel_keys.h"

#include <array>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace sb::game {
namespace {

struct NamedKeys {
  std::string_view name;
  uint8_t roles;
};

// Buttons are named after the operation they call; these are the ones keys press.
constexpr std::array kNamedKeys = {
    NamedKeys{"TapToPlayButton", kConfirmKey},
    NamedKeys{"ContinueButton", kConfirmKey},
    NamedKeys{"RetryButton", kConfirmKey},
    NamedKeys{"ClaimButton", kConfirmKey},
    NamedKeys{"OpenButton", kConfirmKey},
    NamedKeys{"BitmojiLoadedPanelContinueButton", kConfirmKey},
    NamedKeys{"InternetRetryButton", kConfirmKey},
    NamedKeys{"QuitYesButton", kConfirmKey},
    NamedKeys{"QuitNoButton", kBackKey},
    NamedKeys{"ClosePanel", kBackKey},
    NamedKeys{"BackButton", kBackKey},
    NamedKeys{"AdvertCloseButton", kBackKey},
    // The power-up popup's one button closes it.
    NamedKeys{"UnlockPopupCrossButton", uint8_t(kBackKey | kConfirmKey)},
    NamedKeys{"PauseButton", uint8_t(kBackKey | kPauseKey)},
    NamedKeys{"ResumeButton", uint8_t(kBackKey | kConfirmKey | kPauseKey)},
};

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

uint8_t KeyRolesOfName(std::string_view name) {
  for (const NamedKeys& k : kNamedKeys)
    if (k.name == name) return k.roles;
  // Every close button of a panel: "CrossButton", "RateUsCrossButton", ...
  if (EndsWith(name, "CrossButton")) return kBackKey;
  return kNoKey;
}

uint8_t KeyRolesOf(const Button& b) {
  if (const ButtonKeys* k = b.Get<ButtonKeys>(); k && k->Enabled()) return k->roles;
  return KeyRolesOfName(b.Obj().Name());
}

bool PressTopmost(KeyRole role) {
  Button* b = Ui::TopmostButton([role](const Button& candidate) { return (KeyRolesOf(candidate) & role) != 0; });
  return b && b->Click();
}

bool PanelKeys::Back() {
  if (PressTopmost(kBackKey)) return true;
  // Nothing to close: on the main menu the back key asks whether to leave the game.
  if (mainMenu && mainMenu->ActiveInHierarchy() && quitPanel && !quitPanel->ActiveSelf()) {
    quitPanel->SetActive(true);
    return true;
  }
  return false;
}

bool PanelKeys::Confirm() { return PressTopmost(kConfirmKey); }

bool PanelKeys::Pause() { return PressTopmost(kPauseKey); }

void PanelKeys::Update() {
  // Enter ends the edit of a field in the frame it is pressed: the field had the keys last frame.
  bool typing = typing_ || Ui::FocusedField() != nullptr;
  typing_ = Ui::FocusedField() != nullptr;
  if (Input::BackPressed()) Back();
  if (Input::PausePressed()) Pause();
  if (Input::ConfirmPressed() && !typing) Confirm();
}

}  // namespace sb::game
