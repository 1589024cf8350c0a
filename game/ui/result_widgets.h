// Small widget helpers shared by the result screens: set a text or a sprite on an object that
// may be gone, and the unlock fill view that both result panels carry.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "game/shell/economy.h"
#include "game/ui/result_rules.h"

namespace sb::game {

namespace results {
// Sets the Text of `o` (nothing when `o` or its text is missing).
void SetText(Object* o, std::string text);
std::string GetText(Object* o);
void SetColor(Object* o, Color c);
void SetSprite(Object* o, std::string_view spriteName);
void SetFill(Object* o, float amount);
void SetActive(Object* o, bool on);
void SetInteractable(Object* o, bool on);
}  // namespace results

// The game unlock fill of a result panel: the next game's colour picture filling over its grey
// twin, its name, the percentage and the advert button's caption.
struct UnlockFillView {
  ObjRef fillImg, grayscaleImg, fillPercentTxt, gameNameText, unlockRVButtonTxt;
  ExtraFillRule rule = kLevelCompleteExtraFill;
  float shown = 0;  // the fill on screen

  // Shows the stored fill and the next game (the final entry once all are unlocked).
  void Refresh(Economy& economy);
  // Shows `fill` (picture and percentage) without touching the store.
  void Show(float fill);
};

}  // namespace sb::game
