/*
 * Holds the panel rules of the match flow as compile-time tables and hands them out by step.
 * FlowPanels picks one static array and returns a view of it, so a caller walks the switches in
 * the order written and has nothing to copy or free. GameManager::Apply turns the ids into objects
 * and switches them. A panel that a table does not name keeps its state, so what is on screen
 * after a step also depends on the steps before it.
 */
#include "game/shell/flow_panels.h"

namespace sb::game {
namespace {
using P = PanelId;
// Show and Hide just build a value. Nothing is switched until the director applies the table.
constexpr PanelSwitch Show(PanelId id) { return {id, true}; }
constexpr PanelSwitch Hide(PanelId id) { return {id, false}; }

// The tutorial panel and the joystick are left out because StartupCr sets them itself after this
// table has run.
constexpr PanelSwitch kManagePanels[] = {
    Show(P::startPanel), Hide(P::inGamePanel), Hide(P::inGamePanelRoundTwo), Hide(P::matchmakingPanel),
    Hide(P::matchmakingPanelRoundTwo), Hide(P::roundSelectionPanel), Hide(P::levelCompletePanel),
    Hide(P::levelCompletePanelRoundTwo), Hide(P::chestPanel), Hide(P::levelFailedPanel), Hide(P::rateUsPanel),
    Hide(P::rewardPanel), Hide(P::powerupPanel)};
constexpr PanelSwitch kMatchmakingToss[] = {Show(P::tossGO), Hide(P::startPanel)};
// dynamicJoystick comes on here and kRoundOneStarted does not name it, so it stays on into round
// one beside joystickGO.
constexpr PanelSwitch kMatchmakingShown[] = {Hide(P::tossGO), Show(P::matchmakingPanel), Show(P::dynamicJoystick),
                                             Hide(P::startPanel), Hide(P::levelFailedPanel), Hide(P::inGamePanel)};
constexpr PanelSwitch kRoundOneStarted[] = {Show(P::inGamePanel), Show(P::joystickGO), Hide(P::dynamicJoystickRoundTwo),
                                            Hide(P::matchmakingPanel), Hide(P::startPanel), Hide(P::levelFailedPanel)};
// Hiding levelsGO takes the arenas away together. kBeginRoundSelection does not name it, so they
// stay hidden behind the wheel.
constexpr PanelSwitch kStartFallDisplay[] = {
    Hide(P::roundSelectionPanel), Hide(P::matchmakingPanel), Hide(P::matchmakingPanelRoundTwo),
    Hide(P::levelCompletePanel), Hide(P::levelCompletePanelRoundTwo), Hide(P::startPanel), Hide(P::inGamePanel),
    Show(P::fallwickGO), Hide(P::levelsGO)};
constexpr PanelSwitch kBeginRoundSelection[] = {
    Show(P::roundSelectionPanel), Hide(P::matchmakingPanel), Hide(P::matchmakingPanelRoundTwo),
    Hide(P::levelCompletePanel), Hide(P::levelCompletePanelRoundTwo), Hide(P::startPanel), Hide(P::inGamePanel)};
// The mini-game's root is missing here because it depends on the game picked. StartRoundTwo
// switches it on just before applying this table.
constexpr PanelSwitch kStartRoundTwo[] = {
    Hide(P::roundSelectionPanel), Show(P::matchmakingPanelRoundTwo), Show(P::dynamicJoystickRoundTwo),
    Hide(P::matchmakingPanel), Hide(P::levelCompletePanel), Hide(P::startPanel), Hide(P::inGamePanel), Hide(P::levelsGO)};
constexpr PanelSwitch kRoundTwoStarted[] = {Hide(P::joystickGO), Show(P::dynamicJoystickRoundTwo),
                                            Show(P::inGamePanelRoundTwo), Hide(P::inGamePanel),
                                            Hide(P::matchmakingPanelRoundTwo)};
constexpr PanelSwitch kContinueNewButton[] = {
    Hide(P::inGamePanel), Hide(P::inGamePanelRoundTwo), Hide(P::levelCompletePanel), Hide(P::levelCompletePanelRoundTwo),
    Hide(P::levelCompletePanelCircleOfImmunity), Hide(P::startPanel), Hide(P::joystickGO),
    Hide(P::dynamicJoystickRoundTwo), Hide(P::matchmakingPanel), Hide(P::matchmakingPanelRoundTwo), Hide(P::chestPanel),
    Show(P::rewardPanel)};
// Two entries are enough, since kContinueNewButton has already cleared the match panels and left
// the reward panel up.
constexpr PanelSwitch kShowPowerupPanel[] = {Hide(P::rewardPanel), Show(P::powerupPanel)};
// The chest panel also hides the power-up panel it came from and the loading panel, which the
// power-up panel shows when it passes straight on: the chest must never sit under it.
constexpr PanelSwitch kContinueButtonWithKey[] = {
    Hide(P::inGamePanel), Hide(P::rewardPanel), Hide(P::powerupPanel), Hide(P::loadingPanel), Hide(P::inGamePanelRoundTwo), Hide(P::levelCompletePanel),
    Hide(P::levelCompletePanelRoundTwo), Hide(P::startPanel), Hide(P::joystickGO), Hide(P::dynamicJoystick),
    Hide(P::dynamicJoystickRoundTwo), Hide(P::matchmakingPanel), Hide(P::matchmakingPanelRoundTwo),
    Show(P::chestPanel)};
}  // namespace

std::string_view PanelName(PanelId id) {
  // Indexed by the enum's value, so the order must match PanelId: matchmakingPanel is 2 and reads
  // kNames[2].
  static constexpr std::string_view kNames[] = {
      "startPanel", "tutorialPanel", "matchmakingPanel", "matchmakingPanelRoundTwo", "roundSelectionPanel",
      "rateUsPanel", "inGamePanel", "inGamePanelRoundTwo", "levelCompletePanel", "levelCompletePanelRoundTwo",
      "levelCompletePanelCircleOfImmunity", "chestPanel", "rewardPanel", "levelFailedPanel", "internetPanel",
      "loadingPanel", "settingsPanelGO", "snapIncentive", "bitmojiLoadedPanel", "powerupPanel", "joystickGO", "dynamicJoystick",
      "dynamicJoystickRoundTwo", "levelsGO", "fallwickGO", "tossGO"};
  // Checks the length, not the order. A new id needs its name at the same position in both lists.
  static_assert(std::size(kNames) == size_t(PanelId::Count));
  size_t i = size_t(id);
  // Count has the value 26, one past the last name, and gives "none". A negative id becomes a huge
  // size_t and ends there too.
  return i < std::size(kNames) ? kNames[i] : std::string_view("none");
}

std::span<const PanelSwitch> FlowPanels(FlowStep step) {
  switch (step) {
    case FlowStep::ManagePanels: return kManagePanels;
    case FlowStep::MatchmakingToss: return kMatchmakingToss;
    case FlowStep::MatchmakingShown: return kMatchmakingShown;
    case FlowStep::RoundOneStarted: return kRoundOneStarted;
    case FlowStep::StartFallDisplay: return kStartFallDisplay;
    case FlowStep::BeginRoundSelection: return kBeginRoundSelection;
    case FlowStep::StartRoundTwo: return kStartRoundTwo;
    case FlowStep::RoundTwoStarted: return kRoundTwoStarted;
    case FlowStep::ContinueNewButton: return kContinueNewButton;
    case FlowStep::ShowPowerupPanel: return kShowPowerupPanel;
    case FlowStep::ContinueButtonWithKey: return kContinueButtonWithKey;
  }
  // Reached for a value outside the enum. The empty span makes Apply switch nothing.
  return {};
}

}  // namespace sb::game
