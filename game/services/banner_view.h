// The publisher's banner in its desktop form: a strip along the bottom edge of the window while
// GameApplication shows the banner (from the splash on), gone while it is hidden. The strip is
// reserved for as long as it shows (Canvas::SetReservedBottom), so every other canvas lays out
// above it and no button ever sits under the banner; the full-screen advert card still covers
// everything.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class BannerView final : public ComponentOf<BannerView> {
 public:
  // Height of the strip in reference units (a phone banner of 50 points on a 360-point-wide
  // screen, on the game's 1080-wide reference).
  static constexpr float kHeight = 150;

  void OnCreate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // A root that survives scene loads, carrying the banner's canvas and this view. Made once per
  // engine.
  static BannerView* Ensure(Engine& e);
  bool Showing() const { return shown_; }

 private:
  ObjRef strip_;
  bool shown_ = false;
};

}  // namespace sb::game
