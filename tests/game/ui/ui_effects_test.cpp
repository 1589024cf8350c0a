// The two UI effects: the shine sweep (repeating, once for a pop, taking up again when its button
// shows again) and the scale pulse (only when asked, only while its parent shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/core.h"
#include "game/ui/ui_effects.h"

namespace sb::game {
namespace {

void RunFor(Engine& e, double seconds) {
  for (int i = 0; i < int(seconds * 60 + 0.5); ++i) e.Frame(1.0 / 60.0);
}

TEST(UIEffects, ShineSweepsAgainAndAgainAndTakesUpAgainWhenShown) {
  Engine e(2);
  Object* button = e.Create("Button");
  Object* band = e.Create("Shine", button);
  auto* shine = button->Add<UIShine>();
  shine->shine = band;
  shine->offset = 100;
  shine->speed = 0.5f;
  shine->minDelay = shine->maxDelay = 0.25f;
  e.Frame(1.0 / 60.0);  // starts: at -offset, waiting out the pause
  EXPECT_FLOAT_EQ(band->LocalPosition().x, -100);
  EXPECT_TRUE(shine->Repeating());
  RunFor(e, 0.5);  // mid-sweep
  EXPECT_GT(band->LocalPosition().x, -100);
  EXPECT_LT(band->LocalPosition().x, 100);
  RunFor(e, 0.6);  // the second sweep is under way
  EXPECT_TRUE(shine->Repeating());
  // Hidden for a while, then shown again: the sweeps go on.
  button->SetActive(false);
  RunFor(e, 1.5);
  button->SetActive(true);
  EXPECT_TRUE(shine->Repeating());
  std::vector<float> seen;
  for (int i = 0; i < 60; ++i) {
    e.Frame(1.0 / 60.0);
    seen.push_back(band->LocalPosition().x);
  }
  EXPECT_NE(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()));
}

TEST(UIEffects, OneShineForAPopEndsBackAtTheStart) {
  Engine e(2);
  Object* panel = e.Create("Panel");
  Object* band = e.Create("Shine", panel);
  auto* shine = panel->Add<UIShine>();
  shine->shine = band;
  shine->offset = 50;
  shine->speed = 0.3f;
  shine->callAtStart = false;
  RunFor(e, 1.0);
  EXPECT_FLOAT_EQ(band->LocalPosition().x, 0);  // nothing until asked
  shine->AnimateButtonShineUI();
  RunFor(e, 0.15);
  EXPECT_GT(band->LocalPosition().x, -50);
  RunFor(e, 0.5);
  EXPECT_FLOAT_EQ(band->LocalPosition().x, -50);
  EXPECT_FALSE(shine->Repeating());
}

TEST(UIEffects, ScalePulsesOnlyWhenAskedAndWhileItsParentShows) {
  Engine e(2);
  Object* parent = e.Create("Parent");
  Object* o = e.Create("Pulsing", parent);
  o->SetLocalScale({2, 2, 2});
  auto* pulse = o->Add<UIScale>();
  pulse->distance = 0.5f;
  pulse->speed = 3;
  RunFor(e, 0.5);
  EXPECT_FALSE(pulse->Pulsing());
  EXPECT_FLOAT_EQ(o->LocalScale().x, 2);
  pulse->Animate();
  RunFor(e, 0.3);
  float x = o->LocalScale().x;
  EXPECT_NE(x, 2);
  EXPECT_FLOAT_EQ(o->LocalScale().y, x);
  EXPECT_FLOAT_EQ(o->LocalScale().z, 2);  // depth stays
  EXPECT_NEAR(x, 2 + std::sin(pulse->angle - pulse->speed / 60.0f) * 0.5f, 1e-4);
  parent->SetActive(false);
  RunFor(e, 0.3);
  parent->SetActive(true);
  EXPECT_FLOAT_EQ(o->LocalScale().x, x);  // held while hidden

  // With callOnStart the pulse starts whenever the object shows.
  Object* auto_ = e.Create("AutoPulse", parent);
  auto_->SetActive(false);
  auto_->Add<UIScale>()->callOnStart = true;
  auto_->SetActive(true);
  EXPECT_TRUE(auto_->Get<UIScale>()->Pulsing());
}

}  // namespace
}  // namespace sb::game
