// The circle-of-immunity stage: the director, its fighters, the circle and the HUD's texts.
// Contacts, the circle's trigger and the water are injected the way the physics layer reports
// them.
#pragma once

#include <string>

#include "engine/ui/ui.h"
#include "game/minigames/circle/circle.h"
#include "game/ui/in_game_panel.h"
#include "game/ui/lf_panel.h"
#include "tests/game/minigames/round_two_fixture.h"

namespace sb::game::test {

class CircleTest : public RoundTwoFixture<LevelManagerRoundFive, PlayerControllerRoundFive> {
 protected:
  void Load(CircleStageOptions options = {}, uint64_t seed = 7) {
    trace.Clear();  // a case that loads the stage again counts afresh
    LoadStage([options](Engine& e) { BuildCircleStage(e, options); }, seed);
    // The level-failed panel with the texts the circle writes.
    Object* lfObj = gm()->levelFailedPanel.Get();
    auto* lf = lfObj->Add<LFPanelController>();
    auto text = [lfObj](const std::string& n) {
      Object* t = Create(n, lfObj);
      t->Add<Text>();
      return t;
    };
    lf->scoreText = text("ScoreText");
    lf->rankText = text("RankText");
    lf->hintText = text("HintText");
  }
  // Shows the arena, lets the bots arrive and starts play; with `holdStill` every fighter stands
  // where it is.
  void Start(bool holdStill = true) {
    StartStageCircle(*engine, kDt);
    if (!holdStill) return;
    if (player()) player()->moveSpeed = 0;
    FreezeBots();
  }

  LevelManagerRoundFive* lm() const override { return StageCircle(); }
  InGamePanelController* hud() const { return gm()->inGamePanelRoundTwo->Get<InGamePanelController>(); }
  static std::string TextOf(const ObjRef& o) {
    auto* t = o ? o->Get<Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  LFPanelController* lf() const { return gm()->levelFailedPanel->Get<LFPanelController>(); }
  Object* Circle() const { return engine->FindWithTag("Finish"); }
  // `seconds` of physics steps inside the circle.
  void StandInCircle(PlayerControllerRoundFive* f, double seconds) {
    int steps = int(seconds * 60 + 0.5);
    for (int i = 0; i < steps; ++i) Engine::DispatchTriggerStay(f->GetObject(), Circle());
  }
  // Gives `f` points and lets the frame's leader offers run.
  void GivePoints(PlayerControllerRoundFive* f, int points) {
    f->points = points;
    Frame();
  }
};

}  // namespace sb::game::test
