// The game scene's avatar pieces: the avatar holder, the loader with the sign-in handler and the
// desktop sign-in card, the menu's sign-in button and the incentive popup's, the notice line,
// the loading panel's line, the welcome panel and the welcome scene's template.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class GameManager;

// The avatar holder (the director's BitmojiGO): hidden, so its model is a source to copy from and
// is never drawn itself. Built before the panels, which hand it to the shop and the show.
Object* BuildBitmojiHolder(Engine& e);

// Everything else, once the main menu, the incentive popup and the loading panel exist.
void BuildAvatarPanels(Engine& e, Object* canvas, GameManager& gm, Object* stockAvatar);

}  // namespace sb::game
