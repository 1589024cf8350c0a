// Builds the elimination show into its root (the director's fallwickGO): a round stage floating
// on the water with a crowd of spots, the show's own camera on a rig that closes in on the
// player, the confetti and explosion effects, the "You" marker, and the counter text in a HUD
// panel of the UI canvas that the show shows while it runs.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class FallwickManager;

struct FallShowConfig {
  int rows = 6;        // spots in rows of `perRow`: 36 with the defaults
  int perRow = 6;
  float spacing = 2.2f;
  float avatarSize = 1.35f;  // world size of an avatar on its spot (a crowd that reads on a phone)
  Object* playerTemplate = nullptr;  // the stock player avatar (a template); null: a stand-in
};

FallwickManager* BuildFallShow(Engine& e, Object* root, Object* canvas, const FallShowConfig& config);

}  // namespace sb::game
