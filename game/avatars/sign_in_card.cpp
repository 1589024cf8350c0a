/*
 * Joins the sign-in card's widgets to the desktop sign-in kit. While enabled, the component is
 * registered as the kit's card, so presses go out as SignIn or Cancel and the kit answers through
 * OpenCard, CardBusy, CardFailed and CloseCard.
 */
#include "game/avatars/sign_in_card.h"

#include "engine/ui/ui.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void SignInCard::OnEnable() { TheDesktopLoginKit().SetCard(this); }
void SignInCard::OnDisable() { TheDesktopLoginKit().DropCard(this); }

void SignInCard::SignInButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  auto* field = accountField ? accountField->Get<InputField>() : nullptr;
  TheDesktopLoginKit().SignIn(field ? field->GetText() : std::string());
}

void SignInCard::SignInCrossButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  TheDesktopLoginKit().Cancel();
}

void SignInCard::OpenCard() {
  // Clears the message of the last try before the busy state is applied, because CardBusy writes
  // its own text when a request is still running.
  Status("");
  CardBusy(TheDesktopLoginKit().Busy());
  if (GameManager* gm = GameManager::Instance()) gm->PanelActive(cardGO.Get(), true);
  else if (cardGO) cardGO->SetActive(true);
}

void SignInCard::CardBusy(bool busy) {
  // Ending the busy state only frees the button; the text stays until a failure or the next
  // opening replaces it.
  if (auto* b = submitButton ? submitButton->Get<Button>() : nullptr) b->interactable = !busy;
  if (busy) Status("Signing in...");
}

void SignInCard::CardFailed(const std::string& why) { Status(why); }

void SignInCard::CloseCard() {
  if (GameManager* gm = GameManager::Instance()) gm->PanelActive(cardGO.Get(), false);
  else if (cardGO) cardGO->SetActive(false);
}

void SignInCard::Status(const std::string& text) {
  if (auto* t = statusText ? statusText->GetInChildren<Text>(true) : nullptr) t->SetText(text);
}

}  // namespace sb::game
