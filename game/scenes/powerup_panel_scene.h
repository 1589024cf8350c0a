// The power-up unlock panel as scene data: a full-screen panel (traced "powerupPanel") with the
// title, the big first card (turning 3D model, name, description, season, progress bar and an
// "UNLOCK NOW" advert button), the smaller second card or "MORE COMING SOON", the green CONTINUE
// and the two "UNLOCKED!" pop-ups. Its PowerupPanelController gets the unlock order, one model
// template per power-up (the pickup shapes, turning slowly) and two off-screen model stage
// templates whose films the cards and pop-ups show.
//
// Button objects are named after what they do: "ContinueButton", "UnlockNowTopRV",
// "UnlockNowBottomRV", and "UnlockPopupCrossButton" on each pop-up.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

// Builds the panel (hidden) under `canvas` and returns it.
Object* BuildPowerupPanel(Engine& e, Object* canvas);

}  // namespace sb::game
