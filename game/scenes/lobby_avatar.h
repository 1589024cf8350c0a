// The lobby avatar: a stock avatar dancing the player's chosen dance on the arena's stand while
// the main menu is up (tap to play sends it away). Models are parsed once per run.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class LobbyAvatar final : public ComponentOf<LobbyAvatar> {
 public:
  int avatarIndex = 0;  // which stock avatar (Models/Avatars/Avatar<N>.glb)
  float scale = 1.6f;

  void Start() override;
};

}  // namespace sb::game
