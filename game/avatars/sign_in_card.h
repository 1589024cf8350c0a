// The desktop sign-in card: what the desktop sign-in kit shows when the player signs in. An
// account name field, a sign-in button, a way out and a status line that says what is going on
// ("Signing in...") or what went wrong. The component lives on an always-active object (the
// card itself is a hidden panel) and registers with the desktop kit while enabled.
#pragma once

#include "engine/core/core.h"
#include "game/avatars/snap_kit.h"

namespace sb::game {

class SignInCard final : public ComponentOf<SignInCard>, public SignInCardView {
 public:
  ObjRef cardGO;        // the panel
  ObjRef accountField;  // the InputField's object
  ObjRef statusText;
  ObjRef submitButton;

  void OnEnable() override;
  void OnDisable() override;

  // The card's buttons.
  void SignInButton();
  void SignInCrossButton();

  void OpenCard() override;
  void CardBusy(bool busy) override;
  void CardFailed(const std::string& why) override;
  void CloseCard() override;

 private:
  void Status(const std::string& text);
};

}  // namespace sb::game
