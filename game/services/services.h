// The publisher services the game calls: GameApplication (levels, adverts, banner),
// TrackingManager (analytics), CrossPromo (promotion button) and the publisher Logger.
//
// Desktop forms: the level counter and the analytics log live in a state folder the runner
// supplies; adverts are a full-screen card whose readiness and outcome are settings. Each service
// is reached through its Instance(); the runner installs the real ones at boot, and until then
// memory-backed ones answer, so tests and tools need no set-up. The banner is a strip along the
// bottom of the window (banner_view.h) that every other canvas keeps clear of.
#pragma once

#include "game/services/advert_card.h"
#include "game/services/advert_card_view.h"
#include "game/services/banner_view.h"
#include "game/services/cross_promo.h"
#include "game/services/game_application.h"
#include "game/services/more_games_card.h"
#include "game/services/state_folder.h"
#include "game/services/tracking_manager.h"
