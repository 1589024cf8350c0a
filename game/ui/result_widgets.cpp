/*
 * Writes values into the widgets of the result screens, skipping an object or component that is
 * absent. UnlockFillView builds on these helpers: Refresh reads the economy and hands the fill to
 * Show, which updates picture and percentage together.
 */
#include "game/ui/result_widgets.h"

#include "engine/ui/ui.h"

namespace sb::game {
namespace results {
void SetText(Object* o, std::string text) {
  if (o)
    if (auto* t = o->Get<Text>()) t->SetText(std::move(text));
}
std::string GetText(Object* o) {
  if (o)
    if (auto* t = o->Get<Text>()) return t->GetText();
  return {};
}
void SetColor(Object* o, Color c) {
  if (o)
    if (auto* g = o->Get<Graphic>()) g->color = c;
}
void SetSprite(Object* o, std::string_view spriteName) {
  if (o && !spriteName.empty())
    if (auto* img = o->Get<Image>()) {
      // The type is put back after the swap, so a filled image still fills whatever SetSprite does
      // to it.
      ImageType type = img->type;
      img->SetSprite(Sprites::Get(spriteName));
      img->type = type;
    }
}
void SetFill(Object* o, float amount) {
  if (o)
    if (auto* img = o->Get<Image>()) img->SetFill(amount);
}
void SetActive(Object* o, bool on) {
  if (o) o->SetActive(on);
}
void SetInteractable(Object* o, bool on) {
  if (o)
    if (auto* b = o->Get<Button>()) b->interactable = on;
}
}  // namespace results

void UnlockFillView::Refresh(Economy& economy) {
  results::SetSprite(fillImg.Get(), economy.GetNextGameToUnlockImage());
  results::SetSprite(grayscaleImg.Get(), economy.GetNextGameToUnlockGrayscaleImage());
  // An entry that is no game yet fills all the same, but says it is still coming.
  const UnlockGameData& next = economy.GetNextGameToUnlock();
  results::SetText(gameNameText.Get(), next.ComingSoon() ? next.gameName + " (coming soon)" : next.gameName);
  float f = economy.GetProfile().GetLastFillGames();
  Show(f);
  results::SetText(unlockRVButtonTxt.Get(), rule.Caption(f));
}

void UnlockFillView::Show(float fill) {
  // Kept unclamped, while the percentage is held to 0 to 100: a fill of 1.2 reads 100% but stays
  // 1.2 here.
  shown = fill;
  results::SetFill(fillImg.Get(), fill);
  results::SetText(fillPercentTxt.Get(), FillPercent(fill));
}

}  // namespace sb::game
