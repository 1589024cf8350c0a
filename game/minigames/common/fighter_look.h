// How a mini-game fighter puts on its avatar and starts running, written once for any fighter
// type F with the fields avatarAssigned, avatarIndex, anim, hatGO, avatarsGO, planeGO and
// Bitmoji:
//
//   WearBotAvatar     a bot's random stock avatar, once: the animator and hat become the
//                     fighter's; returns what it wore (index -1 when nothing, or when the bot was
//                     already dressed) so the game can take the punch effect or seat the driver
//   WearPlayerStock   the player's stock avatar on planeGO: its animator becomes the fighter's,
//                     its hat is taken when the fighter has none; returns what it wore
//   SwapInDownloaded  then the downloaded model, swapped in when the profile is linked (the
//                     hand effect moved onto it when asked); `swapped` runs after a swap-in, once
//                     the fighter's animator is the new model's
//   RunOnStart        once `started` holds, the animator plays "Run" with its Run flag up
//   RunningSound      "Run1" from the first frame the Run flag is up until `over` holds
// The avatar kit (game/fighters/avatar_kit.h) does the dressing itself; these are the steps every
// mini-game takes around it.
#pragma once

#include <functional>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/fighters/avatar_kit.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

template <class F>
fighters::WornAvatar WearBotAvatar(F& f, const char* game) {
  if (f.avatarAssigned) return {};
  f.avatarAssigned = true;
  GameManager* gm = GameManager::Instance();
  fighters::WornAvatar w = fighters::WearRandomStockAvatar(
      f.Obj().GetEngine(), gm ? gm->avatarHolder.Get() : nullptr, f.avatarsGO.Get(), game);
  if (w.index < 0) return w;
  f.avatarIndex = w.index;
  f.anim = w.anim;
  f.hatGO = w.hat;
  return w;
}

template <class F>
fighters::WornAvatar WearPlayerStock(F& f) {
  fighters::WornAvatar w = fighters::WearPlayerStockAvatar(f.planeGO.Get(), f.template Get<Animator>());
  if (w.anim) f.anim = w.anim;
  if (!f.hatGO) f.hatGO = w.hat;
  return w;
}

template <class F>
void SwapInDownloaded(F& f, bool handEffect, std::function<void(const fighters::SwappedAvatar&)> swapped = {}) {
  fighters::SwapInPlayerAvatar(f, f.Bitmoji, f.avatarsGO.Get(), f.planeGO.Get(), f.hatGO.Get(), handEffect,
                               [&f, swapped](const fighters::SwappedAvatar& s) {
                                 f.anim = s.anim;
                                 if (swapped) swapped(s);
                               });
}

template <class F>
Task RunOnStart(F& f, std::function<bool()> started) {
  co_await WaitUntil{started};
  if (f.anim && f.anim->HasState("Run")) f.anim->Play("Run");
  if (f.anim) f.anim->SetBool("Run", true);
}

template <class F>
Task RunningSound(F& f, std::function<bool()> over) {
  co_await WaitUntil{[&f] { return f.anim && f.anim->GetBool("Run"); }};
  if (GameManager* gm = GameManager::Instance()) gm->PlaySound("Run1");
  co_await WaitUntil{over};
  if (GameManager* gm = GameManager::Instance()) gm->StopSound("Run1");
}

}  // namespace sb::game::minigames
