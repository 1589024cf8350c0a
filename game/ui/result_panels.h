// Builds the result screens into the game scene's canvas: the three level-complete panels, the
// level-failed panel, the game-unlocked popup, the round-selection wheel and the second-round
// matchmaking panel. Each panel is a hidden full-screen child of `canvas`, traced by the game
// director's field name; every button's object is named after the operation it calls. The
// caller stores the panels in the director's fields.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/economy.h"

namespace sb::game {

class LCPanelController;
class LFPanelController;
class GameSelectionPanelController;
class GameUnlockedPopupController;

struct ResultPanels {
  Object* levelCompletePanel = nullptr;
  Object* levelCompletePanelRoundTwo = nullptr;
  Object* levelCompletePanelCircleOfImmunity = nullptr;
  Object* levelFailedPanel = nullptr;
  Object* roundSelectionPanel = nullptr;
  Object* gameUnlockedPopup = nullptr;
  // The balance badges' texts on the level-complete panels, for the director's coin and points
  // text lists (the coin fly-ins land on these badges).
  std::vector<Object*> coinsTexts, pointsTexts;
};

struct ResultPanelsConfig {
  std::vector<UnlockGameData> games = DefaultUnlockGames();
  // The mini-games that are built (have a director): only they are selectable on the wheel.
  std::vector<GameType> builtGames = {GameType::punchall};
  // The game the wheel settles on for the run (none: its own pick); see GameSelectionPanelController.
  GameType roundTwo = GameType::none;
  std::vector<std::string> botNames;  // the shared bot names (a short stand-in list when empty)
  std::function<void()> retry;        // the level-failed panel's retry (the director's RetryButton)
};

ResultPanels BuildResultPanels(Engine& e, Object* canvas, const ResultPanelsConfig& config);

// A card's opening: it drops in with a pop, on real time so a paused game still shows it.
void Opening(Object* card);

// A game-unlocked popup (hidden, full-screen under `parent`, traced by `traceName`).
Object* BuildGameUnlockedPopup(Object* parent, const std::string& traceName);

// The second-round matchmaking panel (traced "matchmakingPanelRoundTwo"), with its countdown
// text returned in `countdownText` for the director.
Object* BuildMatchmakingRoundTwo(Engine& e, Object* canvas, ObjRef* countdownText);

}  // namespace sb::game
