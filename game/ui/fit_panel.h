// FitReferenceHeight keeps a full-screen panel whole on a short canvas.
//
// The result screens are laid out for the 1080x1920 reference. When the canvas is shorter (the
// publisher's banner takes a strip along the bottom, or the window is wider than 9:16), their
// top-anchored cards and bottom-anchored buttons would slide into each other. With this on the
// panel's root, the root's rect grows to the reference height and the whole panel shrinks
// uniformly to fit: the layout stays as drawn, only smaller, and the backdrop still fills the
// canvas edge to edge. On a canvas at least as tall as the reference it is a plain stretch.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class FitReferenceHeight final : public ComponentOf<FitReferenceHeight> {
 public:
  float referenceHeight = 1920;  // canvas units the panel was laid out in

  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
  // Sets the root's stretch and scale for its parent's rect now.
  void Fit();
};

}  // namespace sb::game
