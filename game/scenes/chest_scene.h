// The chest panel as scene data: a hidden full-screen panel traced "chestPanel" with the coin
// balance badge, the title, the key, three chests and the two buttons.
//
// Each chest ("ChestButton") is a button whose image is the chest picture; it carries the chest
// script, a coin fly-in to the balance badge and a wiggle while closed. Its rewards are three
// hidden prizes above it: a 50-coin pile, a 100-coin pile and a hat (shown only; it pays
// nothing). The get-key advert button is "GetKeyRVButton", leaving is "ChestPanelNoThanks".
#pragma once

#include "engine/core/core.h"

namespace sb::game {

// Builds the panel under `canvas` and returns it. `coinsText` (optional) receives the balance
// text, for the director's list of coin texts.
Object* BuildChestPanel(Engine& e, Object* canvas, ObjRef* coinsText = nullptr);

}  // namespace sb::game
