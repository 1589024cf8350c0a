/*
 * Two tasks run side by side once the watched director's startGame is set: one lowers the scale
 * frame by frame, the other rebuilds the navigation surface. All they share is the object's own
 * scale, which Completed reads back, so reaching minScale ends both.
 */
#include "game/minigames/punchall/ground_shrink.h"

#include <algorithm>

namespace sb::game {

// For none, or an unset reference, the result is null: StartShrinking then stays false and both
// tasks keep waiting.
MiniGameDirector* GroundShrink::Watched() const {
  switch (type) {
    case GameType::punchall: return levelManager.Get();
    case GameType::snowball: return levelManagerThree.Get();
    case GameType::bumper: return levelManagerFour.Get();
    case GameType::circleOfImmunity: return levelManagerFive.Get();
    case GameType::jumpUp: return levelManagerSix.Get();
    case GameType::justSurvive: return levelManagerSeven.Get();
    case GameType::none: break;
  }
  return nullptr;
}

bool GroundShrink::StartShrinking() const {
  MiniGameDirector* d = Watched();
  return d && d->startGame;
}

bool GroundShrink::Completed() const {
  if (Obj().LocalScale().x <= minScale) return true;
  MiniGameDirector* d = Watched();
  return d && d->IsGameCompleted();
}

void GroundShrink::Start() {
  StartTask(ShrinkCr());
  StartTask(NavigationCr());
}

Task GroundShrink::ShrinkCr() {
  co_await WaitUntil{[this] { return StartShrinking(); }};
  while (!Completed()) {
    float d = shrinkFactor * GameTime().deltaTime;
    Vec3 s = Obj().LocalScale();
    // The clamp lands x exactly on minScale, which Completed tests for. At 0.2 a second, a scale
    // of 10 takes 35 s to reach 3.
    Obj().SetLocalScale({std::max(minScale, s.x - d), s.y, std::max(minScale, s.z - d)});
    co_await NextFrame();
  }
}

Task GroundShrink::NavigationCr() {
  co_await WaitUntil{[this] { return StartShrinking(); }};
  while (!Completed()) {
    if (surface) surface->Rebuild();
    co_await Wait{0.5f};
  }
}

}  // namespace sb::game
