// Downloaded avatars: the avatar loader, sign-in, the welcome scene, and sharing stickers.
//
//   bitmoji_api.h     the model service's addresses, the cache files, the runner's settings and
//                     the check every downloaded model passes
//   snap_kit.h        the sign-in kit seam and its desktop form, the game's sign-in handler and
//                     the user-data records
//   sign_in_card.h    the desktop sign-in card
//   bitmoji_loader.h  the loader: start-up choice, sign-in buttons, download, cache, install
//   welcome_scene.h   the welcome scene after a first sign-in
//   sharing.h         the sharing kit seam and its desktop form, the stickers, the share buttons
// The fighters' swap-in of the downloaded model is in the fighter kit (game/fighters/avatar_kit.h).
#pragma once

#include "game/avatars/bitmoji_api.h"
#include "game/avatars/bitmoji_loader.h"
#include "game/avatars/sharing.h"
#include "game/avatars/sign_in_card.h"
#include "game/avatars/snap_kit.h"
#include "game/avatars/welcome_scene.h"
