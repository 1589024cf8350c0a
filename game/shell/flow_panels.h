// Which panels and match objects each step of a match shows and hides, as one reviewable table.
//
// The game director owns a UI root per panel (and the joysticks, arena parent and elimination
// show root); every step of its flow shows some and hides others, in a fixed order that the trace
// records. FlowPanels(step) lists those switches in order; the director applies each one with
// PanelActive, so the panel rules can be checked without building a scene. PanelName gives the
// director's field name, which is also the panel's trace name.
#pragma once

#include <span>
#include <string_view>

namespace sb::game {

enum class PanelId {
  startPanel, tutorialPanel, matchmakingPanel, matchmakingPanelRoundTwo, roundSelectionPanel, rateUsPanel,
  inGamePanel, inGamePanelRoundTwo, levelCompletePanel, levelCompletePanelRoundTwo,
  levelCompletePanelCircleOfImmunity, chestPanel, rewardPanel, levelFailedPanel, internetPanel, loadingPanel,
  settingsPanelGO, snapIncentive, bitmojiLoadedPanel, powerupPanel,
  // match objects switched with the panels
  joystickGO, dynamicJoystick, dynamicJoystickRoundTwo, levelsGO, fallwickGO, tossGO,
  Count
};

std::string_view PanelName(PanelId id);

struct PanelSwitch {
  PanelId id;
  bool on;
};

// The steps of the flow that switch panels.
enum class FlowStep {
  ManagePanels,             // start-up: the main menu and nothing else
  MatchmakingToss,          // tap to play: the coin toss replaces the menu
  MatchmakingShown,         // the toss has landed: the round-one matchmaking panel
  RoundOneStarted,          // the countdown is over: the round-one HUD
  StartFallDisplay,         // the elimination show
  BeginRoundSelection,      // the wheel
  StartRoundTwo,            // the second-round matchmaking panel (the mini-game root is shown too)
  RoundTwoStarted,          // the second-round HUD
  ContinueNewButton,        // after the round-two result: the reward panel
  ShowPowerupPanel,         // after the reward scene: the power-up unlock panel
  ContinueButtonWithKey,    // after the power-up panel, with the arena's key: the chest panel
};

std::span<const PanelSwitch> FlowPanels(FlowStep step);

}  // namespace sb::game
