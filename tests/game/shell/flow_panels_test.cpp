// The panel table of a match: along the winning road exactly one screen is up after every step,
// and the switches of the road to round one come in the order the trace shows them.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "game/shell/flow_panels.h"

namespace sb::game {
namespace {

// Panels as a scene would hold them: all hidden at first; only real changes are recorded.
struct PanelBoard {
  std::map<PanelId, bool> on;
  std::vector<std::string> changes;
  void Set(PanelId id, bool v) {
    if (on[id] == v) return;
    on[id] = v;
    changes.push_back(std::string(PanelName(id)) + (v ? " shown" : " hidden"));
  }
  void Apply(FlowStep step) {
    for (const PanelSwitch& s : FlowPanels(step)) Set(s.id, s.on);
  }
  // The full-screen panels that are up (joysticks, arena parent, show root and toss excluded).
  std::vector<PanelId> Screens() const {
    std::vector<PanelId> out;
    for (auto [id, v] : on)
      if (v && id < PanelId::joystickGO) out.push_back(id);
    return out;
  }
};

TEST(GameFlowPanels, OneScreenAtATimeAlongTheWinningRoad) {
  PanelBoard b;
  using P = PanelId;
  struct Step { std::optional<FlowStep> step; std::optional<P> directorShows; std::optional<P> screen; };
  const Step road[] = {
      {FlowStep::ManagePanels, {}, P::startPanel},
      {FlowStep::MatchmakingToss, {}, {}},
      {FlowStep::MatchmakingShown, {}, P::matchmakingPanel},
      {FlowStep::RoundOneStarted, {}, P::inGamePanel},
      {{}, P::levelCompletePanel, {}},  // the arena shows its result over the HUD
      {FlowStep::StartFallDisplay, {}, {}},
      {FlowStep::BeginRoundSelection, {}, P::roundSelectionPanel},
      {FlowStep::StartRoundTwo, {}, P::matchmakingPanelRoundTwo},
      {FlowStep::RoundTwoStarted, {}, P::inGamePanelRoundTwo},
      {{}, P::levelCompletePanelRoundTwo, {}},
      {FlowStep::ContinueNewButton, {}, P::rewardPanel},
  };
  int i = 0;
  for (const Step& s : road) {
    if (s.step) b.Apply(*s.step);
    if (s.directorShows) {
      b.Set(*s.directorShows, true);
      continue;
    }
    std::vector<P> want;
    if (s.screen) want.push_back(*s.screen);
    EXPECT_EQ(b.Screens(), want) << "step " << i;
    ++i;
  }
  EXPECT_TRUE(b.on[P::fallwickGO]);
  EXPECT_FALSE(b.on[P::levelsGO]);
  EXPECT_FALSE(b.on[P::joystickGO]);
}

TEST(GameFlowPanels, TheRoadToRoundOneSwitchesInTraceOrder) {
  PanelBoard b;
  b.Apply(FlowStep::ManagePanels);
  b.changes.clear();
  b.Apply(FlowStep::MatchmakingToss);
  b.Apply(FlowStep::MatchmakingShown);
  b.Apply(FlowStep::RoundOneStarted);
  EXPECT_EQ(b.changes, (std::vector<std::string>{"tossGO shown", "startPanel hidden", "tossGO hidden",
                                                 "matchmakingPanel shown", "dynamicJoystick shown", "inGamePanel shown",
                                                 "joystickGO shown", "matchmakingPanel hidden"}));
}

TEST(GameFlowPanels, TheKeyLeadsToTheChestPanelAlone) {
  PanelBoard b;
  for (PanelId id : {PanelId::inGamePanelRoundTwo, PanelId::levelCompletePanelRoundTwo, PanelId::rewardPanel})
    b.Set(id, true);
  b.Apply(FlowStep::ContinueButtonWithKey);
  EXPECT_EQ(b.Screens(), std::vector<PanelId>{PanelId::chestPanel});
}

TEST(GameFlowPanels, NamesAreTheDirectorsFieldNames) {
  EXPECT_EQ(PanelName(PanelId::startPanel), "startPanel");
  EXPECT_EQ(PanelName(PanelId::levelCompletePanelCircleOfImmunity), "levelCompletePanelCircleOfImmunity");
  EXPECT_EQ(PanelName(PanelId::tossGO), "tossGO");
}

}  // namespace
}  // namespace sb::game
