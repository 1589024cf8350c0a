// The main menu's parts beyond its balances and buttons, as scene data: the league bar with its
// badges, the arena-theme road, the start-bigger and rewarded-coins buttons, the Snap button, the
// coming-soon notice, and the cards the menu opens (the league panel, the league games panel,
// the promotion, demotion and new-arena popups). Every card is a hidden root-level child of the
// UI canvas, traced by its field name, so it draws over the menu and the first-time hint.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace sb::game {

class GameManager;
class StartPanelController;

namespace menu {

// The league bar across the menu (its button opens the league panel).
void LeagueBar(Object* menu, StartPanelController& spc, GameManager& gm, float y);
// The arena-theme road (just above the name field): the current theme, one mark a win needed, the next theme.
void ThemeRoad(Object* menu, StartPanelController& spc, GameManager& gm, Vec2 anchor, Vec2 pos);
// The start-bigger button: child 1 the advert look, child 3 the coin look.
Object* StartBiggerButton(Object* menu, StartPanelController& spc, Vec2 anchor, Vec2 pos);
// The rewarded-coins button and the Snap button, which share a place on the menu.
void CoinsAndSnapButtons(Object* menu, StartPanelController& spc, Vec2 anchor, Vec2 pos);
// A short notice template ("Coming soon!" unless told otherwise) that fades in the middle.
Object* NoticeTemplate(Engine& e, const std::string& name, const std::string& text, Vec2 pos);

// The cards, built after the first-time hint so they draw over it.
void LeaguePanel(Object* canvas, StartPanelController& spc, GameManager& gm);
void LeaguePopups(Object* canvas, StartPanelController& spc);
void ThemeUnlockedPopup(Object* canvas, StartPanelController& spc);
void LeagueGamesPanel(Object* canvas, StartPanelController& spc, GameManager& gm);

}  // namespace menu
}  // namespace sb::game
