// The shop panel as scene data: a title and coin badge, the showcase (the film of an off-screen
// stage where the player's figure dances the highlighted dance on a turning stand, a rotating
// light behind it and a burst on every change), one tile per shop item with its name, price tag,
// caption and tick, the rewarded-coins button and the close button.
// Button names: "ItemButtonClick<id>" per item, "GetCoinsShopRV", "ShopCrossButton" (the back key
// presses it).
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class ShopController;

struct ShopPanel {
  Object* panel = nullptr;  // "shopPanel", hidden
  Object* stage = nullptr;  // the filmed showcase, shown only with the panel
  ShopController* controller = nullptr;
};

// `stockAvatar` is the figure the showcase starts with (a stock avatar template; null builds a
// shaped one). The panel's coin text joins the director's coin texts.
ShopPanel BuildShopPanel(Engine& e, Object* canvas, GameManager& gm, Object* stockAvatar);

}  // namespace sb::game
