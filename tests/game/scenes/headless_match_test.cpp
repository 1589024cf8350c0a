// A whole headless run the way the runner does it: platform, sound, physics, navigation and the
// UI installed, scene 0 first, a scripted tap on the play button at 2 s, nothing injected. The
// trace shows the road to round one in order, with the matchmaking panel up 6.5 s.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/scenes/scenes.h"
#include "game/shell/game_manager.h"
#include "game/shell/toss_coin.h"
#include "tests/game/scenes/headless_game.h"
#include "tests/game/test_support.h"

namespace sb::game::test {
namespace {

TEST(HeadlessMatch, TapAtTwoSecondsLeadsIntoRoundOne) {
  LogCapture quiet;
  TraceCapture trace;
  {
    bool tapped = false;
    std::string reason;
    HeadlessGameConfig config;
    config.options.prefs.push_back(TutorialDonePref());
    config.trace = trace.sink;
    Engine* engine = nullptr;
    config.onInput = [&] {
      if (!tapped && engine->GetTime().unscaledTime >= 2.0) {
        tapped = true;
        EXPECT_TRUE(Ui::Tap(*engine, "TapToPlayButton", &reason)) << reason;
      }
    };
    HeadlessGame game(3, "sb_headless_match", config);
    engine = &game.engine;
    game.Start();
    double landedAt = -1;
    while (game.engine.GetTime().unscaledTime < 16.0) {
      game.engine.Frame(1.0 / 60.0);
      if (landedAt < 0 && GameManager::Instance() && GameManager::Instance()->GetTossCoinScript() &&
          GameManager::Instance()->GetTossCoinScript()->tossComplete)
        landedAt = game.engine.GetTime().unscaledTime;
    }
    ASSERT_TRUE(tapped);
    ASSERT_GT(landedAt, 2.0);
    // Every fighter on the arena wears its avatar with the low-detail twin for far away.
    size_t worn = 0;
    for (SkinnedMeshRenderer* r : game.engine.FindComponents<SkinnedMeshRenderer>()) {
      ++worn;
      EXPECT_TRUE(r->lowMesh) << r->Obj().Name();
    }
    if (Files::Exists(Paths::Assets() + "/Models/Avatars/Avatar0.glb")) {
      EXPECT_GE(worn, 6u);
    }

    auto at = [&](Needles needles) { return trace.TimeOf(needles).value_or(-1); };
    double menuHidden = at({"\"obj\":\"startPanel\"", "\"on\":false"});
    double shown = at({"\"obj\":\"matchmakingPanel\"", "\"on\":true"});
    double countdown = at({"\"name\":\"Countdown\"", "\"op\":\"play\""});
    double hud = at({"\"obj\":\"inGamePanel\"", "\"on\":true"});
    double music = at({"\"name\":\"BackgroundMusic2\"", "\"op\":\"play\""});
    double attempt = at({"\"ev\":\"analytics\"", "\"name\":\"level_attempts_1\"", "\"value\":\"Level_1\""});
    double hidden = at({"\"obj\":\"matchmakingPanel\"", "\"on\":false"});
    EXPECT_NEAR(menuHidden, 2.0, 0.05);
    EXPECT_LT(menuHidden, shown);
    EXPECT_LT(shown, countdown);
    EXPECT_LE(countdown, hud);
    EXPECT_LE(hud, music);
    EXPECT_LE(music, attempt);
    EXPECT_GT(attempt, 0);
    EXPECT_NEAR(shown - landedAt, 2.0, 0.05);
    EXPECT_NEAR(hidden - shown, 6.5, 0.05);
    // The analytics line is in the state folder too.
    auto log = Files::ReadAll(Files::Join(Paths::State(), "analytics.jsonl"));
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("level_attempts_1"), std::string::npos);
  }
}

}  // namespace
}  // namespace sb::game::test
